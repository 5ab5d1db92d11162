// Localisation: the bilingual table, the manager's translation of interface
// branches and pictures, and the small components that show, hide or replace
// interface objects by language.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <set>

#include "content/models/picture.h"
#include "desktop/ui_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_builder.h"
#include "frontend_fixture.h"
#include "game/i18n/Chinese_show.h"
#include "game/i18n/ItemTransalte.h"
#include "game/i18n/LanguageConfig.h"
#include "game/i18n/TranslateObject.h"
#include "game/i18n/TranslateObject_enable.h"

namespace {

using namespace pe;
namespace fs = std::filesystem;

// Each row holds three cells: a constant "1.0", the Chinese text and the English text that serves
// as the key. The lookups here search the third cell and read the second, so both must be filled;
// a failed check prints the other cell to identify the row.
TEST(LanguageConfigTest, TheTableHas155FullRowsAndTheNamedEntries) {
    const auto& rows = LanguageConfig::languageArray;
    ASSERT_EQ(rows.size(), 155u);
    for (const auto& r : rows) {
        EXPECT_EQ(r[0], "1.0");
        EXPECT_FALSE(r[1].empty()) << r[2];
        EXPECT_FALSE(r[2].empty()) << r[1];
    }
    // Counts exact matches in the English column; the comparison adds 1 for a match and 0
    // otherwise.
    auto count = [&](std::string_view english) {
        int n = 0;
        for (const auto& r : rows) n += r[2] == english;
        return n;
    };
    // English keys are not unique, so the table can't be turned into a map with one entry for each
    // key without dropping rows.
    EXPECT_EQ(count("None"), 4);
    for (const char* twice : {"Pirate", "Pistol", "Leaf camouflage"}) EXPECT_EQ(count(twice), 2) << twice;
    const std::pair<const char*, const char*> named[] = {
        {"Player", "玩家"},   {"2x", "2倍"},         {"PAUSE", "暂停"}, {"KILLED", "击败"},
        {"LEVEL UP", "升级"}, {"Easy Room", "简单"}, {"City", "城市"},  {"None", "无"}};
    // The pointer must be checked before it is read, as a missing key would otherwise crash the
    // run instead of failing with the name of the entry.
    for (auto [en, zh] : named) {
        const auto* row = LanguageConfig::FindEnglish(en);
        ASSERT_NE(row, nullptr) << en;
        EXPECT_EQ((*row)[1], zh);
    }
    EXPECT_TRUE(LanguageConfig::arlarr.empty());
}

// Shared base of the language tests. They call MakeAds before MakeManager, so the build flavour
// and the host's language answer are in place when the manager wakes.
class LanguageTest : public fetest::FrontEndFixture {
  protected:
    // The object is switched off while the component is added, so isChinese and font are set
    // before activation wakes the manager. The reference is good only while that manager lives: a
    // second one is gone after the next frame.
    LanguageManager& MakeManager(bool isChinese = false) {
        Object* o = Object::Create("LanguageManager");
        o->SetActive(false);
        auto* m = o->AddComponent<LanguageManager>();
        m->isChinese = isChinese;
        m->font = "TestFace";
        o->SetActive(true);
        return *m;
    }
    /// A canvas holding texts (one inactive) and an image.
    Object* Branch() {
        // Three kinds of text: one with a table row, one with a row but under an inactive parent,
        // and "Wobble", which has to come through a translation unchanged.
        Object* canvas = ui::CreateCanvas("Canvas");
        ui::AddText(ui::CreateElement("Pause", canvas, Vec2(0), Vec2(100)), "PAUSE", 30);
        Object* hidden = ui::CreateElement("Hidden", canvas, Vec2(0), Vec2(100));
        ui::AddText(ui::CreateElement("None", hidden, Vec2(0), Vec2(100)), "None", 30);
        hidden->SetActive(false);
        ui::AddText(ui::CreateElement("Unknown", canvas, Vec2(0), Vec2(100)), "Wobble", 30);
        return canvas;
    }
    // The path is relative to root and may lead through inactive objects, as "Hidden/None" does.
    // Nothing is checked for null, so the path must exist and end at an object with a Text.
    static std::string TextOf(Object* root, const char* path) {
        return root->FindChild(path)->GetComponent<Text>()->text;
    }
};

// One row of the parameterised test: the build flavour, the text as written in the scene and the
// text expected on screen.
struct TextCase {
    bool domestic;
    const char* authored;
    const char* shown;
};

// Adds a parameter to the language fixture. Each case builds a new fixture, so the static language
// state is reset between cases.
class TranslationTest : public LanguageTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TranslationTest, TextsFollowTheBuildFlavour) {
    const TextCase c = GetParam();
    MakeAds(c.domestic);
    MakeManager();
    // Any text without a matching English key is returned as it is, which also covers text that is
    // already Chinese.
    EXPECT_EQ(LanguageManager::getLanguageText(c.authored), c.shown);
    // languagType uses other numbers than the host: a domestic build is 1 in both, but an overseas
    // one is 0 here and 2 in the host's "getLanguageType" answer.
    EXPECT_EQ(LanguageManager::_instance->languagType, c.domestic ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslationTest,
                         ::testing::Values(TextCase{true, "PAUSE", "暂停"}, TextCase{true, "None", "无"},
                                           TextCase{true, "Whale", "鲸鱼"},
                                           TextCase{true, "Not a row", "Not a row"},
                                           TextCase{true, "暂停", "暂停"},  // already Chinese
                                           TextCase{false, "PAUSE", "PAUSE"},
                                           TextCase{false, "Not a row", "Not a row"}));

TEST_F(LanguageTest, ADomesticBuildTranslatesTheWholeBranchInactiveObjectsToo) {
    MakeAds(true);
    MakeManager();
    Object* canvas = Branch();
    // In the logged pair the first number follows the build (1 domestic, 2 overseas) and the
    // second the language of the authored texts (1 Chinese, 2 English). Unequal numbers, as in
    // "1+2", mean translation; "1+1" and "2+2" leave the branch alone.
    LanguageManager::_instance->changeTextPart(canvas);
    EXPECT_TRUE(log.Contains("1+2"));
    EXPECT_EQ(TextOf(canvas, "Pause"), "暂停");
    EXPECT_EQ(TextOf(canvas, "Hidden/None"), "无");
    EXPECT_EQ(TextOf(canvas, "Unknown"), "Wobble");
    // Translation replaces the font along with the text, so the label ends up with the manager's
    // own face.
    EXPECT_EQ(canvas->FindChild("Pause")->GetComponent<Text>()->font, "TestFace");
    // Twice is harmless.
    LanguageManager::_instance->changeTextPart(canvas);
    // The second pass looks up "暂停", finds no English key of that spelling and keeps it.
    EXPECT_EQ(TextOf(canvas, "Pause"), "暂停");
}

TEST_F(LanguageTest, AnOverseasBuildWithEnglishTextsChangesNothing) {
    MakeAds(false);
    MakeManager();
    Object* canvas = Branch();
    canvas->AddComponent<TranslateObject>();
    Frame();
    EXPECT_TRUE(log.Contains("2+2"));
    EXPECT_EQ(TextOf(canvas, "Pause"), "PAUSE");
    // The font is still empty, so the branch was left alone entirely and not merely given the same
    // words again.
    EXPECT_EQ(canvas->FindChild("Pause")->GetComponent<Text>()->font, "");
}

TEST_F(LanguageTest, ChineseAuthoringInADomesticBuildChangesNothing) {
    MakeAds(true);
    MakeManager(/*isChinese=*/true);
    // changeType is static and outlives the manager; the fixture puts it back to 2 before and
    // after each test, or this 1 would leak into later ones.
    EXPECT_EQ(LanguageManager::changeType, 1);
    Object* canvas = Branch();
    Object* item = ui::CreateElement("Item", canvas, Vec2(0), Vec2(100));
    ui::AddText(item, "原文", 30);
    auto* it = item->AddComponent<ItemTransalte>();
    // A replacement is set on purpose: the text must stay "原文" because the languages agree, not
    // because there was nothing to put in its place.
    it->transstr = "Replaced";
    canvas->AddComponent<TranslateObject>();
    Frame();
    EXPECT_TRUE(log.Contains("1+1"));
    EXPECT_EQ(TextOf(canvas, "Pause"), "PAUSE");
    EXPECT_EQ(TextOf(canvas, "Item"), "原文");
}

TEST_F(LanguageTest, ItemTransalteReplacesTextAndPictureWhenTheLanguagesDiffer) {
    MakeAds(true);
    MakeManager();
    Object* canvas = ui::CreateCanvas("Canvas");
    Object* item = ui::CreateElement("Item", canvas, Vec2(0), Vec2(100));
    ui::AddText(item, "Hello", 30);
    // The replacement comes from the component's own fields, not from the table. They are filled
    // in after AddComponent and take effect during the next frame.
    auto* it = item->AddComponent<ItemTransalte>();
    it->transstr = "你好";
    Object* pic = ui::CreateElement("Pic", canvas, Vec2(0), Vec2(100));
    // Both pictures are 4 by 4, so only the sprite names tell which one is shown in the end.
    ui::AddImage(pic, Sprite::Create(Texture::Create(4, 4), "en"));
    auto* pt = pic->AddComponent<ItemTransalte>();
    pt->trancsprite = Sprite::Create(Texture::Create(4, 4), "zh");
    Frame();
    EXPECT_EQ(item->GetComponent<Text>()->text, "你好");
    EXPECT_EQ(item->GetComponent<Text>()->font, "TestFace");
    EXPECT_EQ(pic->GetComponent<Image>()->sprite->name, "zh");
}

TEST_F(LanguageTest, TranslateObjectEnableTranslatesEachTimeItsObjectComesOn) {
    MakeAds(true);
    MakeManager();
    Object* canvas = ui::CreateCanvas("Canvas");
    Object* label = ui::CreateElement("Label", canvas, Vec2(0), Vec2(100));
    // Kept off until text and component are both in place, so the first translation comes from
    // switching the label on. No frame is run: the work happens inside SetActive.
    label->SetActive(false);
    Text* t = ui::AddText(label, "LEVEL UP", 30);
    label->AddComponent<TranslateObject_enable>();
    label->SetActive(true);
    EXPECT_TRUE(log.Contains("LEVEL UP"));
    EXPECT_EQ(t->text, "升级");
    label->SetActive(false);
    // The text changes while the object is off, so "击败" can only come from a new translation at
    // the second activation, not from a result kept from the first.
    t->text = "KILLED";
    label->SetActive(true);
    EXPECT_EQ(t->text, "击败");
}

class FlavourShowTest : public LanguageTest, public ::testing::WithParamInterface<bool> {};

// The parameter is true for a domestic build. The two Chinese_show objects must end in opposite
// states, while badge and notice share one.
TEST_P(FlavourShowTest, ChineseShowAndGuoneishowFollowTheFlavour) {
    const bool domestic = GetParam();
    MakeAds(domestic);
    MakeManager();
    Object* canvas = ui::CreateCanvas("Canvas");
    // Set up while inactive, as a scene sets its values before it goes live.
    auto shown = [&](const char* name, Chinese_show::showType type) {
        Object* o = ui::CreateElement(name, canvas, Vec2(0), Vec2(10));
        o->SetActive(false);
        o->AddComponent<Chinese_show>()->chinaShow = type;
        o->SetActive(true);
        return o;
    };
    Object* zh = shown("zh", Chinese_show::showType::chinese_show);
    Object* en = shown("en", Chinese_show::showType::english_show);
    Object* notice = ui::CreateElement("notice", canvas, Vec2(0), Vec2(10));
    // The notice starts off and the badge on, so a domestic build has to switch the notice on and
    // an overseas one has to switch the badge off.
    notice->SetActive(false);
    Object* badge = ui::CreateElement("badge", canvas, Vec2(0), Vec2(10));
    badge->AddComponent<guoneishow>()->loading = notice;
    Frame();
    EXPECT_EQ(zh->activeSelf(), domestic);
    EXPECT_EQ(en->activeSelf(), !domestic);
    EXPECT_EQ(badge->activeSelf(), domestic);
    EXPECT_EQ(notice->activeSelf(), domestic);
}

INSTANTIATE_TEST_SUITE_P(Flavours, FlavourShowTest, ::testing::Values(true, false));

TEST_F(LanguageTest, GuoneishowShowsItsNoticeOnlyInTheFirstSceneOfARun) {
    MakeAds(true);
    MakeManager();
    // Captures nothing, since the engine runs it anew at each load and every load needs its own
    // canvas, notice and badge.
    auto scene = [] {
        Object* canvas = ui::CreateCanvas("Canvas");
        Object* notice = ui::CreateElement("notice", canvas, Vec2(0), Vec2(10));
        notice->SetActive(false);
        ui::CreateElement("badge", canvas, Vec2(0), Vec2(10))->AddComponent<guoneishow>()->loading = notice;
    };
    engine.RegisterScene("withNotice", scene);
    engine.LoadSceneNow("withNotice");
    Frame();
    EXPECT_TRUE(Find("Canvas/notice"));
    engine.LoadSceneNow("withNotice");
    Frame();
    // The second load builds the notice again, switched off. The static hasshow survives the scene
    // change and keeps it off, while the badge still shows.
    EXPECT_FALSE(Find("Canvas/notice"));
    EXPECT_TRUE(Find("Canvas/badge"));
}

// Chinese pictures from resource folders: a picture fixture written as PNG files.
class LanguagePictureTest : public LanguageTest {
  protected:
    // The decoder and the files must be ready before a test calls MakeManager, as the manager
    // loads its pictures when it wakes. The process id keeps test processes running side by side
    // out of each other's folder, and a leftover folder is cleared first.
    LanguagePictureTest() {
        desktop::InstallImageDecoder(engine);
        root = fs::temp_directory_path() / ("pe_i18n_" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("chinese/UI 2.0/2.0/title", 8, 4);
        Write("chinese/Textures/onlyTexture", 8, 4);
        Write("chinese/Textures/btn_120_40", 12, 4);
        Write("chinese/UI 2.0/btn_120_40", 6, 2);  // same name later: the first one wins
        engine.resources().AddOverlayRoot(root.string());
    }
    ~LanguagePictureTest() override { fs::remove_all(root); }
    // Takes a path without its extension and creates the missing folders. All pixels are alike, so
    // tests tell pictures apart by width. ASSERT_TRUE needs a function returning void, hence this
    // helper; a failure leaves only Write, not the constructor that called it.
    void Write(const std::string& rel, int w, int h) {
        fs::create_directories((root / rel).parent_path());
        content::Image img(w, h);
        for (auto& b : img.rgba) b = 200;
        ASSERT_TRUE(content::WritePng((root / (rel + ".png")).string(), img));
    }
    static SpritePtr Named(const std::string& name, int w, int h) {
        return Sprite::Create(Texture::Create(w, h), name);
    }
    fs::path root;
};

TEST_F(LanguagePictureTest, ImagesTakeThePicturesOfTheLastFolderOnly) {
    MakeAds(true);
    LanguageManager& m = MakeManager();
    // Four files give three keys, because btn_120_40 lies in two folders. The width of 12 below
    // shows that the copy from Textures was kept, not the 6 pixel one.
    EXPECT_EQ(m.ht.size(), 3u);
    ASSERT_EQ(m.spriteArr.size(), 1u);  // "chinese/UI 2.0/2.0" only
    EXPECT_EQ(m.ht.at("btn_120_40")->texture->width(), 12);
    Object* canvas = ui::CreateCanvas("Canvas");
    Image* title = ui::AddImage(ui::CreateElement("Title", canvas, Vec2(0), Vec2(10)), Named("title", 2, 2));
    Image* other =
        ui::AddImage(ui::CreateElement("Other", canvas, Vec2(0), Vec2(10)), Named("onlyTexture", 2, 2));
    m.changeTextPart(canvas);
    EXPECT_EQ(title->sprite->texture->width(), 8);
    // onlyTexture is among the keys of ht but not in spriteArr. Images are matched against
    // spriteArr alone, so this one keeps its 2 pixel picture while title goes from 2 to 8.
    EXPECT_EQ(other->sprite->texture->width(), 2);
}

TEST_F(LanguagePictureTest, ASpriteSwapButtonTakesThePictureKeyedByNameAndSize) {
    MakeAds(true);
    LanguageManager& m = MakeManager();
    Object* canvas = ui::CreateCanvas("Canvas");
    Object* b = ui::CreateElement("Btn", canvas, Vec2(0), Vec2(10));
    auto* button = b->AddComponent<Button>();
    button->transition = Button::Transition::SpriteSwap;
    // The key is name_width_height: "btn" at 120 by 40 gives "btn_120_40", which exists. The 60 by
    // 40 sprite gives "btn_60_40", finds nothing and stays; the unset disabled sprite stays null.
    button->spriteState.pressedSprite = Named("btn", 120, 40);
    button->spriteState.highlightedSprite = Named("btn", 60, 40);  // no such key
    m.changeTextPart(canvas);
    EXPECT_EQ(button->spriteState.pressedSprite->texture->width(), 12);
    EXPECT_EQ(button->spriteState.highlightedSprite->texture->width(), 60);
    EXPECT_EQ(button->spriteState.disabledSprite, nullptr);
}

TEST_F(LanguagePictureTest, WithoutTheHostsLanguageAnswerNoPicturesLoadButTextsTranslate) {
    MakeAds(true);
    // Must come after MakeAds, which sets this very answer, and before the manager wakes and asks
    // for it. The advert bridge already has its locale, and texts still translate.
    host->FailMethod("getLanguageType");
    LanguageManager& m = MakeManager();
    EXPECT_TRUE(m.ht.empty());
    EXPECT_TRUE(m.spriteArr.empty());
    EXPECT_EQ(LanguageManager::getLanguageText("PAUSE"), "暂停");
}

TEST_F(LanguageTest, ALaterManagerRemovesItselfAndTheFirstStays) {
    MakeAds(true);
    LanguageManager& first = MakeManager();
    // A Ref is used because this manager is destroyed during the next frame: TryGet then gives
    // null, where a plain reference would dangle.
    Ref<LanguageManager> second = &MakeManager();
    Frame();
    EXPECT_EQ(LanguageManager::_instance.TryGet(), &first);
    EXPECT_EQ(second.TryGet(), nullptr);  // removed itself (its object is gone)
    // Both managers log on waking, so the count is 2 even though only the first remains.
    EXPECT_EQ(log.Count("====Awake===000="), 2);
}

}  // namespace
