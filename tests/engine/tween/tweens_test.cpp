/*
 * Runs tweens through simulated frames and checks the values they write, the callbacks they raise
 * and the state of their handles. A test builds a tween, moves time on with Step and compares; the
 * default frame is 1/60 s, so Step(30) is half a second. Many tests stop one frame before a
 * boundary, check that nothing has ended yet, then take the last step. Values at an end are mostly
 * compared exactly, because a tween has to land on its end, while values on the way get a
 * tolerance. The fixture supplies one GameObject, its transform and a float that Count tweens
 * write.
 */
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so value and the two pointers start afresh. After
// a test destroys go, neither go nor t may be used again.
class TweenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("mover");
        t = go->transform();
    }
    // A Value tween from 0 to 1 that writes into `value`.
    Tween Count(float duration) {
        // The lambda writes through this, so two Count tweens alive at once share the same float
        // and the one that steps last decides what a test sees.
        return Tweens::Value(0.0f, 1.0f, duration, [this](float v) { value = v; });
    }
    GameObject* go = nullptr;
    Transform* t = nullptr;
    // Starts outside the 0 to 1 range of Count, so a test can tell "nothing written yet" (-1) from
    // "started and wrote 0".
    float value = -1;
};

// Compares axis by axis, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One second is 60 frames. After 30 the position is the midpoint (1.7, -0.75, 0.2), after 59 the
// tween must still be running, and frame 60 ends it.
TEST_F(TweenTest, MoveStepsLinearlyAndLandsExactlyOnTheEndAtItsDuration) {
    t->SetPosition({0.1f, 0.2f, 0.3f});
    const Vector3 end{3.3f, -1.7f, 0.1f};
    Tween move = Tweens::Move(t, end, 1.0f);
    EXPECT_EQ(move.Duration(), 1.0f);
    Step(30);
    ExpectNear(t->position(), Vector3::LerpUnclamped({0.1f, 0.2f, 0.3f}, end, 0.5f));
    EXPECT_NEAR(move.Elapsed(), 0.5f, 1e-5f);
    Step(29);
    EXPECT_TRUE(move.IsActive());
    EXPECT_NE(t->position(), end);
    Step(1);
    EXPECT_EQ(t->position(), end);  // exact, no drift
    EXPECT_FALSE(move.IsActive());
    // A handle used as a bool turns false together with IsActive.
    EXPECT_FALSE(move);
}

// Adding up float frame times can fall just short of the duration or pass it early. The tween must
// end in the frame that decimal arithmetic gives, neither one sooner nor one later.
TEST_F(TweenTest, OddFrameTimesStillEndInTheFrameThatReachesTheDuration) {
    // frames is duration divided by dt in decimals, for example 2.5 / 0.05 = 50.
    struct Case {
        float duration, dt;
        int frames;
    };
    // 0.22f is just below 0.22, the others just above their decimal values.
    for (Case c : {Case{0.3f, 0.1f, 3}, Case{0.9f, 0.3f, 3}, Case{0.66f, 0.22f, 3}, Case{0.5f, 1 / 30.0f, 15},
                   Case{2.5f, 0.05f, 50}, Case{10, 1 / 60.0f, 600}}) {
        SCOPED_TRACE(c.duration);
        Tween tween = Count(c.duration);
        // One frame short of the end: for 0.3 s in steps of 0.1 s this is two frames, and an early
        // finish would show here.
        Step(c.frames - 1, c.dt);
        EXPECT_TRUE(tween.IsActive());
        Step(1, c.dt);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(value, 1.0f);
    }
}

