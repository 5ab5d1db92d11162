// The engine's input: what a physics-tick reader sees of the pointer's edges at
// any frame rate, the steering stick, and the game losing the pointer while paused.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/host/bridge.h"
#include "engine/input/input.h"

using namespace pe;

namespace {

// Counts what its physics ticks see.
class TickReader : public Behaviour<TickReader> {
    PE_COMPONENT(TickReader)
  public:
    int downs = 0, ups = 0, heldTicks = 0;
    Vec2 lastDownAt{-1};
    void FixedUpdate() override {
        if (Input::GetMouseButtonDown(0)) {
            ++downs;
            lastDownAt = Input::mousePosition();
        }
        if (Input::GetMouseButtonUp(0)) ++ups;
        if (Input::GetMouseButton(0)) ++heldTicks;
        EXPECT_FALSE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0)) << "one edge a tick";
    }
};

struct InputTest : ::testing::Test {
    Engine engine;
    TickReader* reader = nullptr;
    void SetUp() override {
        reader = Object::Create("Reader")->AddComponent<TickReader>();
        engine.Frame(0.001);
    }
};

TEST_F(InputTest, EveryPressAndReleaseReachesThePhysicsTickAtAnyFrameRate) {
    // At 144 or 240 fps most frames run no tick of 0.02 s; at 30 fps frames run
    // one or two. Taps of one frame and presses of several, a twentieth of a
    // second apart at the quickest, as a quick finger makes them.
    for (double fps : {30.0, 60.0, 144.0, 240.0, 1000.0}) {
        SCOPED_TRACE(fps);
        reader->downs = reader->ups = 0;
        for (int press = 0; press < 12; ++press) {
            const Vec2 at(10.0f + press, 20);
            const double start = engine.realTime();
            engine.input().PointerDown(at);
            engine.Frame(1 / fps);
            for (int held = 0; held < press % 3; ++held) engine.Frame(1 / fps);
            engine.input().PointerUp(at);
            engine.Frame(1 / fps);
            while (engine.realTime() - start < 0.05) engine.Frame(1 / fps);
        }
        engine.RunFrames(2, 0.02);
        EXPECT_EQ(reader->downs, 12);
        EXPECT_EQ(reader->ups, 12);
    }
}

TEST_F(InputTest, APressAndReleaseBetweenTwoTicksReachTwoTicksInOrder) {
    engine.input().PointerDown(Vec2(5, 6));
    engine.input().PointerMove(Vec2(50, 60));
    engine.input().PointerUp(Vec2(50, 60));
    engine.Frame(0.04);  // two ticks: the down, then the up
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->ups, 1);
    EXPECT_EQ(reader->heldTicks, 1);
    EXPECT_EQ(reader->lastDownAt, Vec2(5, 6)) << "the tick of the down sees where it went down";
    engine.Frame(0.02);
    EXPECT_EQ(reader->heldTicks, 1);
}

TEST_F(InputTest, AFrameReaderStillSeesTheFramesEdges) {
    engine.input().PointerDown(Vec2(1, 1));
    engine.Frame(0.001);
    EXPECT_TRUE(engine.input().pointerDown());
    EXPECT_TRUE(engine.input().pointerHeld());
    engine.Frame(0.001);
    EXPECT_FALSE(engine.input().pointerDown());
    EXPECT_TRUE(engine.input().pointerHeld());
}

