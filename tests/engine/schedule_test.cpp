// Delayed and repeating calls, and coroutines, over fixed-step runs.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

using namespace pe;

namespace {

// An empty component that gives calls and coroutines an owner. Its type name appears in the error
// lines the tests look for, such as "Host.boom".
class Host : public Behaviour<Host> {
    PE_COMPONENT(Host)
};

constexpr double kStep = 0.1;  // exact frame steps make the timing easy to read

class ScheduleTest : public ::testing::Test {
  public:
    // Members are initialised in the order they are declared, so the engine exists by the time the
    // host object is created. Keep it first.
    Engine engine;
    Host* host = Object::Create("host")->AddComponent<Host>();
    std::vector<std::pair<std::string, double>> log;
    // Pairs each event with the game time at which it ran; the tests check both the order and the
    // moment.
    void Mark(const std::string& what) { log.emplace_back(what, engine.time()); }
};

TEST_F(ScheduleTest, DelayedCallRunsOnceWhenDueAndCancelByName) {
    host->Invoke("a", 0.25f, [&] { Mark("a"); });
    // Due at the same moment as "a", so only the cancellation can explain why it never runs.
    host->Invoke("b", 0.25f, [&] { Mark("b"); });
    host->CancelInvoke("b");
    EXPECT_TRUE(host->IsInvoking("a"));
    EXPECT_FALSE(host->IsInvoking("b"));
    // Runs on to 0.5 s, well past the due time, so a call that wrongly repeated would leave a
    // second entry.
    engine.RunFrames(5, kStep);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "a");
    EXPECT_NEAR(log[0].second, 0.3, 1e-6);  // first frame at or after 0.25 s
    EXPECT_FALSE(host->IsInvoking("a"));
}