// If the getter were called at creation, the tween would run from 0 and ignore the later write of
// 4. Read at frame 30, the start is 4, so halfway to 10 is 7, and the end comes at frame 90: 30
// frames of delay plus 60 of running.
TEST_F(TweenTest, ToReadsTheStartFromTheGetterWhenTheDelayEnds) {
    float x = 0;
    // Both lambdas hold x by reference, so x has to outlive the tween's last step.
    Tween tween = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetDelay(0.5f);
    Step(29);
    EXPECT_EQ(x, 0.0f);  // waiting: nothing written yet
    x = 4;               // moved by someone else before the start
    Step(1);             // the delay ends: the start is read now
    EXPECT_NEAR(x, 4.0f, 1e-3f);
    Step(30);
    EXPECT_NEAR(x, 7.0f, 1e-3f);
    Step(30);
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EveryValueTypeReachesItsEnd) {
    Vector2 v2{1, 2};
    Vector3 v3{1, 2, 3};
    Color c = Color::Black();
    // The returned handle is dropped here; a tween keeps running without one.
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{-1, 0.5f}, 0.5f);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{7, 8, 9}, 0.5f);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0.25f, 0), 0.5f);
    Vector3 fromTo;
    Tweens::Value(Vector3{1, 1, 1}, Vector3{2, 4, 8}, 0.5f, [&](Vector3 v) { fromTo = v; });
    Step(15);
    // Halfway through, alpha has gone from the 1 of black to 0.5 on its way to 0, which shows that
    // alpha is interpolated along with the colour channels.
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    Step(15);
    EXPECT_EQ(v2, (Vector2{-1, 0.5f}));
    EXPECT_EQ(v3, (Vector3{7, 8, 9}));
    EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 0));
    EXPECT_EQ(fromTo, (Vector3{2, 4, 8}));
}

// Creates a tween from inside Update, in the first frame only. values must point at a live vector
// before that first Update, as the setter pushes through it without a check.
struct Starter : Component {
    std::vector<float>* values = nullptr;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        Tweens::Value(0.0f, 1.0f, 1.0f, [this](float v) { values->push_back(v); });
    }
};

// The tween step comes after Update in a frame, so a tween made in Update loses no frame: its
// first value is already 1/60, not 0.
TEST_F(TweenTest, ATweenMadeInUpdateAdvancesInTheSameFramesTweenStep) {
    std::vector<float> values;
    go->AddComponent<Starter>()->values = &values;
    Step(1);  // Start, then Update makes the tween, then the tween step runs
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 1.0f / 60, 1e-6f);
}

// The outer tween completes in frame 30, in the middle of the tween step. A tween added at that
// moment has to wait for the next pass, so it is active but has written nothing until frame 31.
TEST_F(TweenTest, ATweenMadeInsideACallbackFirstRunsInTheNextFrame) {
    std::vector<float> second;
    Tween inner;
    Count(0.5f).OnComplete(
        [&] { inner = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { second.push_back(v); }); });
    Step(30);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(second.empty());
    Step(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0], 1.0f / 60, 1e-6f);
}

