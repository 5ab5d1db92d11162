/*
 * Start compares the display language with the manager's authoring language and overwrites the
 * object's text and picture only when they differ.
 */
#include "game/i18n/ItemTransalte.h"

#include "engine/ui/graphic.h"
#include "game/i18n/LanguageManager.h"

namespace pe {

void ItemTransalte::Start() {
    const int display = LanguageManager::getLanguageType();
    const LanguageManager& m = *LanguageManager::_instance;
    const bool differs = (display == 1 && !m.isChinese) || (display == 2 && m.isChinese);
    if (!differs) return;
    if (Text* t = GetComponent<Text>()) {
        if (!m.font.empty() && m.font != t->font) t->font = m.font;
        // An empty transstr still replaces the text, whereas a null trancsprite below leaves the
        // picture alone.
        t->text = transstr;
    }
    if (trancsprite) {
        if (Image* img = GetComponent<Image>()) img->sprite = trancsprite;
        if (RawImage* raw = GetComponent<RawImage>()) raw->texture = trancsprite->texture;
    }
}

}  // namespace pe
