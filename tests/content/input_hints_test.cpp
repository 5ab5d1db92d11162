// The key and button hints of the game scene, on the real content: they come
// with a key press or a gamepad button in the build's language, go with the
// next press of the mouse or a finger, and sit clear of the controls on a
// landscape and an upright screen.
#include <gtest/gtest.h>

#include "../game/frontend_fixture.h"
#include "content/scenes/game_scene.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/EnemyLabels.h"
#include "game/ui/InputHints.h"

namespace {

using namespace pe;

class InputHintsTest : public fetest::FrontEndFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void Start(int w, int h) {
        engine.SetScreenSize(w, h);
        if (!registered) {
            MakeAds(GetParam());
            content::RegisterGameScene(engine);
            registered = true;
        }
        engine.LoadSceneNow("game");
        Run(1.0);
        Object* o = engine.FindLive("Canvas/GamePanel/InputHints");
        ASSERT_NE(o, nullptr);
        hints = o->GetComponent<InputHints>();
        ASSERT_NE(hints, nullptr);
    }
    bool Shown() { return hints->strip->activeInHierarchy() && hints->alpha() == 1; }
    std::string Shows() { return hints->hintText->text; }
    Rect Area(const char* path) { return engine.FindLive(path)->rectTransform()->GetWorldRect(); }
    InputHints* hints = nullptr;
    bool registered = false;
};

TEST_P(InputHintsTest, KeysAndButtonsShowTheirHintsInTheBuildsLanguageUntilTheNextPointerPress) {
    const bool chinese = GetParam();
    Start(1280, 720);
    EXPECT_FALSE(hints->strip->activeInHierarchy());  // nothing before a key is used
    Input& in = engine.input();
    in.KeyDown(Key::D);
    Frame();
    in.KeyUp(Key::D);
    Run(0.3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shows(), chinese ? "WASD / 方向键：移动  ·  空格：加速  ·  Esc：返回  ·  M：静音"
                               : InputHints::kKeyboardHint);
    // The gamepad's south button arrives as the space key, and says so.
    in.KeyDown(Key::Space, InputSource::Gamepad);
    Frame();
    in.KeyUp(Key::Space);
    Run(0.3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shows(), chinese ? "左摇杆：移动  ·  A：加速  ·  B：返回" : InputHints::kGamepadHint);
    // A press of the mouse (or a finger) on the world: the strip fades away.
    in.PointerDown(Vec2(900, 400));
    Frame();
    in.PointerUp(Vec2(900, 400));
    Frame();
    EXPECT_GT(hints->alpha(), 0);  // fading, not cut
    Run(0.3);
    EXPECT_FALSE(hints->strip->activeInHierarchy());
    // A key again brings it back.
    in.KeyDown(Key::M);
    Frame();
    in.KeyUp(Key::M);
    Run(0.3);
    EXPECT_TRUE(Shown());
}

TEST_P(InputHintsTest, TheStripFitsTheScreenClearOfTheControls) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Start(w, h);
        engine.input().KeyDown(Key::Left, InputSource::Keyboard);
        Frame();
        engine.input().KeyUp(Key::Left);
        Run(0.3);
        ASSERT_TRUE(Shown());
        const Rect strip = Area("Canvas/GamePanel/InputHints/Strip");
        EXPECT_GE(strip.xMin(), 0);
        EXPECT_LE(strip.xMax(), w);
        EXPECT_GE(strip.yMin(), 0);
        if (w > h) {
            EXPECT_FALSE(hints->hintText->wrap);  // one line where there is room for it
        }
        for (const char* control : {"Canvas/GamePanel/rockerBg", "Canvas/GamePanel/SpeedBtn"})
            EXPECT_FALSE(EnemyLabels::Overlap(strip, Area(control))) << control;
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, InputHintsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Domestic" : "Overseas"; });

}  // namespace
