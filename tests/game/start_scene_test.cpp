// The start scene on its real content: the title's animations and fog, the
// panels and tracks, the species items with their locks and marks, dragging
// a strip, the music and the click, and the way into the loading scene.
#include <gtest/gtest.h>

#include "content/scenes/start_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "frontend_fixture.h"
#include "game/frontend/SpeiesItem.h"
#include "game/frontend/StartScene.h"

namespace {

using namespace pe;

class StartSceneTest : public fetest::FrontEndFixture {
  protected:
    /// The start scene of a build with the host answering advert mode `adMode`, past its first frame.
    void Open(int adMode, const std::string& unlocks = "", bool domestic = false) {
        engine.resources().AddRoot(PRIMORDIAL_GENERATED_RESOURCES);  // the synthesised sounds
        if (!unlocks.empty()) DataSave::getInstance().SaveStringVal("levelUnLock", unlocks);
        MakeAds(domestic, adMode);
        content::RegisterStartScene(engine);
        engine.RegisterScene("Loading", [] { Object::Create("LoadingMarker"); });
        engine.LoadSceneNow("StartScene");
        Frame();
        if (domestic) Run(2.6);  // the start logo of domestic builds covers the screen meanwhile
        scene = Find("Canvas")->GetComponent<StartScene>();
        ASSERT_NE(scene, nullptr);
    }
    void OpenTree() {
        scene->ShowSpeiesPanel();
        Frame();  // the items' first frames
    }
    SpeiesItem* Item(int level) {
        Object* strip = level < 9 ? scene->baoZi.Get() : scene->fish.Get();
        return strip->FindChild("Item_" + std::to_string(level))->GetComponent<SpeiesItem>();
    }
    Vec2 Centre(Object* o) { return o->rectTransform()->GetWorldRect().center(); }
    void Tap(Object* o) {
        const Vec2 p = Centre(o);
        engine.input().PointerDown(p);
        Frame();
        engine.input().PointerUp(p);
        Frame();
    }
    /// Presses at `from`, moves a little to begin a drag, then by `offset` from
    /// there over a few frames, and releases.
    void Drag(Vec2 from, Vec2 offset) {
        engine.input().PointerDown(from);
        Frame();
        const Vec2 begin = from + glm::normalize(offset) * 8.0f;
        engine.input().PointerMove(begin);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            engine.input().PointerMove(begin + offset * (i / 4.0f));
            Frame();
        }
        engine.input().PointerUp(begin + offset);
        Frame();
    }
    bool Locked(int level) { return Item(level)->itemLock->activeSelf(); }
    bool Marked(int level) { return Item(level)->select->activeSelf(); }
    int HostInserts() { return host->CountCalls("showInsert"); }

    StartScene* scene = nullptr;
};

TEST_F(StartSceneTest, TheStarTwinklesTheButtonPulsesAndAnInterstitialComesAfterASecond) {
    Open(1);
    Image* star = scene->star.Get();
    EXPECT_EQ(HostInserts(), 0);
    Run(1.0);
    EXPECT_EQ(HostInserts(), 1);                                // "ys", straight through the gate
    EXPECT_NEAR(scene->startBtn->localScale().x, 0.8f, 0.02f);  // half a flicker time
    Run(1.0);
    EXPECT_NEAR(scene->startBtn->localScale().x, 1.0f, 0.02f);
    EXPECT_NEAR(star->color.a, 0.0f, 0.05f);  // faded out over one flicker time
    Run(2.0);
    EXPECT_NEAR(star->color.a, 1.0f, 0.05f);  // and back in: for ever
    Run(2.0);
    EXPECT_NEAR(star->color.a, 0.0f, 0.05f);
}

TEST_F(StartSceneTest, AFogLayerReachingTheEndJumpsBackInTheSameTick) {
    Open(0);
    Object* fog = scene->fog_1.Get();
    fog->SetLocalPosition(Vec3(1919.99f, 0, 0));
    Frame();
    EXPECT_EQ(fog->localPosition(), scene->startPos);
    const float x = fog->position().x;
    Run(1.0);
    EXPECT_NEAR(fog->position().x - x, scene->fogMoveSpeed, 0.1f);  // world units a second
}

