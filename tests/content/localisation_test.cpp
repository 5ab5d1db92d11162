// Every text a player can meet in the start, loading and game scenes, read on
// the real content: a domestic build shows each in Chinese, an overseas build
// shows none in Chinese.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/frontend_fixture.h"
#include "content/scenes/game_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/start_scene.h"
#include "desktop/ui_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/util/resources.h"
#include "game/i18n/LanguageConfig.h"

namespace {

using namespace pe;

struct Found {
    std::string path;
    std::string text;
    bool active;
};

void Collect(Object* o, const std::string& parent, std::vector<Found>& out) {
    const std::string path = parent.empty() ? o->name() : parent + "/" + o->name();
    // The advert bridge's test placeholders are never shown to players.
    if (o->name() == "ADTest") return;
    if (Text* t = o->GetComponent<Text>(); t && !t->text.empty())
        out.push_back({path, t->text, o->activeInHierarchy()});
    for (const auto& c : o->children()) Collect(c.get(), path, out);
}

bool HasLatinLetter(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

bool HasCjk(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true;  // lead bytes of the CJK blocks in UTF-8
    return false;
}

class SceneTextsTest : public fetest::FrontEndFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    std::vector<Found> Texts(bool domestic) {
        MakeAds(domestic, 0);
        content::RegisterStartScene(engine);
        content::RegisterLoadingScene(engine);
        content::RegisterGameScene(engine);
        engine.LoadSceneNow(GetParam());
        Run(3.5);  // translated on the first frame; the game's banner has come in
        std::vector<Found> out;
        for (Scene* s : {&engine.activeScene(), &engine.persistentScene()})
            for (const auto& r : s->roots()) Collect(r.get(), "", out);
        return out;
    }
};

TEST_P(SceneTextsTest, ADomesticBuildShowsEveryTextInChinese) {
    for (const Found& f : Texts(true)) {
        if (f.path.find("Canvas_AD/Image/Latin") != std::string::npos) continue;  // the logo's Latin name
        EXPECT_FALSE(HasLatinLetter(f.text)) << f.path << ": \"" << f.text << "\"";
    }
}

TEST_P(SceneTextsTest, AnOverseasBuildShowsNoChinese) {
    for (const Found& f : Texts(false)) {
        if (!f.active) continue;
        EXPECT_FALSE(HasCjk(f.text)) << f.path << ": \"" << f.text << "\"";
        if (HasLatinLetter(f.text)) {
            EXPECT_NE(LanguageConfig::FindEnglish(f.text), nullptr)
                << f.path << " has no row: \"" << f.text << "\"";
        }
    }
}

// The title is a picture with words: a domestic build shows the Chinese one
// the build painted, an overseas build the English one.
class TitlePictureTest : public fetest::FrontEndFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TitlePictureTest, TheTitlePictureFollowsTheFlavour) {
    const bool domestic = GetParam();
    desktop::InstallImageDecoder(engine);
    engine.resources().AddRoot(PRIMORDIAL_GENERATED_RESOURCES);
    MakeAds(domestic, 0);
    content::RegisterStartScene(engine);
    engine.LoadSceneNow("StartScene");
    Run(0.1);
    EXPECT_TRUE(LanguageManager::_instance->ht.count("title"));
    Image* title = Find("Canvas/StartPanel/Title")->GetComponent<Image>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->sprite, nullptr);
    EXPECT_EQ(title->sprite->name, "title");
    const std::string chinese = std::string(PRIMORDIAL_GENERATED_RESOURCES) + "/chinese/UI 2.0/2.0/title.png";
    const TexturePtr zh = Texture::LoadFromFile(chinese);
    ASSERT_NE(zh, nullptr);
    EXPECT_EQ(title->sprite->texture->width() == zh->width(), domestic);
}

INSTANTIATE_TEST_SUITE_P(Flavours, TitlePictureTest, ::testing::Values(true, false));

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTextsTest, ::testing::Values("StartScene", "Loading", "game"));

}  // namespace
