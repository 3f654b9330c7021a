/*
 * Checks coroutines started on a component: when they first run, what wakes them and what ends
 * them. A routine runs to its first co_await inside StartRoutine, and from then on the frame loop
 * resumes it, so tests alternate between Step and a look at variables the routine writes through
 * references. Time-based waits rely on the fixture's frames of 1/60 s. Several tests end by
 * checking that the scheduler holds no routine any more.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace engine {
namespace {

struct Host : Component {};

class RoutineTest : public testsupport::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

// Never finishes by itself, so n counts how often it was run. The reference is kept across waits,
// so n must outlive the routine.
Routine Count(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
    int n = 0;
    RoutineHandle h = host->StartRoutine(Count(n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(h.running());
    Step(3);
    // One run at the start plus one for each of three frames.
    EXPECT_EQ(n, 4);
    host->StopRoutine(h);
    EXPECT_FALSE(h.running());
    Step(2);
    EXPECT_EQ(n, 4);
}

Routine Seconds(float s, float& resumedAt) {
    co_await WaitForSeconds{s};
    resumedAt = Time::time();
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFirstFrameAtOrPastTheTime) {
    float at = -1;
    host->StartRoutine(Seconds(0.5f, at));
    Step(29);  // 0.4833 s
    EXPECT_EQ(at, -1);
    Step(1);  // 0.5 s
    // 30 frames of 1/60 s reach the 0.5 s exactly, and the tolerance absorbs the float error of
    // the sum.
    EXPECT_NEAR(at, 0.5f, 1e-4);
}

TEST_F(RoutineTest, GameTimeWaitsFreezeWithTheTimeScaleButRealTimeWaitsDoNot) {
    float game = -1, real = -1;
    host->StartRoutine(Seconds(0.1f, game));
    // Takes its variable as a parameter, not a capture: the lambda object dies at the end of this
    // statement, and a suspended coroutine would then read captures from a dead closure.
    // Parameters are stored in the coroutine itself.
    host->StartRoutine([](float& out) -> Routine {
        co_await WaitForSecondsRealtime{0.1f};
        out = Time::realtimeSinceStartup();
    }(real));
    // Game time stands still from here on, while ten frames still add about 0.17 s of real time,
    // enough for the 0.1 s wait.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(game, -1);
    EXPECT_GT(real, 0);
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrame) {
    bool flag = true;
    int resumed = -1;
    host->StartRoutine([](bool& f, int& r) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        r = Time::frameCount();
    }(flag, resumed));
    // The condition is true from the start, yet the routine still waits: it is first tested in the
    // next frame, number 1.
    EXPECT_EQ(resumed, -1);
    Step();
    EXPECT_EQ(resumed, 1);

    flag = false;
    bool done = false;
    host->StartRoutine([](bool& f, bool& d) -> Routine {
        co_await WaitWhile{[&f] { return !f; }};
        d = true;
    }(flag, done));
    Step(3);
    EXPECT_FALSE(done);
    flag = true;
    Step();
    EXPECT_TRUE(done);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    std::vector<std::string> log;
    host->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // One frame finishes both: when the inner routine ends, the outer one goes on in the same
    // frame.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectOrItsDeactivation) {
    int a = 0, b = 0;
    host->StartRoutine(Count(a));
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartRoutine(Count(b));
    host->gameObject()->SetActive(false);
    // This destroy is deferred to the end of the frame, yet b must stay at 1: a routine may not
    // resume while its owner is waiting to be destroyed.
    Object::Destroy(other->gameObject());
    Step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
    host->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(a, 1);  // a deactivated object's routines don't come back
}

TEST_F(RoutineTest, StopAllAndStartingOnAnInactiveObject) {
    int a = 0, b = 0;
    host->StartRoutine(Count(a));
    host->StartRoutine(Count(b));
    host->StopAllRoutines();
    Step(2);
    // Both ran once when started and never again.
    EXPECT_EQ(a + b, 2);
    host->gameObject()->SetActive(false);
    // Starting on an inactive object yields a handle that is not running, plus a log line.
    EXPECT_FALSE(host->StartRoutine(Count(a)).running());
    EXPECT_TRUE(LogContains("is inactive"));
}

TEST_F(RoutineTest, ARoutineCanDestroyItsOwnObject) {
    Handle<GameObject> go = host->gameObject();
    host->StartRoutine([](Host* h) -> Routine {
        co_await NextFrame{};
        // The owner dies while this coroutine is executing. C++ allows a coroutine to be destroyed
        // only when suspended, so it must first reach the next co_await, and it may not be resumed
        // from there. h is invalid after this call.
        Object::DestroyImmediate(h->gameObject());
        co_await NextFrame{};
    }(host));
    Step(3);
    EXPECT_FALSE(go);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    host->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad");
    }());
    Step(2);
    EXPECT_TRUE(LogContains("[error] Routine stopped by an exception: bad"));
    EXPECT_EQ(RoutineScheduler::runningCount(), 0);
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelay) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.25f);
    // 0.2 s is short of the 0.25 s delay; the next 0.1 s passes it, and the call happens once.
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
