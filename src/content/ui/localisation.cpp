#include "content/ui/localisation.h"

#include "engine/core/object.h"
#include "game/i18n/LanguageManager.h"
#include "game/i18n/TranslateObject.h"

namespace pe::content {

void EnsureLanguageManager() {
    if (LanguageManager::_instance) return;
    // Built inactive so the scene's values are in place before the manager wakes.
    Object* o = Object::Create("LanguageManager");
    o->SetActive(false);
    auto* m = o->AddComponent<LanguageManager>();
    m->isChinese = false;  // the interface is authored in English
    m->font = kInterfaceFont;
    o->SetActive(true);
}

void TranslateBranch(Object* root) {
    root->AddComponent<TranslateObject>();
}

}  // namespace pe::content