TEST_F(StartSceneTest, StartStoresTheGameAndOpensTheLoadingSceneWhereTheInterstitialArrives) {
    Open(3);
    Run(2.5);  // the start's own interstitial and its cooldown are over
    const int before = HostInserts();
    Tap(scene->startBtn.Get());
    EXPECT_EQ(GameUtil::GetInstance().sceneName, "game");
    EXPECT_EQ(engine.activeScene().name(), "Loading");
    Run(1.1);
    EXPECT_EQ(HostInserts(), before + 1);
}

TEST_F(StartSceneTest, TheTreeOpensOnTheCellsAndEachTrackShowsItsStripFromItsStart) {
    Open(3);
    Run(2.5);
    const int before = HostInserts();
    OpenTree();
    EXPECT_FALSE(scene->startPanel->activeSelf());
    EXPECT_TRUE(scene->speiesTreePanel->activeSelf());
    EXPECT_TRUE(scene->baoZi->activeSelf());
    EXPECT_FALSE(scene->fish->activeSelf());
    EXPECT_FLOAT_EQ(scene->baoZi->localPosition().x, StartScene::kStripShownX);
    auto face = [](const Ref<Object>& b) { return b->GetChild(0)->GetComponent<Image>()->sprite; };
    EXPECT_EQ(face(scene->baoZiBtn), scene->selectSprArr[2]);
    EXPECT_EQ(face(scene->fishBtn), scene->selectSprArr[1]);
    EXPECT_TRUE(scene->baoZiBtn->GetChild(1)->activeSelf());
    EXPECT_FALSE(scene->fishBtn->GetChild(1)->activeSelf());
    // Two interstitials asked for; the cooldown lets one through.
    Run(1.1);
    EXPECT_EQ(HostInserts(), before + 1);
    EXPECT_TRUE(log.Contains("==插屏间隔未到=="));

    scene->fish->SetLocalPosition(Vec3(100, 0, 0));
    Tap(scene->fishBtn.Get());
    EXPECT_TRUE(scene->fish->activeSelf());
    EXPECT_FALSE(scene->baoZi->activeSelf());
    EXPECT_FLOAT_EQ(scene->fish->localPosition().x, StartScene::kStripShownX);
    EXPECT_EQ(face(scene->fishBtn), scene->selectSprArr[3]);
    EXPECT_EQ(face(scene->baoZiBtn), scene->selectSprArr[0]);
    EXPECT_TRUE(scene->fishBtn->GetChild(1)->activeSelf());
    EXPECT_FALSE(scene->baoZiBtn->GetChild(1)->activeSelf());

    // Another index only clicks.
    auto* mixer = engine.audio().nullMixer();
    ASSERT_NE(mixer, nullptr);
    mixer->ClearRecord();
    scene->OnSelectSpeies(2);
    EXPECT_EQ(mixer->playedNames(), std::vector<std::string>{"btn"});
    EXPECT_TRUE(scene->fish->activeSelf());
    EXPECT_EQ(face(scene->fishBtn), scene->selectSprArr[3]);

    Tap(scene->speiesTreePanel->FindChild("BackBtn"));
    EXPECT_TRUE(scene->startPanel->activeSelf());
    EXPECT_FALSE(scene->speiesTreePanel->activeSelf());
}

TEST_F(StartSceneTest, TheMusicLoopsOnTheFirstSourceAndClicksRestartTheSecond) {
    Open(0);
    auto* mixer = engine.audio().nullMixer();
    ASSERT_NE(mixer, nullptr);
    ASSERT_FALSE(mixer->played().empty());
    EXPECT_EQ(mixer->played()[0].clip, "startBG");
    EXPECT_TRUE(mixer->played()[0].loop);
    const int musicChannel = mixer->played()[0].channel;
    scene->OnSelectSpeies(2);
    scene->OnSelectSpeies(2);
    const auto& p = mixer->played();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[p.size() - 1].clip, "btn");
    EXPECT_FALSE(p[p.size() - 1].loop);
    EXPECT_EQ(p[p.size() - 1].channel, p[p.size() - 2].channel);
    EXPECT_NE(p[p.size() - 1].channel, musicChannel);
    EXPECT_EQ(mixer->Current(musicChannel), "startBG");
}

