// The touch joysticks: the press zone, the knob's reach, the screen-to-world
// mapping and the gate that holds steering before play, in death and evolution.
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/input/Joystick.h"
#include "game/input/PointDownJoystick.h"
#include "game/input/Rocker.h"
#include "player_fixture.h"

namespace pe::testing_player {
namespace {

// Drives a Rocker through engine pointer input, one physics tick at a time, with a spawned
// creature to steer. Only the knob image is assigned; the Rocker finds its pad itself, so pad()
// may be used only after the first frame in SetUp.
class RockerTest : public PlayerScene {
  public:
    void SetUp() override {
        PlayerScene::SetUp();
        pc = SpawnPlayer();
        Object* pad = Object::Create("RockerBg");
        pad->SetLocalPosition(Rocker::kHomeLocal);
        Object* knob = Object::Create("Rocker", pad);
        rocker = Object::Create("RockerDriver")->AddComponent<Rocker>();
        rocker->rocker = knob->AddComponent<Image>();
        engine.Frame(0.001);  // the rocker's first frame
    }
    // One frame of 0.02 s: exactly one physics tick.
    void Tick() { engine.Frame(0.02); }
    Object* knob() { return rocker->rocker->gameObject(); }
    Object* pad() { return rocker->rockerBg.Get(); }

    PlayerController* pc = nullptr;
    Rocker* rocker = nullptr;
};

TEST_F(RockerTest, PressZoneEndsJustBeforeFiveHundredBySixHundred) {
    struct Case {
        Vec2 press;
        bool inside;
    };
    // Both limits are exclusive: x must be below 500 and y below 600. The press at (900, 300)
    // fails on x alone, and the corner (0, 0) counts as inside.
    const Case cases[] = {{{499.9f, 100}, true}, {{500, 100}, false}, {{100, 599.9f}, true},
                          {{100, 600}, false},   {{0, 0}, true},      {{900, 300}, false}};
    for (const Case& c : cases) {
        engine.input().PointerDown(c.press);
        Tick();
        EXPECT_EQ(rocker->isCanMoveRocker, c.inside) << c.press.x << "," << c.press.y;
        if (c.inside) {
            // An inside press moves the pad itself to the finger, so later drags are measured from
            // there.
            EXPECT_EQ(pad()->position(), Vec3(c.press, 0));
        }
        // Each case needs its own release and a tick, so that the next one starts as a new press.
        engine.input().PointerUp(c.press);
        Tick();
    }
}

TEST_F(RockerTest, DragRightIsClampedToTheRadiusAndSteersTowardsPlusZ) {
    ScopedLogCapture log;
    engine.input().PointerDown(Vec2(200, 200));
    Tick();
    EXPECT_TRUE(log.Contains("点击屏幕位置(200.00, 200.00, 0.00)"));
    const Vec3 start = pc->gameObject()->position();
    engine.input().PointerMove(Vec2(500, 200));  // 300 px right, beyond the zone: still tracked
    Tick();
    // The drag is 300 pixels long and is cut to the radius of 120 with its direction kept. The
    // knob's position is relative to the pad.
    EXPECT_NEAR(glm::distance(knob()->localPosition(), Vec3(120, 0, 0)), 0.0f, 1e-4f);
    EXPECT_GT(pc->gameObject()->position().z, start.z);
    EXPECT_FLOAT_EQ(pc->angleOfLine, 0.0f);  // heading 0 faces world +z
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Run);

    // From the press at (200, 200) this is 60 up, within the radius, so the knob follows in full.
    // Right on screen is heading 0 and up is heading -90.
    engine.input().PointerMove(Vec2(200, 260));  // up: towards world -x
    Tick();
    EXPECT_NEAR(glm::distance(knob()->localPosition(), Vec3(0, 60, 0)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pc->angleOfLine, -90.0f);

    engine.input().PointerUp(Vec2(200, 260));
    Tick();
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Idle);
    EXPECT_EQ(knob()->localPosition(), Vec3(0));
    EXPECT_EQ(pad()->localPosition(), Rocker::kHomeLocal);
    // A release also clears the stored press point, besides centring the knob and sending the pad
    // home.
    EXPECT_EQ(rocker->beginPos, Vec3(0));
}

TEST_F(RockerTest, HoldingStillOnThePressPointStopsTheCreatureButRequestsRun) {
    engine.input().PointerDown(Vec2(100, 100));
    Tick();
    // Set by hand so that the false below must come from the zero-length drag and not from a flag
    // that was never raised.
    pc->isMoving = true;
    Tick();  // held at the press point
    EXPECT_FALSE(pc->isMoving);
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Run);
}