// Three loops of 30 frames end at frames 30, 60 and 90. The end of the last loop counts as a step
// too, so OnStepComplete runs three times and OnComplete once.
TEST_F(TweenTest, RestartLoopsRunAgainFromTheStartAndCountEachLoop) {
    int steps = 0, completes = 0;
    Tween tween = Count(0.5f).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    EXPECT_EQ(tween.Duration(), 1.5f);
    // With false the loops are left out and the length of a single loop comes back.
    EXPECT_EQ(tween.Duration(false), 0.5f);
    Step(45);  // half-way through the second loop
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(tween.CompletedLoops(), 1);
    // Frame 89, the last one before the end: the second loop is over, but OnComplete must not have
    // run.
    Step(44);
    EXPECT_EQ(completes, 0);
    Step(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    // Restart jumps back only between loops, so the final value is the end and not the start.
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

// The way back takes frames 31 to 60. At frame 36 it is one fifth done, x about 4.22, and at frame
// 42 two fifths, x about 3.44, so x must have fallen. The final compare is exact, so the start has
// to be restored without rounding error.
TEST_F(TweenTest, YoyoComesBackExactlyToTheStart) {
    const Vector3 start{1.1f, 2.2f, 3.3f};
    t->SetLocalPosition(start);
    Tween tween = Tweens::MoveLocal(t, {5, 5, 5}, 0.5f).SetLoops(2, LoopType::Yoyo);
    Step(36);
    float goingBack = t->localPosition().x;
    Step(6);
    EXPECT_LT(t->localPosition().x, goingBack);
    Step(18);
    EXPECT_EQ(t->localPosition(), start);
    EXPECT_FALSE(tween.IsActive());
}

// Each loop begins where the one before it ended: 0 to 1, 1 to 2, 2 to 3. A loop of 0.25 s is 15
// frames, so frame 23 is 8 frames into the second loop with a value of about 1.533, and frame 45
// ends at 3.
TEST_F(TweenTest, IncrementalLoopsCarryOn) {
    Tween tween = Count(0.25f).SetLoops(3, LoopType::Incremental);
    Step(23);  // 0.1333 s into the second loop, which runs from 1 to 2
    EXPECT_NEAR(value, 1.0f + (23.0f / 60 - 0.25f) / 0.25f, 1e-3f);
    Step(22);
    EXPECT_NEAR(value, 3.0f, 1e-5f);
    EXPECT_FALSE(tween.IsActive());
}

// A loop count of -1 has no end, so the total duration is infinite. 600 frames are 10 s, which
// makes 20 loops of half a second.
TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    int steps = 0, completes = 0, kills = 0;
    Tween tween = Count(0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    tween.OnKill([&] { ++kills; });
    EXPECT_TRUE(std::isinf(tween.Duration()));
    Step(600);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(value, 0.0f, 1e-5f);  // an even number of yoyo loops: back at the start
    // Kill raises OnKill but not OnComplete, and the ten frames after it show that neither is
    // raised again.
    tween.Kill();
    Step(10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

// Runs 40 frames past the end to show that callbacks stop with the tween. OnUpdate is called 60
// times, which includes the frame that completes.
TEST_F(TweenTest, CallbacksRunInOrderAndAsOftenAsPromised) {
    std::vector<std::string> events;
    int updates = 0;
    Count(1.0f)
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] {
            events.push_back("complete");
            EXPECT_EQ(value, 1.0f);  // the end is set before OnComplete
        })
        .OnKill([&] { events.push_back("kill"); });
    Step(100);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(events, (std::vector<std::string>{"step", "complete", "kill"}));
}

// The delay of 60 frames is half used when the tween is paused. The 120 paused frames do not
// count, so after Play another 30 are needed before the start value 0 is written, and 30 more to
// reach 1.
TEST_F(TweenTest, DelayWaitsAndPausedTweensKeepTheirDelay) {
    Tween tween = Count(0.5f).SetDelay(1.0f);
    Step(30);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Step(120);
    EXPECT_EQ(value, -1.0f);
    tween.Play();
    Step(29);
    // Still -1: a waiting tween writes nothing, not even its start value.
    EXPECT_EQ(value, -1.0f);
    Step(1);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Step(30);
    EXPECT_EQ(value, 1.0f);
}

// A target is used as an identity only; the addresses of two ints are enough, and their contents
// play no part.
TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    int a = 0, b = 0;
    float va = 0, vb = 0, vc = 0;
    int completes = 0, kills = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { va = v; })
        .SetTarget(&a)
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    Tweens::Value(0.0f, 2.0f, 1.0f, [&](float v) { vb = v; }).SetTarget(&a);
    Tweens::Value(0.0f, 3.0f, 1.0f, [&](float v) { vc = v; }).SetTarget(&b);
    Step(30);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // Returns how many tweens it stopped. The second call returns 0 because the first left none
    // with this target.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::Kill(&a), 0);
    Step(60);
    // Stopped after 30 frames, so half of 1 and half of 2 stay in place, while the tween on b runs
    // to its end.
    EXPECT_NEAR(va, 0.5f, 1e-3f);  // left where they were
    EXPECT_NEAR(vb, 1.0f, 1e-3f);
    EXPECT_EQ(vc, 3.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

// Kill with true and Complete both write the final value and raise OnComplete at once, without a
// further frame. The yoyo tween goes 0 to 2, back to 0 and again to 2; with an even loop count it
// would finish at 0 instead.
TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
    int a = 0, b = 0, completes = 0;
    float va = 0, vb = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { va = v; }).SetTarget(&a).OnComplete([&] { ++completes; });
    Tweens::Value(0.0f, 2.0f, 1.0f, [&](float v) { vb = v; })
        .SetTarget(&b)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completes; });
    Step(10);
    EXPECT_EQ(Tweens::Kill(&a, true), 1);
    EXPECT_EQ(va, 1.0f);
    EXPECT_EQ(Tweens::Complete(&b), 1);
    EXPECT_EQ(vb, 2.0f);  // the end of the third (forward) loop
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

