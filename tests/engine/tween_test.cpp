// Tweens: easing, loops, completion, lifetime with targets, rotation, time.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

using namespace pe;

namespace {

// Gives the lifetime test a component to aim tweens at. The float is read and written through a
// raw pointer by the tween's lambdas, so the tween has to stop before the component is gone.
class Holder : public Behaviour<Holder> {
    PE_COMPONENT(Holder)
  public:
    float value = 0;
};

// A new fixture, and so a new engine, is built for each test, which keeps tweens, objects and time
// scale apart. Tween time moves when a test runs frames, so expected values are plain arithmetic:
// five frames are half of a 1 s tween.
class TweenTest : public ::testing::Test {
  protected:
    // Frames of 0.1 s.
    void Frames(int n) { engine.RunFrames(n, 0.1); }
    Engine engine;
};

TEST_F(TweenTest, ScaleEasesOutAndCompletesOnceThenDies) {
    Object* o = Object::Create("panel");
    o->SetLocalScale(Vec3(0));
    int completed = 0;
    Tween t = DOScale(o, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    // Five frames reach t = 0.5, and 1 - (1 - 0.5)^2 = 0.75 of the way from 0 to 1.
    Frames(5);
    // Quadratic ease-out by default: half the time, three quarters of the way.
    EXPECT_NEAR(o->localScale().x, 0.75f, 1e-4f);
    EXPECT_TRUE(t.IsAlive());
    Frames(5);
    EXPECT_EQ(o->localScale(), Vec3(1));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsAlive());
    // Runs past the end to show that the callback does not fire a second time.
    Frames(5);
    EXPECT_EQ(completed, 1);
    // A dead handle ignores its setters, even once its slot is reused.
    Tween next = DOMoveX(o, 5, 1.0f);
    // Equal indices show that the slot was handed out again. The old handle now points at a slot
    // holding someone else's tween, so its Kill, SetLoops and Pause must be turned away or they
    // would hit the new one.
    EXPECT_EQ(next.index(), t.index());
    t.Kill();
    t.SetLoops(-1).Pause();
    EXPECT_TRUE(next.IsPlaying());
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyShould) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // A yoyo run goes 0 to 10 and the next one 10 to 0, so an odd loop count ends at 10 and an
    // even one at 0. Restart jumps back to 0 before each further run and therefore ends at 10.
    const Case cases[] = {
        {1, LoopType::Yoyo, 10}, {2, LoopType::Yoyo, 0}, {3, LoopType::Yoyo, 10}, {2, LoopType::Restart, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        float v = 0;
        int completed = 0;
        TweenTo([&] { return v; }, [&](float x) { v = x; }, 10, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completed; });
        Frames(13);
        // With a single loop the tween is over after ten frames, so at frame 13 there is no second
        // run to look at.
        if (c.loops >= 2) {
            // 0.3 s into the second run: backwards for yoyo, again from the start otherwise.
            EXPECT_NEAR(v, c.type == LoopType::Yoyo ? 7 : 3, 1e-3f);
        }
        // Together with the 13 frames above this goes 13 frames past the end, so the final value
        // must hold and the count must stay at 1. The tween is also finished before v and
        // completed, which its lambdas hold by reference, go out of scope.
        Frames(10 * c.loops);
        EXPECT_FLOAT_EQ(v, c.end);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    Object* star = Object::Create("star");
    int completed = 0;
    // Minus one loops means no end, so OnComplete must stay silent. A run of 0.5 s takes five
    // frames: the scale reaches 0.8 on the fifth frame and is back at 1 on the tenth.
    Tween t = DOScale(star, 0.8f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    // Both start outside the range 0.8 to 1, so the first sample replaces them.
    float low = 2, high = -1;
    // 600 frames are 60 s, or 120 runs of 0.5 s. The tolerances below leave room for rounding that
    // adds up over that many steps.
    for (int i = 0; i < 600; ++i) {  // a minute
        Frames(1);
        low = std::min(low, star->localScale().x);
        high = std::max(high, star->localScale().x);
    }
    EXPECT_TRUE(t.IsAlive());
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(low, 0.8f, 1e-3f);
    EXPECT_NEAR(high, 1.0f, 1e-3f);
    // After an even number of half-second runs it is back at the start.
    EXPECT_NEAR(star->localScale().x, 1.0f, 1e-3f);
}

TEST_F(TweenTest, CompletionsRunInOrderAndChainedTweensStartNextFrame) {
    Object* o = Object::Create("o");
    std::vector<std::string> calls;
    Tween chained;
    DOScale(o, 0.0f, 0.35f).OnComplete([&] {
        calls.push_back("shrunk");
        // This adds a tween while the tweens are being updated. It must wait for the next frame
        // for its first step; its 0.1 s then fits in that one frame.
        chained = DOScale(o, 2.0f, 0.1f).OnComplete([&] { calls.push_back("grown"); });
        // The end value is written before the callback runs, so game code can rely on it here.
        EXPECT_EQ(o->localScale(), Vec3(0));
    });
    // Made second but finished first: 0.2 s ends in the second frame, 0.35 s in the fourth. The
    // order of the calls follows the end times, not the order of creation.
    DOMoveY(o, 3, 0.2f).OnComplete([&] { calls.push_back("moved"); });
    Frames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"moved", "shrunk"}));
    EXPECT_EQ(o->localScale(), Vec3(0));  // the chained tween has not run yet
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"moved", "shrunk", "grown"}));
    EXPECT_EQ(o->localScale(), Vec3(2));
}