TEST_F(RockerTest, PressOutsideTheZoneNeverSteersUntilANewPressInside) {
    engine.input().PointerDown(Vec2(800, 100));
    Tick();
    const Vec3 start = pc->gameObject()->position();
    // The zone is tested at the moment of the press only; moving a held finger into it does not
    // start steering.
    engine.input().PointerMove(Vec2(100, 100));  // dragged into the zone
    Tick();
    Tick();
    EXPECT_EQ(pc->gameObject()->position(), start);
    EXPECT_EQ(knob()->localPosition(), Vec3(0));
    engine.input().PointerUp(Vec2(100, 100));
    Tick();
    EXPECT_EQ(pad()->localPosition(), Rocker::kHomeLocal);  // that release resets nothing
}

TEST_F(RockerTest, GateHoldsSteeringAndAHeldFingerResumesFromTheSamePress) {
    engine.input().PointerDown(Vec2(100, 100));
    Tick();
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list. Each closes one gate: death,
    // evolution, or play not yet started.
    for (auto close :
         {+[](RockerTest& t) { t.ui->isDie = true; }, +[](RockerTest& t) { t.ui->isUpLevel = true; },
          +[](RockerTest&) { GameUtil::GetInstance().isCanStartGame = false; }}) {
        close(*this);
        const Vec3 start = pc->gameObject()->position();
        engine.input().PointerMove(Vec2(160, 100));
        Tick();
        EXPECT_EQ(pc->gameObject()->position(), start);
        // The gates open again without a tick in between, so no steering slips in before the next
        // one closes.
        ui->isDie = ui->isUpLevel = false;
        GameUtil::GetInstance().isCanStartGame = true;
    }
    // First tick with all gates open. The finger is still at (160, 100), 60 to the right of the
    // original press, so the creature sets off at heading 0 without a new press.
    Tick();
    EXPECT_EQ(rocker->beginPos, Vec3(100, 100, 0));
    EXPECT_TRUE(pc->isMoving);
    EXPECT_FLOAT_EQ(pc->angleOfLine, 0.0f);
}

// At these rates a frame is shorter than the 0.02 s tick, about 0.004 s at 240 fps, so a press or
// release can fall in a frame without a tick. It has to be kept until the next tick.
TEST_F(RockerTest, AtAnyFrameRateEveryPressPlacesThePadAndEveryReleaseSendsItHome) {
    for (double fps : {60.0, 144.0, 240.0}) {
        SCOPED_TRACE(fps);
        for (int i = 0; i < 8; ++i) {
            const Vec2 press(100.0f + 10 * i, 150);
            engine.input().PointerDown(press);
            engine.Frame(1 / fps);
            engine.input().PointerMove(press + Vec2(80, 0));
            engine.Frame(1 / fps);
            engine.RunFrames(2, 0.02);  // the tick of the press, then one held
            // The finger has already moved 80 to the right by the time a tick surely runs, yet the
            // stored point must be where it went down.
            EXPECT_EQ(rocker->beginPos, Vec3(press, 0)) << "press " << i;
            EXPECT_TRUE(pc->isMoving);
            engine.input().PointerUp(press + Vec2(80, 0));
            engine.Frame(1 / fps);
            engine.Frame(0.02);
            EXPECT_EQ(knob()->localPosition(), Vec3(0)) << "release " << i;
            EXPECT_EQ(pad()->localPosition(), Rocker::kHomeLocal) << "release " << i;
            EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Idle);
            // Cleared by hand: if the release had been missed, the next tick would steer again and
            // set it back to true.
            pc->isMoving = false;
            engine.Frame(0.02);
            EXPECT_FALSE(pc->isMoving) << "after release " << i;
        }
    }
}

TEST_F(RockerTest, WhilePlayIsHeldAReleaseSendsThePadHomeAndANewPressSteersOncePlayGoesOn) {
    engine.input().PointerDown(Vec2(100, 100));
    Tick();
    engine.input().PointerMove(Vec2(160, 100));
    Tick();
    ui->isUpLevel = true;  // the level-up dialog opens under the finger
    // The gate stops steering but not the release: pad, knob and animation must still reset, or
    // the pad would stay at its old place under the dialog.
    engine.input().PointerUp(Vec2(160, 100));
    Tick();
    EXPECT_EQ(knob()->localPosition(), Vec3(0));
    EXPECT_EQ(pad()->localPosition(), Rocker::kHomeLocal);
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Idle);
    engine.input().PointerDown(Vec2(120, 120));  // put down while the creature grows in
    Tick();
    const Vec3 start = pc->gameObject()->position();
    engine.input().PointerMove(Vec2(200, 120));
    Tick();
    EXPECT_EQ(pc->gameObject()->position(), start);
    ui->isUpLevel = false;
    Tick();
    // The press made while play was held is remembered, so the first open tick steers from (120,
    // 120) to (200, 120), which is towards +z.
    EXPECT_EQ(rocker->beginPos, Vec3(120, 120, 0));
    EXPECT_GT(pc->gameObject()->position().z, start.z);
}