TEST_F(StartSceneTest, AFreshSaveShowsOnlyTheFirstSpeciesUnlockedAndSelected) {
    Open(0);
    OpenTree();
    EXPECT_TRUE(log.Contains("当前关卡0"));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Marked(0));
    for (int level = 1; level < 9; ++level) {
        EXPECT_TRUE(Locked(level)) << level;
        EXPECT_FALSE(Marked(level)) << level;
    }
    EXPECT_EQ(Item(4)->speies->sprite, Item(4)->speiesSprArr[4]);
    Tap(scene->fishBtn.Get());
    for (int level = 9; level < 19; ++level) EXPECT_TRUE(Locked(level)) << level;
}

TEST_F(StartSceneTest, ATapOnAnUnlockedItemMovesTheMarkAndSavesTheLevel) {
    Open(1, "1011000000000000000");
    OpenTree();
    Tap(Item(3)->gameObject());
    EXPECT_TRUE(Marked(3));
    EXPECT_FALSE(Marked(0));
    EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 3);
    Tap(Item(3)->gameObject());  // the same again: stays, saved again
    EXPECT_TRUE(Marked(3));
    EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), 3);
    EXPECT_EQ(host->CountCalls("showVideo"), 0);
}

struct VideoCase {
    int adMode;
    const char* report;  // the host's answer to the video, or nullptr
    bool unlocked;
};

class LockedItemTest : public StartSceneTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(LockedItemTest, ALockedItemUnlocksOnlyThroughAWatchedVideo) {
    const VideoCase c = GetParam();
    Open(c.adMode, "", /*domestic=*/c.adMode == 0);  // overseas builds always have adverts
    OpenTree();
    Tap(Item(5)->gameObject());
    if (c.report) {
        host->Report("ADManager", c.report);
        Frame();
    }
    EXPECT_EQ(!Locked(5), c.unlocked);
    EXPECT_EQ(Marked(5), c.unlocked);
    EXPECT_EQ(Marked(0), !c.unlocked);
    EXPECT_EQ(DataSave::getInstance().GetLevelUnLockState(5), c.unlocked);
    EXPECT_EQ(DataSave::getInstance().GetCurrentLevel(), c.unlocked ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, LockedItemTest,
                         ::testing::Values(VideoCase{1, "onVideoComplete", true},
                                           VideoCase{1, "onVideoClose", false},
                                           VideoCase{1, "onVideoFailed", false}, VideoCase{1, nullptr, false},
                                           VideoCase{0, nullptr, true}));  // no adverts: at once

TEST_F(StartSceneTest, AStripDragsSidewaysInsideItsLimitsOnly) {
    Open(0);
    OpenTree();
    Object* strip = scene->baoZi.Get();
    const Vec2 on = Centre(Item(2)->gameObject());
    Drag(on, Vec2(120, 0));  // already at its right limit
    EXPECT_FLOAT_EQ(strip->localPosition().x, StartScene::kStripShownX);
    Drag(on, Vec2(-100, 30));  // only x moves
    EXPECT_NEAR(strip->localPosition().x, 444.5454f, 1e-3f);
    EXPECT_EQ(strip->localPosition().y, 0);
    Drag(Centre(Item(2)->gameObject()), Vec2(-900, 0));  // past the left limit: stays where it was
    EXPECT_GT(strip->localPosition().x, -256.5454f);
    // A drag that began on an item selects nothing.
    EXPECT_TRUE(Marked(0));
    EXPECT_EQ(host->CountCalls("showVideo"), 0);
}

}  // namespace