TEST_F(TweenTest, KillCompletesOnlyWhenAsked) {
    Object* o = Object::Create("o");
    int done = 0;
    Tween a = DOMoveX(o, 10, 1.0f).OnComplete([&] { ++done; });
    Frames(2);
    // A plain Kill leaves the object where two frames have brought it and skips OnComplete.
    a.Kill();
    const float x = o->position().x;
    Frames(20);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(o->position().x, x);
    Tween b = DOMoveX(o, 10, 1.0f).OnComplete([&] { ++done; });
    // Kill(true) works at once, without a frame: it writes the end value and calls OnComplete. The
    // second call meets a dead handle, so the count stays at 1.
    b.Kill(true);
    b.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o->position().x, 10);
}

TEST_F(TweenTest, TweensDieWithTheirTargetWithoutCallingBack) {
    Object* panel = Object::Create("panel");
    Object* other = Object::Create("other");
    auto* holder = other->AddComponent<Holder>();
    int called = 0;
    // Each would complete in the frame in which its target is destroyed.
    Tween onObject = DOScale(panel, 0.0f, 0.3f).OnComplete([&] { ++called; });
    // The lambdas copy the raw holder pointer, so calling them after the component is destroyed
    // would touch freed memory. The Ref passed as target is what ties the tween to the component's
    // life.
    Tween onComponent = DOFloat(
                            Ref<Component>(holder), [=] { return holder->value; },
                            [=](float v) { holder->value = v; }, 1, 0.3f)
                            .OnComplete([&] { ++called; });
    // TweenTo is given just a getter and a setter and has no target of its own; SetOwner supplies
    // the object whose end stops it.
    Tween owned =
        TweenTo([] { return 0.0f; }, [](float) {}, 1, 0.3f).SetOwner(holder).OnComplete([&] { ++called; });
    Frames(2);
    // Destruction waits for the end of the frame; the tweens stop at once.
    Destroy(panel);
    Destroy(holder);
    Frames(1);
    EXPECT_EQ(called, 0);
    Frames(10);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(onObject.IsAlive());
    EXPECT_FALSE(onComponent.IsAlive());
    EXPECT_FALSE(owned.IsAlive());
    // Checks the engine's own count too, since a stale handle alone would not show that the slots
    // were released.
    EXPECT_EQ(engine.tweens().liveCount(), 0u);
}

TEST_F(TweenTest, InactiveTargetsKeepTweening) {
    Object* o = Object::Create("hidden");
    o->SetActive(false);
    // Deactivating is not destroying: the object still exists, so the tween runs its full 0.5 s in
    // five frames.
    DOLocalMoveY(o, 4, 0.5f);
    Frames(5);
    EXPECT_FLOAT_EQ(o->localPosition().y, 4);
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    Object* e = Object::Create("enemy");
    e->SetEulerAngles(Vec3(0, 350, 0));
    DORotate(e, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // From 350 to 10 the short way is +20 degrees through 0, so two of ten frames give 350 + 4 =
    // 354. The long way would already be falling.
    EXPECT_NEAR(e->eulerAngles().y, 354, 0.01f);
    Frames(3);
    const float mid = e->eulerAngles().y;
    // Half way is exactly 360 degrees, which rounding may report as just above 0 or just below
    // 360, so both are accepted.
    EXPECT_TRUE(mid < 0.01f || mid > 359.99f) << mid;
    Frames(5);
    EXPECT_NEAR(e->eulerAngles().y, 10, 0.01f);
    // The other way round, and a negative target angle.
    DORotate(e, Vec3(0, -20, 0), 1.0f).SetEase(Ease::Linear);
    Frames(5);
    // Minus 20 is the same heading as 340, and the short way from 10 is -30 degrees. Half of it
    // gives 10 - 15 = -5, read back as 355.
    EXPECT_NEAR(e->eulerAngles().y, 355, 0.01f);
}

TEST_F(TweenTest, KillTweensStopsEveryTweenOfThatTargetOnly) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    DOScale(a, 2.0f, 1.0f);
    DOMove(a, Vec3(5), 1.0f);
    Tween keep = DOScale(b, 2.0f, 1.0f);
    // The return value is the number of tweens stopped, here the scale and the move. They die
    // before their first frame, so the object keeps its starting scale and position.
    EXPECT_EQ(KillTweens(a), 2);
    EXPECT_EQ(engine.tweens().CountTarget(a), 0);
    Frames(10);
    EXPECT_EQ(a->localScale(), Vec3(1));
    EXPECT_EQ(a->position(), Vec3(0));
    EXPECT_EQ(b->localScale(), Vec3(2));
    // This one is dead because its own 1 s ran out, not because of KillTweens on the other object.
    EXPECT_FALSE(keep.IsAlive());
    // Killing with completion jumps to the end.
    DOScale(a, 3.0f, 1.0f);
    KillTweens(a, true);
    EXPECT_EQ(a->localScale(), Vec3(3));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    engine.SetTimeScale(0);
    float real = 0, game = 0;
    // SetUpdate(true) makes the tween follow unscaled time, so a time scale of 0 does not hold it.
    TweenTo([&] { return real; }, [&](float v) { real = v; }, 1, 0.5f).SetUpdate(true);
    TweenTo([&] { return game; }, [&](float v) { game = v; }, 1, 0.5f);
    Frames(5);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_FLOAT_EQ(game, 0);
    engine.SetTimeScale(1);
    // The stopped frames did not count for the scaled tween, so it still needs its whole 0.5 s.
    Frames(5);
    EXPECT_FLOAT_EQ(game, 1);
}