TEST_F(ScheduleTest, RepeatingCallKeepsItsPeriodUntilCancelled) {
    // Due times are counted from the start and not from the last run: the call due at 0 runs late,
    // at 0.1, yet the next still comes at 0.2 and not at 0.3.
    host->InvokeRepeating("tick", 0.0f, 0.2f, [&] { Mark("tick"); });
    engine.RunFrames(10, kStep);  // 1.0 s
    EXPECT_EQ(log.size(), 6u);    // 0.1 (first frame), 0.2, 0.4, 0.6, 0.8, 1.0
    host->CancelInvoke("tick");
    engine.RunFrames(5, kStep);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(ScheduleTest, CallsEndWithTheirComponent) {
    host->InvokeRepeating("tick", 0.1f, 0.1f, [&] { Mark("tick"); });
    engine.RunFrames(2, kStep);
    const size_t before = log.size();
    // Destroyed between two frames. No tick may follow, not even in the next frame, because the
    // callback belongs to the component.
    Destroy(host->gameObject());
    engine.RunFrames(5, kStep);
    EXPECT_EQ(log.size(), before);
}

TEST_F(ScheduleTest, TimeScaleSlowsGameTimeCallsOnly) {
    // Each 0.1 s frame now adds 0.05 s of game time, so a call due at 0.5 s runs in the tenth
    // frame instead of the fifth.
    engine.SetTimeScale(0.5f);
    host->Invoke("game", 0.5f, [&] { Mark("game"); });
    engine.RunFrames(9, kStep);  // 0.45 s of game time
    EXPECT_TRUE(log.empty());
    engine.RunFrames(1, kStep);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScheduleTest, FailingCallIsLoggedAndOthersRun) {
    ScopedLogCapture capture;
    // A delay of 0 still waits for the next frame, so both calls fall due together and the first
    // one throws before the second has had its turn.
    host->Invoke("boom", 0, [] { throw IndexOutOfRangeError("index 3 out of range"); });
    host->Invoke("fine", 0, [&] { Mark("fine"); });
    engine.Frame(kStep);
    // The line is made up of the component type, the name of the call, the name of the object and
    // the text of the exception.
    EXPECT_TRUE(capture.Contains("error in Host.boom on \"host\": index 3 out of range"));
    EXPECT_EQ(log.size(), 1u);
}

// The operation is taken by value, so the coroutine keeps its own reference to it across every
// wait. The fixture and engine are raw pointers and must outlive the coroutine.
Coroutine Sequence(ScheduleTest* t, Engine* e, std::shared_ptr<AsyncOperation> op) {
    t->log.emplace_back("start", e->time());
    co_await WaitForSeconds(0.3f);
    t->log.emplace_back("after 0.3", e->time());
    co_await NextFrame();
    t->log.emplace_back("next frame", e->time());
    co_await WaitForFixedUpdate();
    t->log.emplace_back("physics", e->time());
    // Logged with real time, because the test has stopped game time by this point.
    co_await WaitForSecondsRealtime(0.2f);
    t->log.emplace_back("real 0.2", e->realTime());
    co_await WaitFor(op);
    t->log.emplace_back("async", e->time());
}

TEST_F(ScheduleTest, CoroutineWaitsInOrder) {
    auto op = std::make_shared<AsyncOperation>();
    host->StartCoroutine(Sequence(this, &engine, op));
    ASSERT_EQ(log.size(), 1u);  // ran at once up to the first wait
    engine.RunFrames(3, kStep);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NEAR(log[1].second, 0.3, 1e-6);
    engine.Frame(kStep);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NEAR(log[2].second, 0.4, 1e-6);
    engine.Frame(kStep);  // the physics step comes before coroutines in a frame: the following one
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NEAR(log[3].second, 0.5, 1e-6);
    engine.SetTimeScale(0);  // real-time waits go on while game time stands still
    // Game time stays at 0.5 s while real time gains 0.3 s, enough for the 0.2 s wait. Only one
    // entry is added, since the coroutine then stops at the unfinished operation.
    engine.RunFrames(3, kStep);
    ASSERT_EQ(log.size(), 5u);
    engine.RunFrames(3, kStep);
    EXPECT_EQ(log.size(), 5u);  // the operation is not done
    op->Complete();
    // One frame after completion is enough for the coroutine to resume, write its last entry and
    // leave the scheduler.
    engine.Frame(kStep);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(engine.scheduler().coroutineCount(), 0u);
}

// Counts once when started and once for each resume, so after n frames the count is n + 1.
Coroutine Forever(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

TEST_F(ScheduleTest, CoroutineEndsOnDeactivationAndDestruction) {
    int count = 0;
    CoroutineHandle h = host->StartCoroutine(Forever(&count));
    engine.RunFrames(3, kStep);
    // One from the start and three from the frames.
    EXPECT_EQ(count, 4);
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    engine.RunFrames(3, kStep);
    EXPECT_EQ(count, 4);

    host->gameObject()->SetActive(true);
    // Activating the object again does not revive the first coroutine. The new one brings the
    // count to 5 at once, and the frame of the destruction makes it 6.
    h = host->StartCoroutine(Forever(&count));
    Destroy(host->gameObject());
    engine.RunFrames(3, kStep);
    EXPECT_EQ(count, 6);  // the frame it was destroyed in still ran it
    EXPECT_FALSE(h.IsRunning());
}

Coroutine Throws() {
    // Waits first, so the exception is thrown during a frame, under the scheduler, and not inside
    // StartCoroutine.
    co_await NextFrame();
    throw MissingReferenceError("lost the target");
}

TEST_F(ScheduleTest, CoroutineErrorEndsThatCoroutineOnly) {
    ScopedLogCapture capture;
    int count = 0;
    host->StartCoroutine(Throws());
    host->StartCoroutine(Forever(&count));
    engine.RunFrames(3, kStep);
    EXPECT_TRUE(capture.Contains("error in Host.coroutine on \"host\": lost the target"));
    // The full count, 1 + 3, although the other coroutine failed in the first of these frames.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(engine.scheduler().coroutineCount(), 1u);
}

}  // namespace