// The tween is still in its 5 s delay, so no start has been read. Complete has to read it first,
// or the relative end could not be worked out: 1 + 2 = 3.
TEST_F(TweenTest, CompleteBeforeTheStartReadsTheStartAndSetsTheEnd) {
    t->SetLocalPosition({1, 0, 0});
    Tween tween = Tweens::MoveLocal(t, {2, 0, 0}, 1).SetRelative().SetDelay(5);
    tween.Complete();
    EXPECT_EQ(t->localPosition(), (Vector3{3, 0, 0}));
    EXPECT_FALSE(tween.IsActive());
}

// Move is matched by its transform without a SetTarget call. Asking by GameObject finds tweens
// whose target is its transform, and other's tween stays out of each count for go and t.
TEST_F(TweenTest, GameObjectTargetCoversItsComponentsAndTransform) {
    GameObject* other = GameObject::Create("other");
    float alpha = 1;
    Tween move = Tweens::Move(t, {1, 0, 0}, 1);
    Tween fade = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1).SetTarget(t);
    // Five seconds long, so it is still running when the test ends it after one second.
    Tween elsewhere = Tweens::Scale(other->transform(), 2, 5);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Pause(go), 2);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_TRUE(Tweens::IsTweening(go));
    // With true, paused tweens do not count; without it, a paused tween still counts as tweening.
    EXPECT_FALSE(Tweens::IsTweening(go, true));
    EXPECT_EQ(Tweens::TotalPlaying(), 1);
    Step(30);
    // The 30 paused frames added no time, so the move begins from its start after Play and is at
    // 0.5 after 30 more.
    EXPECT_EQ(t->position(), Vector3::Zero());
    EXPECT_EQ(Tweens::Play(t), 2);  // the transform matches both as well
    Step(30);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
    EXPECT_EQ(Tweens::Kill(go), 2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(Tweens::Kill(other->transform()), 1);
}