TEST_F(TweenTest, ZeroDurationDelayPauseAndKeptTweens) {
    Object* o = Object::Create("o");
    int done = 0;
    DOScale(o, 4.0f, 0).OnComplete([&] { ++done; });
    // A zero duration does not complete inside the call that makes the tween; that leaves time to
    // attach OnComplete.
    EXPECT_EQ(done, 0);
    engine.Frame(0);  // even an advance of no time finishes it
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->localScale(), Vec3(4));

    // The start value is read when the delay is over.
    Tween d = DOMoveX(o, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(3);
    o->SetPosition(Vec3(6, 0, 0));
    // With the three frames above this uses up the 0.5 s delay. The position set by hand in
    // between must survive it.
    Frames(2);
    EXPECT_FLOAT_EQ(o->position().x, 6);
    Frames(5);
    // Half way from 6 to 10 is 8. A start value read at creation, when x was 0, would give 5.
    EXPECT_NEAR(o->position().x, 8, 1e-3f);
    d.Pause();
    // Ten frames would be enough to finish the remaining 0.5 s, so an unchanged x shows that the
    // pause holds.
    Frames(10);
    EXPECT_NEAR(o->position().x, 8, 1e-3f);
    d.Play();
    Frames(5);
    EXPECT_FLOAT_EQ(o->position().x, 10);
    EXPECT_FALSE(d.IsAlive());

    // Without auto-kill it stays, complete, and can run again.
    Tween kept = DOLocalMoveY(o, 2, 0.2f).SetAutoKill(false).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_TRUE(kept.IsComplete());
    kept.Restart();
    // Restart puts the start value back at once, before any frame has run. One frame is then half
    // of the 0.2 s, hence 1 of 2.
    EXPECT_FLOAT_EQ(o->localPosition().y, 0);
    Frames(1);
    EXPECT_NEAR(o->localPosition().y, 1, 1e-3f);
}

TEST_F(TweenTest, GameCodeErrorsAreContained) {
    ScopedLogCapture logs;
    Object* o = Object::Create("label");
    int calls = 0;
    Tween bad = TweenTo([] { return 0.0f; },
                        [&](float) {
                            // Counted before the throw, so each attempt shows. A tween that went
                            // on after the error would reach five.
                            ++calls;
                            throw IndexOutOfRangeError("index 3");
                        },
                        1, 1.0f);
    DOScale(o, 2.0f, 0.1f).OnComplete([] { throw MissingReferenceError("no bar"); });
    Frames(5);
    EXPECT_EQ(calls, 1);  // a failing setter stops its tween
    EXPECT_FALSE(bad.IsAlive());
    EXPECT_TRUE(logs.Contains("error in tween update: index 3"));
    // The line names the target where there is one; the TweenTo above has none and logs without a
    // name.
    EXPECT_TRUE(logs.Contains("error in tween OnComplete on \"label\": no bar"));
    // A null target is thrown straight to the caller when the tween is made, unlike errors inside
    // callbacks, which are caught and logged during the frame.
    EXPECT_THROW(DOScale(nullptr, 1.0f, 1.0f), MissingReferenceError);
}

}  // namespace
