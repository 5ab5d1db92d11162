/*
 * Start passes its own object to changeTextPart, so the LanguageManager instance must exist by
 * then.
 */
#include "game/i18n/TranslateObject.h"

#include "game/i18n/LanguageManager.h"

namespace pe {

void TranslateObject::Start() {
    LanguageManager::_instance->changeTextPart(gameObject());
}

}  // namespace pe