// The bulk calls return the number of tweens they changed, and a delayed call counts as a tween.
// Paused tweens drop out of TotalPlaying but stay in TotalActive.
TEST_F(TweenTest, GlobalControls) {
    Tween a = Count(1);
    Tween b = Tweens::DelayedCall(1, [] {});
    EXPECT_EQ(Tweens::TotalPlaying(), 2);
    EXPECT_EQ(Tweens::PauseAll(), 2);
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
    EXPECT_EQ(Tweens::TotalActive(), 2);
    Step(10);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(Tweens::PlayAll(), 2);
    Step(10);
    // Ten frames of play give 10/60; the ten frames spent paused are not made up.
    EXPECT_NEAR(value, 10.0f / 60, 1e-4f);
    // With true each tween is completed before it goes, so value jumps from about 0.17 to 1.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Tweens::TotalActive(), 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

// SetUpdate(true) puts a tween on unscaled time, so it finishes in 60 frames at time scale 0 while
// the other stays at its start.
TEST_F(TweenTest, IgnoreTimeScaleRunsWhileTimeStands) {
    Time::SetTimeScale(0);
    float scaled = -1;
    Tween frozen = Tweens::Value(0.0f, 1.0f, 1, [&](float v) { scaled = v; });
    Tween free = Count(1).SetUpdate(true);
    Step(30);
    EXPECT_EQ(scaled, 0.0f);  // started, but no time passes for it
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Step(30);
    EXPECT_FALSE(free.IsActive());
    EXPECT_TRUE(frozen.IsActive());
    // At double speed 30 frames are worth one scaled second, the full length of the tween that has
    // been standing still.
    Time::SetTimeScale(2);
    Step(30);
    EXPECT_EQ(scaled, 1.0f);
}

// Covers a plain move, a punch and a tween still in its delay. Losing the transform counts as a
// kill, not as a completion, so OnKill runs once and OnComplete does not.
TEST_F(TweenTest, DestroyedTransformEndsItsTweensQuietly) {
    int kills = 0, completes = 0;
    Tween move = Tweens::Move(t, {5, 0, 0}, 1).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Tween punch = Tweens::PunchScale(t, {1, 1, 1}, 1);
    Tween delayed = Tweens::Scale(t, 3, 1).SetDelay(2);  // destroyed before it starts
    Step(10);
    Object::Destroy(go);
    Step(1);  // the object goes at the end of this frame
    // The first tween step that finds the transform gone.
    Step(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

// The getter and setter hold a raw pointer that the tween cannot look into. SetTarget is what ties
// it to the component, so that it can end when the component is destroyed.
TEST_F(TweenTest, DestroyedObjectTargetEndsAValueTween) {
    struct Fader : Component {
        float alpha = 1;
    };
    auto* fader = go->AddComponent<Fader>();
    Tween tween =
        Tweens::To([fader] { return fader->alpha; }, [fader](float v) { fader->alpha = v; }, 0.0f, 1)
            .SetTarget(fader);
    Step(5);
    Object::DestroyImmediate(go);
    Step(1);  // would write through a dangling pointer if it ran on
    EXPECT_FALSE(tween.IsActive());
}

// No frame passes between the destruction and Complete, so the call itself has to notice that the
// transform is gone before it writes a position. KillAll then has nothing left to count.
TEST_F(TweenTest, CompleteOrKillOnADestroyedTransformDoesNothing) {
    Tween move = Tweens::Move(t, {5, 0, 0}, 1);
    Object::DestroyImmediate(go);
    move.Complete();
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens::KillAll(true), 0);
}

// self is created first and therefore steps first, which lets it stop victim before victim's turn
// in the same frame.
TEST_F(TweenTest, CallbacksMayKillCompleteAndStartTweensDuringTheStep) {
    float later = -1;
    int laterUpdates = 0;
    // Declared before the callback that captures it by reference, and filled in later, once self
    // exists.
    Tween victim;
    Tween self = Count(1);
    self.OnUpdate([&] {
        // Frame 15 gives 0.25 and frame 16 about 0.267, so the branch is first taken in frame 16.
        // victim has stepped 15 times by then.
        if (value > 0.26f) {
            victim.Kill();  // made after this one: must not step in this frame any more
            self.Kill();    // and itself, from inside its own callback
            Tweens::Value(0.0f, 1.0f, 1, [&](float v) { later = v; });
        }
    });
    victim = Tweens::Value(0.0f, 1.0f, 1, [&](float) { ++laterUpdates; });
    Step(16);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(laterUpdates, 15);
    // The tween started inside the callback takes no part in frame 16; its first value, 1/60,
    // comes in frame 17.
    EXPECT_EQ(later, -1.0f);
    Step(1);
    EXPECT_NEAR(later, 1.0f / 60, 1e-6f);

    int completes = 0;
    Tween finisher = Count(1);
    // Completes itself from its own update callback in the first frame. The running step must not
    // finish it a second time, so OnComplete is counted once.
    finisher.OnUpdate([&] { finisher.Complete(); }).OnComplete([&] { ++completes; });
    Step(1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(finisher.IsActive());
}

TEST_F(TweenTest, ACallbackMayReplaceItselfAndKillAllFromInside) {
    int first = 0, second = 0;
    Tween tween = Count(1).SetLoops(-1);
    // The handle is captured by value, so the callback has its own copy to work with.
    tween.OnUpdate([&, tween] {
        ++first;
        // Replaces the callback that is running at this moment, so that function has to stay alive
        // until it returns. Frame 1 runs the first one, frames 2 and 3 the second.
        tween.OnUpdate([&] { ++second; });
    });
    Step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // KillAll runs while the tween step is going through the tweens, and ends both the endless
    // tween and the one that made the call.
    Count(1).OnUpdate([] { Tweens::KillAll(); });
    Step(1);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

// Neither exception leaves Step. One thrown by a setter ends its tween, one thrown by a callback
// is logged with a message of its own, and the other tween runs on.
TEST_F(TweenTest, AThrowingSetterEndsOnlyItsTween) {
    Tween bad = Tweens::Value(0.0f, 1.0f, 1, [](float) { throw std::runtime_error("broken"); });
    Tween good = Count(1);
    Tweens::DelayedCall(0, [] { throw std::runtime_error("callback"); });
    Step(1);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
    EXPECT_TRUE(LogContains("[error] Tween stopped by an exception: broken"));
    EXPECT_TRUE(LogContains("[error] Tween callback threw: callback"));
}

// A handle kept after its tween has ended must not come to control a newer tween in the same slot.
TEST_F(TweenTest, StaleHandlesStayDeadWhenTheirSlotIsReused) {
    Tween old = Tweens::DelayedCall(0, [] {});
    Step(1);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Count(1);  // takes the freed slot
    // The index is the same for both, so telling them apart takes more than the index.
    EXPECT_EQ(old.ref().index, fresh.ref().index);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh == Tween(fresh.ref()));
    // Calls through the dead handle must leave the new tween in that slot playing.
    old.Kill();
    old.Pause();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();  // empty handles are harmless
}

// The reset covers settings as well as tweens: the default ease goes back to Linear.
TEST_F(TweenTest, ProcessResetDropsEveryTween) {
    Tween tween = Count(1);
    Tweens::SetDefaultEase(Ease::OutQuad);
    ProcessState::ResetAll();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::TotalActive(), 0);
    EXPECT_EQ(Tweens::defaultEase(), Ease::Linear);
}

// At half time InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.5 * 0.5 = 0.75. The second tween
// names no ease and takes the default set just before it was made.
TEST_F(TweenTest, EasesAndTheDefaultEaseShapeTheStep) {
    Count(1).SetEase(Ease::InQuad);
    Step(30);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    // Without this the first tween would go on writing into the same float as the second.
    Tweens::KillAll();
    Tweens::SetDefaultEase(Ease::OutQuad);
    Count(1);
    Step(30);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

// The curve rises to 1 at half time and returns to 0, so the tween finishes on the curve's last
// value and not on the end value 1.
TEST_F(TweenTest, ACurveEaseEndsWhereTheCurveEnds) {
    AnimationCurve there{{{0, 0}, {0.5f, 1}, {1, 0}}};
    Tween tween = Count(1).SetEase(there);
    Step(30);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    Step(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

// Creating the tween changes nothing by itself: it stays active with the old scale until the next
// tween step. The single number is applied to all three axes.
TEST_F(TweenTest, ZeroDurationEndsInItsFirstStep) {
    t->SetLocalScale({1, 1, 1});
    Tween tween = Tweens::Scale(t, 0.5f, 0);
    EXPECT_TRUE(tween.IsActive());
    Step(1);
    EXPECT_EQ(t->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(tween.IsActive());
}

// Two tweens move the same transform at the same time, one in world space and one in local space.
// Each may change its own axis only, or it would undo the other's progress in each frame.
TEST_F(TweenTest, OneAxisMovesComposeAndLeaveTheOtherAxes) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    t->SetParent(parent->transform(), false);
    t->SetLocalPosition({1, 1, 1});
    Tweens::MoveX(t, 20, 1);  // world x: 11 -> 20
    Tweens::MoveLocalY(t, 3, 1);
    Step(60);
    EXPECT_EQ(t->position().x, 20.0f);
    EXPECT_EQ(t->localPosition().y, 3.0f);
    EXPECT_EQ(t->localPosition().z, 1.0f);
    t->SetLocalScale({1, 2, 3});
    Tweens::ScaleY(t, 4, 0.5f);
    Step(30);
    EXPECT_EQ(t->localScale(), (Vector3{1, 4, 3}));
}

// The given value is added to the start: 2 + 1 = 3 on x, 0 - 1 = -1 on y, and 2 + 1 = 3 for the
// scale.
TEST_F(TweenTest, RelativeTweensAddToTheStart) {
    t->SetLocalPosition({2, 0, 0});
    t->SetLocalScale({2, 2, 2});
    Tweens::MoveLocal(t, {1, -1, 0}, 0.5f).SetRelative();
    Tweens::Scale(t, 1.0f, 0.5f).SetRelative();
    Step(30);
    EXPECT_EQ(t->localPosition(), (Vector3{3, -1, 0}));
    EXPECT_EQ(t->localScale(), (Vector3{3, 3, 3}));
}

// From 350 to 10 degrees the short way is 20 degrees through 0, so halfway lies at 0, and rounding
// may show it as just above 0 or just below 360.
TEST_F(TweenTest, RotateTakesTheShortWayUnlessToldOtherwise) {
    t->SetLocalEulerAngles({0, 0, 350});
    Tweens::Rotate(t, {0, 0, 10}, 1);
    Step(30);
    float z = t->eulerAngles().z;
    EXPECT_TRUE(z < 1 || z > 359) << z;  // through 0, not through 180
    Step(30);
    EXPECT_NEAR(t->eulerAngles().z, 10.0f, 1e-3f);

    t->SetLocalEulerAngles({0, 0, 0});
    // Taken the short way, 360 degrees would be no turn at all. Relative rotation makes the full
    // turn, so halfway it stands at 180.
    Tweens::RotateLocal(t, {0, 0, 360}, 1).SetRelative();
    Step(30);
    EXPECT_NEAR(t->localEulerAngles().z, 180.0f, 0.01f);
    Step(30);
    // Compares the angle between rotations, because the end of a full turn may read as 0 or as
    // nearly 360.
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Identity()), 0.0f, 0.05f);
}

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
    const Vector3 start{1.3f, 1.3f, 1.3f};
    t->SetLocalScale(start);
    // Starts outside the range of the swing, so the first frame replaces both numbers.
    float highest = 0, lowest = 10;
    Tween punch = Tweens::PunchScale(t, {0.5f, 0.5f, 0}, 1, 10, 1).OnUpdate([&] {
        highest = std::max(highest, t->localScale().x);
        lowest = std::min(lowest, t->localScale().x);
        EXPECT_EQ(t->localScale().z, 1.3f);  // no punch on z
    });
    Step(3);  // the first peak is at 0.05 s
    // At the first peak the full punch is added: 1.3 + 0.5 = 1.8.
    EXPECT_NEAR(t->localScale().x, 1.8f, 1e-4f);
    Step(57);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t->localScale(), start);
    EXPECT_LT(lowest, 1.3f - 0.3f);  // elasticity 1 swings well past the start

    // Reset for the second punch. The first has ended, so its callback no longer writes here.
    lowest = 10;
    Tweens::PunchPosition(t, {0, 2, 0}, 0.5f, 4, 0).OnUpdate([&] {
        lowest = std::min(lowest, t->localPosition().y);
    });
    Step(30);
    // The last frame lands on the start, 0, so the lowest value is exactly 0 as long as no frame
    // went below it.
    EXPECT_EQ(lowest, 0.0f);  // elasticity 0 never goes below the start
    EXPECT_EQ(t->localPosition(), Vector3::Zero());
}

// The turn must be clearly visible after two frames, and after 30 the rotation must equal the
// start exactly.
TEST_F(TweenTest, PunchRotationEndsAtTheStartRotation) {
    t->SetLocalEulerAngles({0, 0, 30});
    Quaternion start = t->localRotation();
    Tweens::PunchRotation(t, {0, 0, 45}, 0.5f);
    Step(2);
    EXPECT_GT(Quaternion::Angle(t->localRotation(), start), 10.0f);
    Step(28);
    EXPECT_EQ(t->localRotation(), start);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthRepeatsForASeedAndEndsAtTheStart) {
    // Seeds the generator and resets the position first, so that two runs differ in nothing but
    // the seed. The shake ends within the 30 steps, before path, which its callback holds by
    // reference, is returned.
    auto run = [&](uint32_t seed) {
        Random::InitState(seed);
        t->SetLocalPosition({5, 5, 5});
        std::vector<Vector3> path;
        Tweens::ShakePosition(t, 0.5f, Vector3{2, 1, 0}, 10).OnUpdate([&] {
            path.push_back(t->localPosition());
        });
        Step(30);
        EXPECT_EQ(t->localPosition(), (Vector3{5, 5, 5}));
        return path;
    };
    std::vector<Vector3> a = run(7);
    // One point per frame, including the last, which is back at the start.
    ASSERT_EQ(a.size(), 30u);
    bool moved = false;
    for (Vector3 p : a) {
        EXPECT_LE(std::fabs(p.x - 5), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.y - 5), 1.0f + 1e-4f);
        EXPECT_EQ(p.z, 5.0f);
        // The limits above would also hold if nothing moved at all, so at least one point has to
        // be more than 0.5 away.
        moved = moved || (p - Vector3{5, 5, 5}).Magnitude() > 0.5f;
    }
    EXPECT_TRUE(moved);
    // Compared exactly: the same seed must give the same path point for point, and another seed a
    // different one.
    EXPECT_EQ(run(7), a);
    EXPECT_NE(run(8), a);
}

