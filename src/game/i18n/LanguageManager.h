// LanguageManager: decides the display language from the build's flavour,
// translates interface texts through LanguageConfig and swaps interface
// pictures for their Chinese versions, loaded from the build's resources.
// One live instance that survives scene loads; later copies remove their
// object. Display language: 1 Chinese, 2 English.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/texture.h"

namespace pe {

class Image;

class LanguageManager : public Behaviour<LanguageManager> {
    PE_COMPONENT(LanguageManager)
  public:
    /// The one live instance.
    inline static Ref<LanguageManager> _instance;
    /// The host's language answer after creation; each display-language query
    /// sets it to 1 (domestic) or 0 (overseas).
    int languagType = 1;
    /// The scenes' texts are authored in Chinese (else in English) (editor).
    bool isChinese = false;
    /// Font face given to every translated text; empty: the interface font (editor).
    std::string font;
    /// The Chinese pictures of the last resource folder loaded.
    std::vector<SpritePtr> spriteArr;
    /// Column of LanguageConfig in which authored texts are looked up: 2 English, 1 Chinese.
    inline static int changeType = 2;
    /// Every Chinese picture loaded, by name; the first of a name wins.
    std::map<std::string, SpritePtr> ht;

    /// The folders of Chinese pictures, loaded in this order.
    static constexpr const char* kPictureFolders[] = {"chinese/Textures", "chinese/Textures/LevelIcon",
                                                      "chinese/UI 2.0", "chinese/UI 2.0/2.0"};

    void Awake() override;

    /// 1 in a domestic build, 2 in an overseas one (the advert bridge's flavour).
    static int getLanguageType();
    /// The translation of `str` into the display language; `str` itself when no row has it.
    static std::string getLanguageText(const std::string& str);
    /// Translates every text, picture and sprite-swap button under `gopart` (itself included, inactive ones
    /// too).
    void changeTextPart(Object* gopart);
    /// changeTextPart of the scene object named "Canvas".
    void changeText();
    /// Gives `img` the Chinese picture of its sprite's name, if spriteArr has one.
    void changeEnglishImage(Image* img);

  private:
    void TranslateNode(Object* node);
};

/// Shorthand for interface code that sets a text at run time: the text in the
/// display language, or unchanged while no language manager is live.
std::string Translated(const std::string& text);

}  // namespace pe
