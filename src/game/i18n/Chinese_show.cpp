/*
 * Start and OnEnable both run Apply, which sets the object's active state from the current display
 * language.
 */
#include "game/i18n/Chinese_show.h"

#include "game/i18n/LanguageManager.h"

namespace pe {

void Chinese_show::Start() {
    Apply();
}

void Chinese_show::OnEnable() {
    Apply();
}

void Chinese_show::Apply() {
    const bool chinese = LanguageManager::getLanguageType() == 1;
    gameObject()->SetActive(chinaShow == showType::chinese_show ? chinese : !chinese);
}

}  // namespace pe