// A null transform or an empty getter does not throw; the caller gets an empty handle and no tween
// is created.
TEST_F(TweenTest, NoTransformOrNoGetterGivesAnEmptyHandle) {
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 1}, 1).IsActive());
    EXPECT_FALSE(Tweens::To(
                     std::function<float()>(), [](float) {}, 1.0f, 1)
                     .IsActive());
    EXPECT_TRUE(LogContains("Tweens::Move was given no transform"));
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

// The refused calls change nothing but the log and still return the tween, so chaining works. It
// ends at frame 60 as it would have without them.
TEST_F(TweenTest, TimingSettersAfterTheStartAreRefused) {
    Tween tween = Count(1);
    Step(1);
    tween.SetDelay(3).SetRelative();
    EXPECT_TRUE(LogContains("SetDelay ignored: the tween has already started"));
    EXPECT_TRUE(LogContains("SetRelative ignored: the tween has already started"));
    Step(59);
    EXPECT_EQ(value, 1.0f);
}

// ---- delayed calls ----

using DelayedCallTest = TweenTest;

// Half a second is 30 frames: silent at 29, fired at 30. The 100 extra frames show that the call
// does not repeat.
TEST_F(DelayedCallTest, FiresOnceAtItsTime) {
    int calls = 0;
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Step(29);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());
    Step(100);
    EXPECT_EQ(calls, 1);
}

