/*
 * Plays tween sequences frame by frame and compares what ran, in which frame and with which
 * values. Step advances by a number of frames at 60 per second, so half a second on the timeline
 * is 30 frames. Callbacks made by Note write their name and frame into the shared events list, and
 * tweens made by Track write their progress into a local float. Once a tween is added, the
 * sequence drives it, and the tween's handle stays active only as long as the sequence lets it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class SequenceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base class has to set up the engine before a GameObject is created.
        EngineTest::SetUp();
        go = GameObject::Create("actor");
        t = go->transform();
    }
    // Records "what@frame".
    std::function<void()> Note(const std::string& what) {
        // The frame number is read when the callback runs, not when it is made. The name is
        // captured by copy because the argument is often a temporary string.
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    // The tween keeps a reference to the float and writes to it in later steps, so the variable
    // has to outlive the tween's last update.
    Tween Track(float& into, float duration) {
        return Tweens::Value(0.0f, 1.0f, duration, [&into](float v) { into = v; });
    }
    GameObject* go = nullptr;
    Transform* t = nullptr;
    std::vector<std::string> events;
};

// Join starts b together with a at 0, so the group lasts until 1.0. The interval moves on to 1.25,
// which is frame 75 for "cb", and c runs from there to 1.75, frame 105. A callback at time zero
// waits for the first step.
TEST_F(SequenceTest, AppendJoinIntervalAndCallbackRunInTimelineOrder) {
    float a = 0, b = 0, c = 0;
    Tween ta = Track(a, 0.5f).OnComplete(Note("a"));
    Tween tb = Track(b, 1.0f).OnComplete(Note("b"));
    Tween tc = Track(c, 0.5f).OnComplete(Note("c"));
    TweenSequence seq = Tweens::Sequence()
                            .AppendCallback(Note("first"))
                            .Append(ta)
                            .Join(tb)
                            .AppendInterval(0.25f)
                            .AppendCallback(Note("cb"))
                            .Append(tc)
                            .OnComplete(Note("seq"));
    EXPECT_EQ(seq.Duration(), 1.75f);
    EXPECT_EQ(Tweens::TotalActive(), 1);  // the children run inside the sequence
    Step(45);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.75f, 1e-3f);
    EXPECT_EQ(c, 0.0f);
    // c hasn't been reached at 0.75 seconds, yet it already counts as active and playing because
    // its sequence does.
    EXPECT_TRUE(tc.IsActive());
    EXPECT_TRUE(tc.IsPlaying());
    Step(100);
    // Within frame 105 the child completes before the sequence does.
    EXPECT_EQ(events, (std::vector<std::string>{"first@1", "a@30", "b@60", "cb@75", "c@105", "seq@105"}));
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tc.IsActive());
}

// The child is placed at 1.0 and waits its own 0.5 before running for 0.5, so the total is 2.0 and
// b starts at frame 90. The inserted callback runs by its time, not by the order in which items
// were added.
TEST_F(SequenceTest, InsertPlacesAtATimeAndAChildsDelayShiftsIt) {
    float a = 0, b = 0;
    TweenSequence seq = Tweens::Sequence()
                            .Append(Track(a, 0.5f).OnComplete(Note("a")))
                            .Insert(1.0f, Track(b, 0.5f).SetDelay(0.5f).OnComplete(Note("b")))
                            .InsertCallback(0.25f, Note("quarter"));
    EXPECT_EQ(seq.Duration(), 2.0f);
    Step(89);
    EXPECT_EQ(b, 0.0f);  // not reached: its start is not even read yet
    Step(31);
    EXPECT_EQ(events, (std::vector<std::string>{"quarter@15", "a@30", "b@120"}));
}

// If the second tween read its start when created, it would run from 1 to 0.5 and show 0.75 at
// frame 45. Reading it on arrival gives 2 as the start and 1.25 half-way.
TEST_F(SequenceTest, ChainedTweensOnOneValueReadTheirStartWhenReached) {
    t->SetLocalScale({1, 1, 1});
    Tweens::Sequence().Append(Tweens::Scale(t, 2, 0.5f)).Append(Tweens::Scale(t, 0.5f, 0.5f));
    Step(15);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-3f);
    Step(30);
    EXPECT_NEAR(t->localScale().x, 1.25f, 1e-3f);  // half-way from 2 down to 0.5
    Step(15);
    EXPECT_EQ(t->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

// Each loop lasts 60 frames and replays the child's own OnComplete, the callback and
// OnStepComplete. OnComplete of the sequence runs once, after the last loop.
TEST_F(SequenceTest, RestartLoopsReplayValuesAndCallbacks) {
    int childCompletes = 0, steps = 0, completes = 0;
    t->SetLocalScale({1, 1, 1});
    TweenSequence seq = Tweens::Sequence()
                            .Append(Tweens::Scale(t, 2, 0.5f).OnComplete([&] { ++childCompletes; }))
                            .Append(Tweens::MoveLocalX(t, 3, 0.5f))
                            .AppendCallback(Note("end"))
                            .SetLoops(2)
                            .OnStepComplete([&] { ++steps; })
                            .OnComplete([&] { ++completes; });
    // Frame 60 both ends the first loop and rewinds to the start, so the end values 2 and 3 aren't
    // visible after this step.
    Step(60);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);  // the second loop begins from the very start
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Step(1);
    EXPECT_NEAR(t->localScale().x, 1.0f + 1.0f / 30, 1e-4f);
    Step(59);
    EXPECT_EQ(events, (std::vector<std::string>{"end@60", "end@120"}));
    EXPECT_EQ(childCompletes, 2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    // There is no rewind after the last loop: the end values stay.
    EXPECT_EQ(t->localScale().x, 2.0f);
    EXPECT_EQ(t->localPosition().x, 3.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoRunsTheTimelineBackToTheStart) {
    // Fractions such as 0.3 and 0.7 have no exact float form. The exact comparisons below
    // therefore ask for the stored start itself, not for something close to it.
    const Vector3 start{0.3f, 0.7f, 0};
    t->SetLocalPosition(start);
    t->SetLocalScale({1, 1, 1});
    TweenSequence seq = Tweens::Sequence()
                            .Append(Tweens::Scale(t, 2, 0.5f))
                            .Append(Tweens::MoveLocal(t, {4, 4, 0}, 0.5f))
                            .AppendCallback(Note("end"))
                            .SetLoops(2, LoopType::Yoyo);
    Step(90);  // backwards: the move undone, the scale not yet
    EXPECT_EQ(t->localScale().x, 2.0f);
    EXPECT_EQ(t->localPosition(), start);
    // Frame 105 is 45 frames into the way back, which is 0.25 seconds on the timeline, half-way
    // through the scale.
    Step(15);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-3f);
    Step(15);
    EXPECT_EQ(t->localScale().x, 1.0f);
    EXPECT_EQ(t->localPosition(), start);
    EXPECT_EQ(events, (std::vector<std::string>{"end@60"}));  // callbacks run forwards only
    EXPECT_FALSE(seq.IsActive());
}

// A loop count of -1 repeats without end, so the sequence is still active after five rounds and
// never completes by itself.
TEST_F(SequenceTest, EndlessSequenceRepeatsItsCallbacks) {
    TweenSequence seq = Tweens::Sequence().AppendInterval(0.5f).AppendCallback(Note("tick")).SetLoops(-1);
    Step(150);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@30", "tick@60", "tick@90", "tick@120", "tick@150"}));
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsChildrenAndTargetsOnlyReachTheSequence) {
    int owner = 0, childKills = 0;
    float a = 0;
    // The target serves only as a key for finding the tween; owner is an int whose address is
    // unique.
    Tween child = Track(a, 1).SetTarget(&owner).OnKill([&] { ++childKills; });
    TweenSequence seq = Tweens::Sequence().Append(child).SetTarget(go);
    Step(30);
    EXPECT_EQ(Tweens::Kill(&owner), 0);  // a tween inside a sequence is the sequence's to end
    // Killing through the child's own handle is refused too: it logs a message and leaves the
    // tween running.
    child.Kill();
    EXPECT_TRUE(LogContains("Kill ignored: the tween belongs to a sequence"));
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(go));
    // A child has no pause state apart from its sequence, so pausing the sequence stops both from
    // counting as playing.
    seq.Pause();
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(Tweens::TotalPlaying(), 0);
    // Returns 1 because only the sequence is counted, although the child ends with it and gets its
    // OnKill call.
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(childKills, 1);
    // Killing doesn't jump to the end: the value stays where frame 30 left it.
    EXPECT_NEAR(a, 0.5f, 1e-3f);
}

// Four refusals are tried: a tween already running, one owned by another sequence, a sequence
// added to itself, and an item added after the start. A refused item is logged and changes nothing
// else.
TEST_F(SequenceTest, ItemsAreRefusedOnceStartedOrWhenTheTweenIsTaken) {
    float a = 0, b = 0;
    Tween running = Track(a, 1);
    Step(1);
    TweenSequence seq = Tweens::Sequence();
    seq.Append(running);
    EXPECT_TRUE(LogContains("A tween that has started or belongs to a sequence cannot join another"));
    // Without clearing, the next check would be satisfied by the message already logged.
    ClearLog();
    Tween fresh = Track(b, 1);
    seq.Append(fresh);
    Tweens::Sequence().Append(fresh);  // already taken
    EXPECT_TRUE(LogContains("cannot join another"));
    ClearLog();
    seq.Append(seq);
    EXPECT_TRUE(LogContains("cannot join another"));
    Step(1);
    seq.AppendInterval(1);
    EXPECT_TRUE(LogContains("A tween sequence takes no items once it has started"));
    // Only the accepted tween of one second counts towards the length.
    EXPECT_EQ(seq.Duration(), 1.0f);
    EXPECT_TRUE(running.IsActive());  // still on its own
}

// The second callback is due at the same time as the one that kills, and even that one is skipped.
// The sequence is declared before its items are added because the callback refers to the variable.
TEST_F(SequenceTest, ACallbackThatKillsTheSequenceStopsItThere) {
    TweenSequence seq = Tweens::Sequence();
    seq.AppendInterval(0.2f)
        .AppendCallback([&] {
            events.push_back("kill");
            seq.Kill();
        })
        .AppendCallback(Note("never"))
        .AppendInterval(1)
        .AppendCallback(Note("never"));
    Step(120);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftAndSetsTheEnd) {
    float a = 0;
    int completes = 0;
    TweenSequence seq = Tweens::Sequence()
                            .Append(Track(a, 1).OnComplete(Note("a")))
                            .AppendCallback(Note("cb"))
                            .OnComplete([&] { ++completes; });
    Step(10);
    // The remaining part runs inside this call and not in a later step, so both events carry frame
    // 10. The child finishes first, then the callback, then the sequence.
    seq.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a@10", "cb@10"}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq.IsActive());
}

// The ended child keeps its place on the timeline, so "done" still comes at frame 60, and the
// joined tween runs to its end undisturbed.
TEST_F(SequenceTest, ADestroyedChildTargetEndsOnlyThatChild) {
    GameObject* other = GameObject::Create("other");
    float a = 0;
    Tween move = Tweens::MoveLocalX(other->transform(), 5, 1);
    TweenSequence seq = Tweens::Sequence().Append(move).Join(Track(a, 1)).AppendCallback(Note("done"));
    Step(10);
    Object::DestroyImmediate(other);
    Step(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"done@60"}));
    EXPECT_FALSE(seq.IsActive());
}

// The endless child counts as one loop of 0.5, which makes the inner sequence 1.0 long. With the
// interval in front, one outer loop is 1.5, or 90 frames, and the inner one starts at frame 30 and
// again at 120.
TEST_F(SequenceTest, SequencesNestAndEndlessChildrenPlayOnce) {
    float a = 0, b = 0;
    TweenSequence inner = Tweens::Sequence()
                              .AppendCallback(Note("in"))
                              .Append(Track(a, 0.5f).OnComplete(Note("a")))
                              .Append(Track(b, 0.5f).SetLoops(-1).OnComplete(Note("b")));
    EXPECT_TRUE(LogContains("An endless tween plays one loop inside a sequence"));
    TweenSequence outer =
        Tweens::Sequence().AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer")).SetLoops(2);
    // The argument false leaves the two loops out of the result.
    EXPECT_EQ(outer.Duration(false), 1.5f);
    Step(89);
    // b started at frame 60, so it has run 29 of its 30 frames.
    EXPECT_NEAR(b, 29.0f / 30, 1e-3f);
    Step(1);  // b ends, and in the same step the second loop rewinds the inner sequence too
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    Step(90);
    EXPECT_EQ(events, (std::vector<std::string>{"in@30", "a@60", "b@90", "outer@90", "in@120", "a@150",
                                                "b@180", "outer@180"}));
    EXPECT_FALSE(inner.IsActive());
}

// A length of zero doesn't complete the sequence while it is being built, which leaves time to
// attach OnComplete before the first step.
TEST_F(SequenceTest, AnEmptySequenceCompletesInItsFirstStep) {
    TweenSequence seq = Tweens::Sequence().OnComplete(Note("done"));
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"done@1"}));
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace engine