TEST_F(RockerTest, ReplacedCreatureIsFetchedFromTheSpawner) {
    auto* pool = Object::Create("PlayerPool")->AddComponent<PlayerPool>();
    engine.Frame(0.001);
    // The rocker's controller pointed at this creature, so from here on it must take the pool's
    // current player instead of the one found earlier.
    Destroy(pc->gameObject());
    engine.Frame(0.001);
    auto* fresh = pool->currentPlayer->GetComponent<PlayerController>();
    engine.RunSeconds(1.1);  // grown in
    engine.input().PointerDown(Vec2(100, 100));
    Tick();
    engine.input().PointerMove(Vec2(160, 100));
    Tick();
    EXPECT_EQ(rocker->controller.TryGet(), fresh);
    EXPECT_TRUE(fresh->isMoving);
}

// Wires a Joystick and a separate touch area to the same pad. These tests call the pointer methods
// directly, so the engine's input is not involved.
class JoystickTest : public PlayerScene {
  public:
    void SetUp() override {
        PlayerScene::SetUp();
        pc = SpawnPlayer();
        Object* pad = Object::Create("JoystickBg");
        // Placed before the Joystick is added, because this position becomes moveBackPos, where
        // the pad returns after a drag.
        pad->SetPosition(Vec3(150, 150, 0));
        Object* knob = Object::Create("Knob", pad);
        joystick = pad->AddComponent<Joystick>();
        joystick->rockerBg = pad;
        joystick->rocker = knob;
        joystick->controller = pc;
        area = Object::Create("TouchArea")->AddComponent<PointDownJoystick>();
        area->rockerBg = pad;
        engine.Frame(0.001);
    }
    PlayerController* pc = nullptr;
    Joystick* joystick = nullptr;
    PointDownJoystick* area = nullptr;
};

TEST_F(JoystickTest, KnobFollowsTheDragWithinItsRadiusAndSteersEachTick) {
    EXPECT_EQ(Joystick::instance.TryGet(), joystick);
    EXPECT_EQ(joystick->moveBackPos, Vec2(150, 150));
    joystick->PointerDownAt(Vec2(300, 200));
    EXPECT_EQ(joystick->rockerBg->position(), Vec3(300, 200, 0));

    engine.Frame(0.02);  // knob at the centre: the zero vector stops the creature
    EXPECT_FALSE(pc->isMoving);

    joystick->DragTo(Vec2(300, 500));  // 300 up, clamped to 100
    // The pad sits at (300, 200) and the knob is cut to 100 above it, hence (300, 300). DragTo
    // moves it and requests Run at once, before any tick.
    EXPECT_EQ(joystick->rocker->position(), Vec3(300, 300, 0));
    EXPECT_EQ(joystick->rocker->localPosition(), Vec3(0, 100, 0));
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Run);
    const Vec3 start = pc->gameObject()->position();
    engine.Frame(0.02);
    // Moving the creature waits for the tick: 3 units per second for 0.02 s gives 0.06 along -x,
    // the direction of up on screen.
    EXPECT_NEAR(glm::distance(pc->gameObject()->position(), start + Vec3(-3 * 0.02f, 0, 0)), 0.0f, 1e-4f);

    joystick->EndDrag();
    EXPECT_EQ(joystick->rockerBg->position(), Vec3(150, 150, 0));
    EXPECT_EQ(joystick->rocker->localPosition(), Vec3(0));
    EXPECT_EQ(AnimationScript_Player::instance->currentState, AnimationState::Idle);
}

TEST_F(JoystickTest, TouchAreaMovesThePadAndForwardsADragFromTheLastTouchDown) {
    joystick->PointerDownAt(Vec2(100, 100));
    area->PointerDownAt(Vec2(100, 400));
    EXPECT_EQ(joystick->rockerBg->position(), Vec3(100, 400, 0));
    EXPECT_EQ(joystick->pointDownPos, Vec2(100, 100));  // unchanged by the touch area
    // The drag runs from the joystick's last press at (100, 100) to (100, 400) and is cut to 100.
    // The knob is placed from that press point, at (100, 200), and not from the pad, which now
    // sits at (100, 400).
    EXPECT_EQ(joystick->rocker->position(), Vec3(100, 200, 0));
}

}  // namespace
}  // namespace pe::testing_player