// Even with no time to wait, the function is not called from inside DelayedCall itself, so the
// caller can finish its own work first.
TEST_F(DelayedCallTest, ZeroSecondsFiresInTheNextTweenStep) {
    int calls = 0;
    Tweens::DelayedCall(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
}

// At half speed 30 frames are only 0.25 scaled seconds, so the scaled call needs 60 frames. The
// one made with true counts real time and fires at frame 30.
TEST_F(DelayedCallTest, FollowsTheTimeScaleUnlessToldNotTo) {
    int scaled = 0, real = 0;
    Time::SetTimeScale(0.5f);
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(
        0.5f, [&] { ++real; }, true);
    Step(30);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Step(30);
    EXPECT_EQ(scaled, 1);
}

// 0.2 s is 12 frames, so the 60 frames would be ample for any of the three calls that was still
// running.
TEST_F(DelayedCallTest, KilledOrPausedCallsDoNotFire) {
    int calls = 0;
    int owner = 0;
    Tween killed = Tweens::DelayedCall(0.2f, [&] { ++calls; });
    Tweens::DelayedCall(0.2f, [&] { ++calls; }).SetTarget(&owner);
    Tween paused = Tweens::DelayedCall(0.2f, [&] { ++calls; });
    killed.Kill();
    Tweens::Kill(&owner);
    paused.Pause();
    Step(60);
    EXPECT_EQ(calls, 0);
    paused.Play();
    // The paused call had used up none of its delay, so it needs the full 12 frames after Play.
    Step(12);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, ACallMayStartAnotherCall) {
    std::vector<int> frames;
    // The function captures itself by reference to schedule itself again, so it must stay in scope
    // while a call is pending.
    std::function<void()> again = [&] {
        frames.push_back(Time::frameCount());
        // The size is checked after the push, so the third run schedules nothing more and the last
        // two of the five steps stay empty.
        if (frames.size() < 3) Tweens::DelayedCall(0, again);
    };
    Tweens::DelayedCall(0, again);
    Step(5);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));  // one per frame, never re-entering the same step
}

}  // namespace
}  // namespace engine