TEST_F(InputTest, KeysAndTheStickSteerInEightDirectionsAndTheStickHasADeadZone) {
    struct Case {
        std::vector<Key> keys;
        Vec2 stick;
        Vec2 expected;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{}, Vec2(0), Vec2(0)},
        {{Key::Right}, Vec2(0), Vec2(1, 0)},
        {{Key::A}, Vec2(0), Vec2(-1, 0)},
        {{Key::W, Key::D}, Vec2(0), Vec2(d, d)},
        {{Key::Down, Key::Left}, Vec2(0), Vec2(-d, -d)},
        {{Key::Left, Key::Right}, Vec2(0), Vec2(0)},  // opposite keys cancel
        {{Key::S}, Vec2(1, 0), Vec2(0, -1)},          // keys win over the stick
        {{}, Vec2(0.1f, 0.1f), Vec2(0)},              // resting a little off centre
        {{}, Vec2(0, 1), Vec2(0, 1)},
        {{}, Vec2(0, -0.6f), Vec2(0, -0.5f)},
        {{}, Vec2(1, 1), Vec2(d, d)},  // a corner is no longer than a full push
    };
    for (const Case& c : cases) {
        Input in;
        for (Key k : c.keys) in.KeyDown(k);
        in.SetStick(c.stick);
        in.BeginFrame();
        const Vec2 s = in.steeringAxes();
        EXPECT_NEAR(s.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(s.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

// A host whose full-screen advert the test opens and closes.
class CoveringHost : public NullHostBridge {
  public:
    bool covering = false;
    bool CoversGame() override { return covering; }
};

TEST_F(InputTest, APausedGameStandsStillSeesNoInputAndLosesItsPress) {
    auto host = std::make_unique<CoveringHost>();
    CoveringHost* h = host.get();
    engine.SetHost(std::move(host));
    engine.input().PointerDown(Vec2(3, 3));
    engine.Frame(0.02);
    ASSERT_EQ(reader->heldTicks, 1);

    h->covering = true;
    const double gameTime = engine.time();
    engine.input().PointerUp(Vec2(3, 3));
    engine.input().PointerDown(Vec2(9, 9));  // a tap on the advert
    engine.input().PointerUp(Vec2(9, 9));
    engine.RunFrames(10, 0.02);
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(engine.time(), gameTime);
    EXPECT_EQ(reader->heldTicks, 1);
    EXPECT_TRUE(engine.audio().paused());

    engine.input().PointerDown(Vec2(9, 9));  // a finger that stays down as the advert goes
    engine.RunFrames(1, 0.001);
    h->covering = false;
    engine.RunFrames(3, 0.02);
    EXPECT_FALSE(engine.paused());
    EXPECT_GT(engine.time(), gameTime);
    EXPECT_EQ(reader->downs, 1) << "the presses on the advert never reach the game";
    EXPECT_EQ(reader->ups, 1) << "the press held when the advert opened ended for the game";
    EXPECT_EQ(reader->heldTicks, 1);
    EXPECT_FALSE(engine.audio().paused());
}

TEST_F(InputTest, TheBackgroundPausesLikeAnAdvert) {
    engine.SetInForeground(false);
    const double gameTime = engine.time();
    engine.RunFrames(5, 0.02);
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(engine.time(), gameTime);
    engine.SetInForeground(true);
    engine.RunFrames(5, 0.02);
    EXPECT_FALSE(engine.paused());
    EXPECT_NEAR(engine.time() - gameTime, 0.1, 1e-6);
}

}  // namespace

TEST_F(InputTest, TheLastSourceIsWhatWasPressedLast) {
    Input& in = engine.input();
    EXPECT_EQ(in.source(), InputSource::Pointer);  // a phone's finger until anything else is used
    struct Step {
        std::function<void()> use;
        InputSource then;
    };
    const Step steps[] = {
        {[&] { in.KeyDown(Key::W); }, InputSource::Keyboard},
        {[&] { in.SetStick(Vec2(0.1f, 0)); }, InputSource::Keyboard},  // a resting stick inside its dead zone
        {[&] { in.SetStick(Vec2(0, 0.9f)); }, InputSource::Gamepad},
        {[&] { in.KeyUp(Key::W); }, InputSource::Gamepad},            // a release is no new use
        {[&] { in.PointerMove(Vec2(5, 5)); }, InputSource::Gamepad},  // nor is a mouse passing by
        {[&] { in.PointerDown(Vec2(5, 5)); }, InputSource::Pointer},
        {[&] { in.KeyDown(Key::Space, InputSource::Gamepad); }, InputSource::Gamepad},
        {[&] { in.KeyDown(Key::Escape); }, InputSource::Keyboard},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].use();
        engine.Frame(1.0 / 60);
        EXPECT_EQ(Input::lastSource(), steps[i].then) << "step " << i;
    }
}
