/*
 * Checks how animation entries start, queue up, finish and give way to each other on numbered
 * tracks. Tests request animations on the fixture's state, advance time with Update, and compare
 * the order of notifications that the recorder has collected. Take returns what was recorded since
 * the last call and empties the record, so some calls serve just to discard set-up noise. Later
 * tests pose a skeleton from the playing tracks, and change the handler list, throw, or destroy
 * the state from inside a handler.
 */
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/skeleton/skeleton_test_support.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class AnimationStateTest : public skeletontest::DollStateTest {};

TEST_F(AnimationStateTest, SetAnimationMakesCurrentEntryAndNotifiesAtOnce) {
    auto walk = state->SetAnimation(0, "walk", true);
    ASSERT_TRUE(walk);
    // The start is reported from within SetAnimation, with no Update in between.
    EXPECT_EQ(recorder->Take(), "start:walk");
    EXPECT_EQ(state->GetCurrent(0), walk);
    EXPECT_TRUE(walk->IsCurrent());
    EXPECT_EQ(walk->animationName(), "walk");
    EXPECT_EQ(walk->trackIndex(), 0);
    EXPECT_FLOAT_EQ(walk->AnimationEnd(), 1.0f);

    auto hop = state->SetAnimation(0, "hop", false);
    // The old entry is reported first, as interrupted and then ended, before the new one starts.
    // Handlers that release something on end and acquire it on start depend on this order.
    EXPECT_EQ(recorder->Take(), "interrupt:walk end:walk start:hop");
    EXPECT_FALSE(walk->IsCurrent());
    EXPECT_EQ(state->GetCurrent(0), hop);
    EXPECT_EQ(state->GetCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, BadRequestsGiveNullAndALogLine) {
    EXPECT_EQ(state->SetAnimation(0, "fly", false), nullptr);
    EXPECT_TRUE(LogContains("[error] AnimationState: skeleton 'doll' has no animation 'fly'"));
    EXPECT_EQ(state->AddAnimation(0, "fly", false, 0), nullptr);
    EXPECT_EQ(state->SetAnimation(-1, "walk", false), nullptr);
    // Track numbers run from 0 to kMaxTracks - 1, so the limit itself, 64, is the first one
    // refused.
    EXPECT_EQ(state->SetAnimation(AnimationState::kMaxTracks, "walk", false), nullptr);
    EXPECT_TRUE(LogContains("[error] AnimationState: track 64 is out of range (0 to 63)"));
    EXPECT_EQ(state->GetCurrent(-3), nullptr);
    // A refused request must leave no trace on the tracks, so no notification is sent for any of
    // the calls above.
    EXPECT_EQ(recorder->Take(), "");
}

TEST_F(AnimationStateTest, KeptEntryOutlivesItsTrackAndTheState) {
    auto walk = state->SetAnimation(0, "walk", false);
    state->Update(2);
    EXPECT_TRUE(walk->IsComplete());
    state->SetAnimation(0, "hop", false);
    // Releases the state, the recorder and the data in turn while the test still holds the entry.
    // Its name and completion must stay readable, so it cannot rely on any of the three.
    state.reset();
    recorder.reset();
    data.reset();  // the entry keeps its animation's data
    EXPECT_FALSE(walk->IsCurrent());
    EXPECT_EQ(walk->animationName(), "walk");
    EXPECT_TRUE(walk->IsComplete());
}

TEST_F(AnimationStateTest, TrackTimeAnimationTimeAndCompletion) {
    auto walk = state->SetAnimation(0, "walk", true);
    state->Update(0.25f);
    EXPECT_FLOAT_EQ(walk->TrackTime(), 0.25f);
    EXPECT_FALSE(walk->IsComplete());
    state->Update(1.0f);
    EXPECT_FLOAT_EQ(walk->TrackTime(), 1.25f);
    // Track time keeps growing while animation time wraps at walk's 1 s length: 0.25 + 1.0 = 1.25
    // on the track is 0.25 within the second loop.
    EXPECT_FLOAT_EQ(walk->AnimationTime(), 0.25f);
    EXPECT_TRUE(walk->IsComplete());  // a looping entry counts from its first loop's end on
    walk->SetTrackTime(-5);
    EXPECT_FLOAT_EQ(walk->TrackTime(), 0.0f);

    auto hop = state->SetAnimation(0, "hop", false);
    state->Update(3);
    EXPECT_FLOAT_EQ(hop->AnimationTime(), 0.5f);  // held at the end
    EXPECT_TRUE(hop->IsComplete());
}

// One queueing situation. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores. The expected start point is measured in the previous entry's
// track time.
struct QueueCase {
    const char* name;
    bool previousLoops;
    float playedBefore;  // the previous entry's track time when AddAnimation is called
    float delay;
    float expectedStartPoint;
};

class AnimationStateQueue : public AnimationStateTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(AnimationStateQueue, StartPointFollowsTheDelayRule) {
    const QueueCase& c = GetParam();
    state->SetAnimation(0, "walk", c.previousLoops);
    state->Update(c.playedBefore);
    auto hop = state->AddAnimation(0, "hop", false, c.delay);
    ASSERT_TRUE(hop);
    EXPECT_FALSE(hop->IsCurrent());
    EXPECT_EQ(state->GetCurrent(0)->Next(), hop.get());
    // After queueing, the delay field holds the resolved start point and not the argument: a
    // request of -0.3 reads back as 0.7.
    EXPECT_FLOAT_EQ(hop->delay, c.expectedStartPoint);
}

// The previous entry is walk, 1 s long. A positive delay is used as it stands. Zero or a negative
// one counts from the end: 1.0 - 0.3 = 0.7, and 1.0 - 5 is raised to 0. A looping entry uses the
// end of its current loop, 3.0 at track time 2.3. Exactly on a wrap, at 2.0, the loop just
// beginning counts, so the result is again 3.0 and not 2.0.
INSTANTIATE_TEST_SUITE_P(
    AnimationState, AnimationStateQueue,
    ::testing::Values(QueueCase{"PositiveDelayIsPreviousTrackTime", false, 0.2f, 0.7f, 0.7f},
                      QueueCase{"ZeroDelayIsPreviousEnd", false, 0.2f, 0, 1.0f},
                      QueueCase{"NegativeDelayIsBeforeEnd", false, 0.2f, -0.3f, 0.7f},
                      QueueCase{"NeverBelowZero", false, 0.2f, -5, 0.0f},
                      QueueCase{"LoopingPreviousEndsItsCurrentLoop", true, 2.3f, 0, 3.0f},
                      QueueCase{"LoopingPreviousAtWrapTakesNextLoop", true, 2.0f, 0, 3.0f}),
    [](const ::testing::TestParamInfo<QueueCase>& p) { return std::string(p.param.name); });

TEST_F(AnimationStateTest, QueueChainsAndTakeoverWhenPreviousIsAlreadyPastThePoint) {
    state->SetAnimation(0, "walk", false);
    state->Update(5);  // long past its end
    recorder->Take();
    auto hop = state->AddAnimation(0, "hop", false, 0);
    auto blink = state->AddAnimation(0, "blink", false, 0);  // after hop's 0.5 s
    // Blink is placed behind hop, the last entry in the queue, not behind the current walk.
    EXPECT_FLOAT_EQ(blink->delay, 0.5f);
    state->Update(0.1f);  // hop takes over at the beginning of the step and plays 0.1 s of it
    EXPECT_EQ(recorder->Take(), "end:walk start:hop h0");
    // Walk passed hop's start point of 1 s long ago, but the 4 s of overrun are not charged to
    // hop. It gets only the time of this step.
    EXPECT_FLOAT_EQ(hop->TrackTime(), 0.1f);
    // Brings hop to 0.6 s, past its 0.5 s end. The 0.1 s left over goes to blink, which reaches
    // its event and its end within the same call.
    state->Update(0.5f);
    EXPECT_EQ(recorder->Take(), "h1 complete end:hop start:blink z complete");
    EXPECT_EQ(state->GetCurrent(0)->animationName(), "blink");
}

TEST_F(AnimationStateTest, SetAnimationDropsTheQueueWithoutNotifyingIt) {
    state->SetAnimation(0, "walk", false);
    auto queued = state->AddAnimation(0, "hop", false, 0);
    recorder->Take();
    state->SetAnimation(0, "section", false);
    // The queued hop is missing here because it never started, so there is no end to report.
    EXPECT_EQ(recorder->Take(), "interrupt:walk end:walk start:section");
    EXPECT_FALSE(queued->IsCurrent());
    EXPECT_EQ(state->GetCurrent(0)->Next(), nullptr);
    state->Update(5);
    // A long step confirms that hop is really gone: section plays to its end and nothing follows
    // it.
    EXPECT_EQ(recorder->Take(), "startEvent loopEvent x endEvent tail complete");
}

TEST_F(AnimationStateTest, EmptyAnimationsAndClearing) {
    auto empty = state->AddEmptyAnimation(2, 0.25f, 0);  // onto an empty track: current at once
    EXPECT_EQ(recorder->Take(), "start:<empty>");
    EXPECT_TRUE(empty->IsEmptyAnimation());
    EXPECT_FLOAT_EQ(empty->mixDuration, 0.25f);
    EXPECT_EQ(state->GetCurrent(0), nullptr);  // other tracks untouched
    state->Update(0.1f);
    // Completion does not wait for the mix: 0.1 s is enough although mixDuration is 0.25.
    EXPECT_EQ(recorder->Take(), "complete");

    state->SetAnimation(0, "walk", true);
    state->AddAnimation(0, "hop", false, 0);
    auto set = state->SetEmptyAnimation(0, 0.2f);
    // Setting an empty animation works like SetAnimation: it interrupts walk at once and drops the
    // queued hop silently.
    EXPECT_EQ(recorder->Take(), "start:walk interrupt:walk end:walk start:<empty>");
    EXPECT_EQ(state->GetCurrent(0), set);

    state->ClearTrack(0);
    // Clearing reports an end but no interrupt, since no new entry takes the track over.
    EXPECT_EQ(recorder->Take(), "end:<empty>");
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    state->ClearTrack(0);   // already empty
    state->ClearTrack(30);  // never used
    state->ClearTracks();
    EXPECT_EQ(recorder->Take(), "end:<empty>");  // track 2
    EXPECT_EQ(state->GetCurrent(2), nullptr);
}

TEST_F(AnimationStateTest, WaitingFirstEntryIsCurrentButNotPlaying) {
    Skeleton skeleton(data);
    // With a positive delay even the first entry on a track has to wait. It is already current,
    // but has not started, sends nothing and poses nothing.
    auto hop = state->AddAnimation(0, "hop", false, 1.0f);
    EXPECT_EQ(recorder->Take(), "");
    EXPECT_TRUE(hop->IsCurrent());
    EXPECT_FALSE(state->Apply(skeleton));
    state->ClearTrack(0);  // never started: no end
    EXPECT_EQ(recorder->Take(), "");
}

TEST_F(AnimationStateTest, TrackEndEndsTheEntryAndLetsTheQueueGoOn) {
    auto walk = state->SetAnimation(0, "walk", true);
    walk->trackEnd = 1.5f;
    state->Update(2);
    // Time stops at 1.5 although the step is 2 s long: one full loop with its completion, then the
    // s0 that opens the second loop, but no second m.
    EXPECT_EQ(recorder->Take(), "start:walk s0 m e1 complete s0 end:walk");
    EXPECT_EQ(state->GetCurrent(0), nullptr);

    auto section = state->SetAnimation(0, "section", false);
    section->trackEnd = 0.6f;
    state->AddAnimation(0, "hop", false, 0);  // its own start point (2 s) is never reached
    recorder->Take();
    state->Update(0.7f);
    // Section is cut at 0.6, before its own end, so there is no complete. Hop follows at once
    // instead of waiting for 2 s, and plays the rest of the step.
    EXPECT_EQ(recorder->Take(), "startEvent loopEvent end:section start:hop h0");
}

TEST_F(AnimationStateTest, ApplyPosesPlayingTracks) {
    Skeleton skeleton(data);
    state->SetAnimation(1, "walk", true);
    state->SetAnimation(3, "hop", false);
    state->Update(1.25f);
    EXPECT_TRUE(state->Apply(skeleton));
    // Only tracks with a playing entry are applied, in rising track order. Hop finished at 0.5 s
    // but still holds its last pose, so it counts as playing.
    ASSERT_EQ(skeleton.appliedTracks().size(), 2u);
    EXPECT_EQ(skeleton.appliedTracks()[0].track, 1);
    EXPECT_EQ(skeleton.appliedTracks()[0].animation->name, "walk");
    EXPECT_FLOAT_EQ(skeleton.appliedTracks()[0].time, 0.25f);
    EXPECT_EQ(skeleton.appliedTracks()[1].track, 3);
    EXPECT_FLOAT_EQ(skeleton.appliedTracks()[1].time, 0.5f);
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
    auto walk = state->SetAnimation(0, "walk", true);
    state->timeScale = 2;
    walk->timeScale = 0.25f;
    state->Update(1);
    // 1 s * 2 * 0.25 = 0.5 s.
    EXPECT_FLOAT_EQ(walk->TrackTime(), 0.5f);
    state->timeScale = -1;  // counts as stopped
    state->Update(1);
    EXPECT_FLOAT_EQ(walk->TrackTime(), 0.5f);
}

// Re-entrant subscription: what a handler does to the handler list during a dispatch.
TEST_F(AnimationStateTest, HandlersUnsubscribingAndSubscribingDuringDispatch) {
    state->SetAnimation(0, "walk", true);
    std::vector<std::string> calls;
    // The handlers capture these by reference because an id is known only after Subscribe returns.
    // The test uses 0 for none, so that the removal and the addition happen once each.
    ListenerId selfId = 0, laterId = 0, addedId = 0;
    selfId = state->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) {
        calls.push_back("self " + e.name);
        EXPECT_TRUE(state->onEvent.Unsubscribe(selfId));  // its own subscription, while running
    });
    state->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) {
        calls.push_back("remover " + e.name);
        if (laterId) state->onEvent.Unsubscribe(laterId);
        laterId = 0;
        if (!addedId)
            addedId = state->onEvent.Subscribe(
                [&](TrackEntry&, const SkeletonEvent& ev) { calls.push_back("added " + ev.name); });
    });
    laterId = state->onEvent.Subscribe(
        [&](TrackEntry&, const SkeletonEvent& e) { calls.push_back("later " + e.name); });
    state->Update(0.75f);  // s0, m
    // Removing self during s0 must not make the dispatch skip remover. Later is removed before its
    // turn and is never called, and added, subscribed during s0, first hears m.
    EXPECT_EQ(calls, (std::vector<std::string>{"self s0", "remover s0", "remover m", "added m"}));
    EXPECT_FALSE(state->onEvent.Unsubscribe(selfId));  // already gone
}

