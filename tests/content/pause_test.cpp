// The game scene paused as a phone pauses an app: in the background and under
// the host's full-screen advert the enemies stand still and the creature takes
// no steering; back in the foreground (or with the advert closed) all goes on.
#include <gtest/gtest.h>

#include <map>

#include "content/scenes/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "host/desktop_host.h"

using namespace pe;

namespace {

// Plays the real game scene on a desktop host and checks that a pause freezes it, once by sending
// the engine to the background and once by showing a full-screen advert. Each test holds a press
// on the steering pad, records the positions of enemies and player, lets time pass and compares.
// It then ends the pause and checks that the enemies move again while the old press no longer
// steers.
class GamePauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderr(false);
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
        host::DesktopHostSettings hs;
        hs.adMode = 1;
        auto h = std::make_unique<host::DesktopHost>(hs);
        // The engine takes ownership on the next line, so a plain pointer is kept for the tests to
        // call the host; it must not be used after the engine is gone.
        host = h.get();
        engine.SetHost(std::move(h));
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
        content::RegisterGameScene(engine);
        engine.LoadSceneNow("game");
        engine.RunSeconds(2);
    }
    void TearDown() override {
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }
    // Objects are keyed by address so that two snapshots can be matched. Inactive children are
    // left out, and a missing pool gives an empty map.
    std::map<const Object*, Vec3> Enemies() {
        std::map<const Object*, Vec3> out;
        if (Object* pool = Find("EnemyPool"))
            for (const auto& c : pool->children())
                if (c->activeInHierarchy()) out[c.get()] = c->position();
        return out;
    }
    Vec3 Player() {
        Object* pool = Find("PlayerPool");
        for (const auto& c : pool->children())
            if (c->activeInHierarchy()) return c->position();
        return Vec3(0);
    }
    int Moved(const std::map<const Object*, Vec3>& before) {
        int moved = 0;
        // An enemy that was not in the earlier snapshot is skipped, so a new arrival does not
        // count as movement.
        for (const auto& [o, p] : Enemies())
            if (auto it = before.find(o); it != before.end() && glm::distance(it->second, p) > 1e-4f) ++moved;
        return moved;
    }

    // Runs while the engine member is being initialised, so it uses no other member. The fixed
    // seed makes the random choices repeat from run to run.
    static EngineSettings Seeded() {
        EngineSettings s;
        s.seed = 5;
        return s;
    }
    Engine engine{Seeded()};
    host::DesktopHost* host = nullptr;
};

TEST_F(GamePauseTest, EnemiesAndSteeringStopInTheBackgroundAndGoOnInTheForeground) {
    engine.input().PointerDown(Vec2(180, 165));
    engine.RunFrames(2);
    engine.input().PointerMove(Vec2(280, 165));
    engine.RunFrames(2);
    const auto before = Enemies();
    ASSERT_FALSE(before.empty());
    engine.SetInForeground(false);
    // No frame has run since the switch to the background, so this is still the position at the
    // moment of the pause.
    const Vec3 player = Player();
    engine.RunSeconds(2);
    EXPECT_EQ(Moved(before), 0);
    EXPECT_EQ(Player(), player);
    engine.SetInForeground(true);
    engine.RunSeconds(1);
    EXPECT_GT(Moved(before), 0);
    EXPECT_LT(glm::distance(Player(), player), 0.3f) << "the press held when the window left ended there";
}

TEST_F(GamePauseTest, UnderAnInterstitialNothingMovesAndItsCloseButtonStillWorks) {
    host->CallStatic("com.game.common.NimbusMainActivity", "showInsert", {});
    engine.RunFrames(1);
    ASSERT_TRUE(host->IsShown("Interstitial"));
    const auto before = Enemies();
    const Vec3 player = Player();
    engine.input().PointerDown(Vec2(180, 165));  // a finger on the pad, under the advert
    engine.RunFrames(2);
    engine.input().PointerMove(Vec2(280, 165));
    engine.RunSeconds(2);
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(Moved(before), 0);
    EXPECT_EQ(Player(), player);
    engine.input().PointerUp(Vec2(280, 165));
    engine.input().KeyDown(Key::Escape);  // the back key closes the advert
    // The frame between key down and key up lets the game see the key as pressed.
    engine.RunFrames(1);
    engine.input().KeyUp(Key::Escape);
    engine.RunSeconds(1);
    EXPECT_FALSE(host->IsShown("Interstitial"));
    EXPECT_FALSE(engine.paused());
    EXPECT_GT(Moved(before), 0);
    // One second of steering at that speed would cover about 3 units, ten times this limit.
    EXPECT_LT(glm::distance(Player(), player), 0.3f)
        << "the press made under the advert steers nothing (3 a second)";
}

}  // namespace
