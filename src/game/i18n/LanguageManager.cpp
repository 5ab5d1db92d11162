/*
 * Takes the display language from ADManager's isGuoNei flag and rewrites interface nodes to match.
 * Awake loads the picture folders; changeText finds the canvas, changeTextPart walks the tree, and
 * TranslateNode handles one node, using LanguageConfig for texts and loaded sprites for pictures.
 * The static changeType picks the column searched and the display language the column returned, so
 * ADManager's instance must exist before any language query.
 */
#include "game/i18n/LanguageManager.h"

#include <charconv>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/host/bridge.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_folder.h"
#include "game/ads/ADManager.h"
#include "game/i18n/LanguageConfig.h"

namespace pe {

namespace {

std::string Shortest(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

template <class F>
void EachNode(Object* node, F&& f) {
    f(node);
    // Iterating over a copy keeps the loop valid if f changes the node's child list.
    for (const auto& child : std::vector(node->children())) EachNode(child.get(), f);
}

}  // namespace

void LanguageManager::Awake() {
    if (!_instance)
        _instance = Ref<LanguageManager>(this);
    else
        Destroy(gameObject());
    DontDestroyOnLoad(gameObject());
    Log::Info("====Awake===000=");
    if (isChinese) changeType = 1;
    ht.clear();
    try {
        languagType = Engine::Get().host().CallActivityInt("getLanguageType");
    } catch (const HostCallError& e) {
        // Without an answer no pictures are loaded; texts still translate.
        Log::Error(std::string("LanguageManager: getLanguageType failed: ") + e.what());
        return;
    }
    for (const char* folder : kPictureFolders) {
        // spriteArr is replaced on each pass, while ht accumulates across folders; emplace keeps
        // the earlier sprite when a name repeats.
        spriteArr = LoadAllSprites(folder);
        for (const SpritePtr& s : spriteArr) ht.emplace(s->name, s);
    }
}

int LanguageManager::getLanguageType() {
    const bool domestic = ADManager::_instance->isGuoNei;
    if (LanguageManager* m = _instance.TryGet()) m->languagType = domestic ? 1 : 0;
    return domestic ? 1 : 2;
}

std::string LanguageManager::getLanguageText(const std::string& str) {
    const int lt = getLanguageType();
    // With changeType 2 and lt 1, a row matches on its English column and yields its Chinese one.
    for (const LanguageConfig::Row& row : LanguageConfig::languageArray)
        if (row[changeType] == str) return std::string(row[lt]);
    return str;
}

void LanguageManager::changeTextPart(Object* gopart) {
    const int source = changeType == 2 ? 2 : 1;
    const int display = getLanguageType();
    Log::Info(std::to_string(display) + "+" + std::to_string(source));
    if (display == source) return;
    EachNode(gopart, [this](Object* node) { TranslateNode(node); });
}

// Text is tried first, then Image, then Button; the first one present decides how the node is
// handled.
void LanguageManager::TranslateNode(Object* node) {
    if (Text* t = node->GetComponent<Text>()) {
        t->font = font;
        t->text = getLanguageText(t->text);
        return;
    }
    if (Image* img = node->GetComponent<Image>()) {
        changeEnglishImage(img);
        return;
    }
    Button* b = node->GetComponent<Button>();
    if (!b || b->transition != Button::Transition::SpriteSwap) return;
    SpriteState state = b->spriteState;
    for (SpritePtr* s : {&state.highlightedSprite, &state.pressedSprite, &state.disabledSprite}) {
        if (!*s) continue;
        // Button sprites are looked up by name and size: a 200 by 80.5 sprite called "btn" gives
        // the key "btn_200_80.5".
        const std::string key =
            (*s)->name + "_" + Shortest((*s)->rect.width) + "_" + Shortest((*s)->rect.height);
        if (auto it = ht.find(key); it != ht.end()) *s = it->second;
    }
    b->spriteState = state;
}

void LanguageManager::changeText() {
    Object* canvas = Find("Canvas");
    if (!canvas) throw MissingReferenceError("no active scene object named \"Canvas\"");
    changeTextPart(canvas);
}

void LanguageManager::changeEnglishImage(Image* img) {
    if (!img->sprite) return;
    for (const SpritePtr& s : spriteArr)
        if (s && s->name == img->sprite->name) {
            img->sprite = s;
            return;
        }
}

std::string Translated(const std::string& text) {
    // getLanguageText reads ADManager's instance, so both managers are checked before it is
    // called.
    if (!LanguageManager::_instance || !ADManager::_instance) return text;
    return LanguageManager::getLanguageText(text);
}

}  // namespace pe