TEST_F(AnimationStateTest, EntryUnsubscribingItsOwnCompletionHandler) {
    auto walk = state->SetAnimation(0, "walk", true);
    int completions = 0;
    ListenerId id = 0;
    id = walk->onComplete.Subscribe([&](TrackEntry& t) {
        ++completions;
        t.onComplete.Unsubscribe(id);
    });
    state->Update(3.5f);  // three wraps
    // Track time passes 1, 2 and 3 s in one Update. The handler removes itself at the first
    // completion, so the other two must not reach it.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(walk->onComplete.empty());
}

TEST_F(AnimationStateTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    state->SetAnimation(0, "hop", false);
    state->onEvent.Subscribe(
        [](TrackEntry&, const SkeletonEvent&) { throw std::runtime_error("not implemented"); });
    int seen = 0;
    state->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent&) { ++seen; });
    state->Update(1);
    // Hop sends two events, h0 and h1. The first handler throws on both, and the second must still
    // get both.
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(LogContains("[error] Skeleton: a notification handler failed: not implemented"));
}

TEST_F(AnimationStateTest, HandlerDestroyingTheStateEndsTheUpdate) {
    state->SetAnimation(0, "walk", false);
    state->SetAnimation(1, "hop", false);
    int afterwards = 0;
    // The handler empties the smart pointer while Update is running, so the call goes through a
    // plain pointer.
    auto* raw = state.get();
    raw->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) {
        if (e.name == "s0") {
            recorder.reset();
            state.reset();
        }
    });
    raw->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent&) { ++afterwards; });
    raw->Update(2);  // must not touch the freed state (the sanitizers watch)
    // Nothing may follow the destruction: not the second handler for the same s0, nor any event of
    // hop on track 1.
    EXPECT_EQ(afterwards, 0);
}

}  // namespace
}  // namespace engine
