// A gamepad steers the creature of the real game scene through the pad, as the
// keys and the mouse do; plugging it in and out while playing. The pad is SDL's
// virtual joystick, so the test needs no device.
#include <gtest/gtest.h>

#include <SDL.h>

#include "content/scenes/game_scene.h"
#include "desktop/gamepads.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/util/resources.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/ui/InputHints.h"

using namespace pe;

namespace {

// TearDown runs before the members are destroyed, so the virtual device is gone before pads, and
// pads, declared after engine, goes before engine.
class GamepadTest : public ::testing::Test {
  protected:
    static EngineSettings Seeded() {
        EngineSettings s;
        s.seed = 5;
        return s;
    }
    void SetUp() override {
        Log::SetStderr(false);
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
        // A skip here returns before the scene is loaded and the test body is not run, but
        // TearDown still is, so it has to cope with no device and no joystick.
        if (!pads.Init()) GTEST_SKIP() << "no game controller subsystem";
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
        content::RegisterGameScene(engine);
        engine.LoadSceneNow("game");
        engine.RunSeconds(2);
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        // Zero is a valid device index, so -1 stands for none. The handle is closed before its
        // device is detached.
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        DataSave::ResetInstance();
        GameUtil::ResetInstance();
    }
    void Pump() {
        SDL_Event e;
        // Values set on the virtual joystick become events only when SDL updates it, so they reach
        // engine.input() through this call, not when they are set.
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) pads.HandleEvent(e, engine.input());
    }
    void Plug() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Delivers the event for the new device, so pads counts it before the first frame.
        Pump();
    }
    // Events are pumped before each frame, so a value set just before the call counts from the
    // first one. Thirty frames are half a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Pump();
            engine.Frame(1.0 / 60);
        }
    }
    // Position of the first active child of the pool, or the origin if none is active.
    Vec3 Player() {
        for (const auto& c : Find("PlayerPool")->children())
            if (c->activeInHierarchy()) return c->position();
        return Vec3(0);
    }

    Engine engine{Seeded()};
    desktop::Gamepads pads;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, TheLeftStickSteersAndTheSouthButtonIsSpace) {
    ScopedLogCapture log;
    Plug();
    EXPECT_EQ(pads.count(), 1u);
    EXPECT_TRUE(log.Contains("gamepad connected"));
    // Stick right: the pad's knob goes right, the creature towards world +z.
    const Vec3 start = Player();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(30);
    EXPECT_GT(engine.input().steeringAxes().x, 0.9f);
    EXPECT_GT(Player().z, start.z + 0.5f);
    EXPECT_NEAR(Player().x, start.x, 0.3f);
    EXPECT_GT(Find("rocker")->localPosition().x, 100.0f);
    // The game knows a gamepad is in use, and shows its buttons.
    EXPECT_EQ(engine.input().source(), InputSource::Gamepad);
    EXPECT_EQ(Find("HintText")->GetComponent<Text>()->text, InputHints::kGamepadHint);
    // A stick at rest stops it; the knob goes home.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Waits for the axes to reach exactly zero, for a second of game time at most.
    for (int i = 0; i < 60 && engine.input().steeringAxes() != Vec2(0); ++i) Frames(1);
    Frames(3);
    const Vec3 stopped = Player();
    Frames(10);
    // Ten frames are a sixth of a second, and 3 / 6 = 0.5, well above the limit of 0.1.
    EXPECT_LT(glm::distance(Player(), stopped), 0.1f) << "steering at 3 a second would go 0.5";
    EXPECT_EQ(Find("rocker")->localPosition(), Vec3(0));

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.input().keyDown(Key::Space));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    Frames(1);
    EXPECT_TRUE(engine.input().keyUp(Key::Space));
}

TEST_F(GamepadTest, UnpluggingAPadWhileItSteersStopsTheCreature) {
    Plug();
    // SDL's y axis grows downwards, so up is negative here while steeringAxes().y comes out
    // positive.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // up: towards world -x
    Frames(20);
    EXPECT_GT(engine.input().steeringAxes().y, 0.9f);
    // The stick is still pushed when the pad goes, so the stop must come from the removal itself.
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    // With both members reset, TearDown does not close or detach a second time.
    device = -1;
    for (int i = 0; i < 60 && pads.count() > 0; ++i) Frames(1);
    EXPECT_EQ(pads.count(), 0u);
    Frames(3);
    EXPECT_EQ(engine.input().steeringAxes(), Vec2(0));
    const Vec3 stopped = Player();
    Frames(10);
    EXPECT_LT(glm::distance(Player(), stopped), 0.1f) << "steering at 3 a second would go 0.5";
}

}  // namespace
