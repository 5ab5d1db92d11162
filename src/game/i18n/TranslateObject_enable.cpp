/*
 * Each enable logs the object's own text, then hands the object to LanguageManager's
 * changeTextPart.
 */
#include "game/i18n/TranslateObject_enable.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "game/i18n/LanguageManager.h"

namespace pe {

void TranslateObject_enable::OnEnable() {
    Text* t = GetComponent<Text>();
    // A missing Text throws here, before anything in the branch is translated.
    if (!t) throw MissingReferenceError("TranslateObject_enable needs a Text on \"" + name() + "\"");
    Log::Info(t->text);
    LanguageManager::_instance->changeTextPart(gameObject());
}

}  // namespace pe
