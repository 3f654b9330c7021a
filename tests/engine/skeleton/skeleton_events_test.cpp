// The event rules of animation_state.h, as tables of cases: which notifications each update fires.
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "engine/skeleton/skeleton_test_support.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class SkeletonEventsTest : public skeletontest::DollStateTest {};

struct Op {
    enum Kind { Update, SetTime } kind;
    float value;
    const char* expect;  // the notifications of this step, in order
};
Op U(float dt, const char* expect) { return {Op::Update, dt, expect}; }
Op T(float time) { return {Op::SetTime, time, ""}; }

struct Queued {
    const char* anim;
    bool loop;
    float delay;
};

struct Case {
    const char* name;
    const char* anim;  // set on track 0 (nullptr: nothing set)
    bool loop;
    std::vector<Op> steps;
    std::optional<Queued> queued = std::nullopt;  // AddAnimation on track 0 after the set
    float entryScale = 1;
    float stateScale = 1;
    float animationStart = -1, animationEnd = -1;  // -1: unchanged
    const char* jumpOn = nullptr;                  // a handler that moves the entry when this event fires ...
    float jumpTo = 0;                              // ... to this time ...
    int jumps = 0;                                 // ... this many times
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SkeletonEventsRules : public SkeletonEventsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SkeletonEventsRules, FiresExactlyTheseNotifications) {
    const Case& c = GetParam();
    TrackEntryPtr entry;
    if (c.anim) entry = state->SetAnimation(0, c.anim, c.loop);
    if (c.queued) {
        auto q = state->AddAnimation(0, c.queued->anim, c.queued->loop, c.queued->delay);
        ASSERT_TRUE(q);
        if (!entry) entry = q;
    }
    ASSERT_TRUE(entry);
    entry->timeScale = c.entryScale;
    state->timeScale = c.stateScale;
    if (c.animationEnd >= 0) entry->SetAnimationEnd(c.animationEnd);
    if (c.animationStart >= 0) entry->SetAnimationStart(c.animationStart);
    int jumpsLeft = c.jumps;
    state->onEvent.Subscribe([&](TrackEntry& t, const SkeletonEvent& e) {
        if (c.jumpOn && e.name == c.jumpOn && jumpsLeft > 0) {
            --jumpsLeft;
            t.SetTrackTime(c.jumpTo);
        }
    });
    recorder->Take();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Op& s = c.steps[i];
        if (s.kind == Op::Update)
            state->Update(s.value);
        else
            entry->SetTrackTime(s.value);
        EXPECT_EQ(recorder->Take(), s.expect) << "step " << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SkeletonEvents, SkeletonEventsRules,
    ::testing::Values(
        // Rule 3: the start instant belongs to the first step.
        Case{.name = "EventAtZeroFiresOnceAtStart", .anim = "walk", .loop = false,
             .steps = {U(0.1f, "s0"), U(0.1f, ""), U(0.2f, "")}},
        // Rules 3-5: [t0, t1) for inner events, the end instant in the step that reaches it.
        Case{.name = "ExactEndFiresOnce", .anim = "walk", .loop = false,
             .steps = {U(0.5f, "s0"), U(0.5f, "m e1 complete"), U(0.5f, "")}},
        Case{.name = "NonLoopPastEndFiresNothingMore", .anim = "walk", .loop = false,
             .steps = {U(3, "s0 m e1 complete"), U(1, ""), U(5, "")}},
        // Rule 6: end events, complete, then the next loop's events.
        Case{.name = "WrapOrdersEndThenCompleteThenStart", .anim = "walk", .loop = true,
             .steps = {U(0.75f, "s0 m"), U(0.5f, "e1 complete s0"), U(0.25f, ""), U(0.25f, "m")}},
        Case{.name = "SeveralWrapsInOneStep", .anim = "walk", .loop = true,
             .steps = {U(2.25f, "s0 m e1 complete s0 m e1 complete s0"), U(0.5f, "m")}},
        Case{.name = "StepEndingExactlyAtWrap", .anim = "walk", .loop = true,
             .steps = {U(1, "s0 m e1 complete"), U(0.1f, "s0")}},
        // Rule 7: zero length.
        Case{.name = "ZeroLengthFiresOnce", .anim = "blink", .loop = false,
             .steps = {U(0.1f, "z complete"), U(0.1f, "")}},
        Case{.name = "ZeroLengthNeverLoops", .anim = "blink", .loop = true,
             .steps = {U(0.1f, "z complete"), U(1, "")}},
        // Rule 8: nothing moves, nothing fires.
        Case{.name = "UpdateByZeroFiresNothing", .anim = "walk", .loop = false,
             .steps = {U(0, ""), U(0.1f, "s0")}},
        Case{.name = "NegativeStepIsIgnored", .anim = "walk", .loop = false,
             .steps = {U(0.3f, "s0"), U(-1, ""), U(0.3f, "m")}},
        Case{.name = "EntryTimeScaleZero", .anim = "walk", .loop = false,
             .steps = {U(1, ""), U(5, "")}, .entryScale = 0},
        Case{.name = "StateTimeScaleZero", .anim = "walk", .loop = false,
             .steps = {U(1, ""), U(5, "")}, .stateScale = 0},
        Case{.name = "EntryTimeScaleHalf", .anim = "walk", .loop = false,
             .steps = {U(1, "s0"), U(1, "m e1 complete")}, .entryScale = 0.5f},
        // Rule 9: setting the time fires nothing; the next step starts at the new time.
        Case{.name = "JumpForwardSkipsSection", .anim = "section", .loop = false,
             .steps = {U(0.2f, "startEvent"), T(1.6f), U(0.3f, "tail"), U(0.2f, "complete")}},
        Case{.name = "JumpBackToEventTimeReplaysIt", .anim = "section", .loop = false,
             .steps = {U(1.2f, "startEvent loopEvent x"), T(0.5f), U(0.1f, "loopEvent"), U(0.5f, "x")}},
        // Rules 9 and 10: a handler moving the entry back on endEvent (twice).
        Case{.name = "JumpBackOnEndEventRepeatsSection", .anim = "section", .loop = false,
             .steps = {U(1.6f, "startEvent loopEvent x endEvent"), U(1.1f, "loopEvent x endEvent"),
                       U(1.1f, "loopEvent x endEvent"), U(0.5f, "tail complete")},
             .jumpOn = "endEvent", .jumpTo = 0.5f, .jumps = 2},
        Case{.name = "JumpInLoopingEntryDropsRestOfStep", .anim = "section", .loop = true,
             .steps = {U(1.9f, "startEvent loopEvent x endEvent"), U(1.2f, "loopEvent x endEvent"),
                       U(2.1f, "loopEvent x endEvent tail complete startEvent loopEvent")},
             .jumpOn = "endEvent", .jumpTo = 0.5f, .jumps = 2},
        // Rule 2: only the played window of the animation exists for the entry.
        Case{.name = "AnimationWindowLoops", .anim = "section", .loop = true,
             .steps = {U(0.5f, "loopEvent"), U(0.5f, "x endEvent complete"), U(0.5f, "loopEvent")},
             .animationStart = 0.5f, .animationEnd = 1.5f},
        // Rule 13 and the AddAnimation start points.
        Case{.name = "QueuedAfterEndStartsWithRest", .anim = "walk", .loop = false,
             .steps = {U(0.9f, "s0 m"), U(0.2f, "e1 complete end:walk start:hop h0"), U(0.5f, "h1 complete")},
             .queued = Queued{"hop", false, 0}},
        Case{.name = "QueuedWithDelayTimeZeroEventOnce", .anim = "walk", .loop = false,
             .steps = {U(0.5f, "s0 end:walk start:hop"), U(0.1f, "h0"), U(0.1f, ""), U(0.4f, "h1 complete")},
             .queued = Queued{"hop", false, 0.5f}},
        Case{.name = "QueuedNegativeDelayCutsPrevious", .anim = "walk", .loop = false,
             .steps = {U(0.8f, "s0 m end:walk start:hop h0"), U(1, "h1 complete")},
             .queued = Queued{"hop", false, -0.25f}},
        Case{.name = "QueuedAfterLoopingWaitsForLoopEnd", .anim = "walk", .loop = true,
             .steps = {U(0.6f, "s0 m"), U(0.6f, "e1 complete end:walk start:hop h0")},
             .queued = Queued{"hop", false, 0}},
        Case{.name = "FirstEntryWaitsForItsDelay", .anim = nullptr, .loop = false,
             .steps = {U(0.2f, ""), U(0.2f, "start:hop h0"), U(0.3f, ""), U(0.2f, "h1 complete")},
             .queued = Queued{"hop", false, 0.3f}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
// clang-format on

// The furniture's loop: on "endEvent" the entry goes back to "loopEvent" and the skeleton is
// updated by 0 and re-posed at once; the section repeats with every event once per pass.
TEST_F(SkeletonEventsTest, LoopSectionRepeatsOverFramesWithEventsCountedPerPass) {
    Skeleton skeleton(data);
    auto entry = state->SetAnimation(0, "section", true);
    const float loopTime = data->FindAnimation("section")->events[1].time;
    int replays = 3;
    std::map<std::string, int> counts;
    int completes = 0;
    state->onComplete.Subscribe([&](TrackEntry&) { ++completes; });
    state->onEvent.Subscribe([&](TrackEntry& t, const SkeletonEvent& e) {
        ++counts[e.name];
        if (e.name == "endEvent" && replays > 0) {
            --replays;
            t.SetTrackTime(loopTime);
            skeleton.Update(0);
            state->Update(0);  // re-entrant: does nothing (rule 11)
            state->Apply(skeleton);
            EXPECT_FLOAT_EQ(skeleton.appliedTracks().at(0).time, loopTime);
        }
    });
    for (int frame = 0; frame < 732; ++frame) state->Update(1.0f / 60);
    // 12.2 s: the first pass to endEvent (1.5 s), three replays of the 1 s section, then the entry
    // runs on from 1.5 to about 9.2 in track time: the end of loop 0, loops 1 to 3, and loop 4 up
    // to its x (9.0).
    EXPECT_EQ(counts["endEvent"], 1 + 3 + 3);
    EXPECT_EQ(counts["loopEvent"], 1 + 3 + 4);
    EXPECT_EQ(counts["x"], 1 + 3 + 4);
    EXPECT_EQ(counts["startEvent"], 1 + 4);
    EXPECT_EQ(counts["tail"], 4);
    EXPECT_EQ(completes, 4);
}

TEST_F(SkeletonEventsTest, SetAnimationFromHandlerDropsRestAndNewEntryWaitsForNextUpdate) {
    state->SetAnimation(0, "walk", false);
    state->onEvent.Subscribe([&](TrackEntry& t, const SkeletonEvent& e) {
        if (e.name == "m" && t.animationName() == "walk") state->SetAnimation(0, "hop", false);
    });
    recorder->Take();
    state->Update(1.5f);
    EXPECT_EQ(recorder->Take(), "s0 m interrupt:walk end:walk start:hop");
    state->Update(0.1f);
    EXPECT_EQ(recorder->Take(), "h0");
    EXPECT_EQ(state->GetCurrent(0)->animationName(), "hop");
}

TEST_F(SkeletonEventsTest, ClearTracksFromHandlerStopsEverything) {
    state->SetAnimation(0, "walk", true);
    state->SetAnimation(1, "hop", true);
    state->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) {
        if (e.name == "m") state->ClearTracks();
    });
    recorder->Take();
    state->Update(3);
    // Track 0 stops at "m"; track 1 was cleared before its turn in this update.
    EXPECT_EQ(recorder->Take(), "s0 m end:walk end:hop");
    state->Update(1);
    EXPECT_EQ(recorder->Take(), "");
}

TEST_F(SkeletonEventsTest, HandlerMovingAnotherTrackAffectsItInTheSameUpdate) {
    state->SetAnimation(0, "walk", false);
    auto second = state->SetAnimation(1, "section", false);
    state->onEvent.Subscribe([&](TrackEntry& t, const SkeletonEvent& e) {
        if (t.trackIndex() == 0 && e.name == "s0") second->SetTrackTime(1.4f);
    });
    recorder->Take();
    state->Update(0.2f);
    EXPECT_EQ(recorder->Take(), "s0 endEvent");  // track 1 ran [1.4, 1.6)
}

TEST_F(SkeletonEventsTest, EntryHandlersRunBeforeStateHandlers) {
    auto entry = state->SetAnimation(0, "walk", false);
    std::vector<std::string> order;
    entry->onEvent.Subscribe(
        [&](TrackEntry&, const SkeletonEvent& e) { order.push_back("entry " + e.name); });
    entry->onComplete.Subscribe([&](TrackEntry&) { order.push_back("entry complete"); });
    state->onEvent.Subscribe(
        [&](TrackEntry&, const SkeletonEvent& e) { order.push_back("state " + e.name); });
    state->onComplete.Subscribe([&](TrackEntry&) { order.push_back("state complete"); });
    state->Update(2);
    EXPECT_EQ(order, (std::vector<std::string>{"entry s0", "state s0", "entry m", "state m", "entry e1",
                                               "state e1", "entry complete", "state complete"}));
}

TEST_F(SkeletonEventsTest, EventDataReachesHandlers) {
    state->SetAnimation(0, "section", false);
    std::optional<SkeletonEvent> seen;
    state->onEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) {
        if (e.name == "loopEvent") seen = e;
    });
    state->Update(1);
    ASSERT_TRUE(seen);
    EXPECT_FLOAT_EQ(seen->time, 0.5f);
    EXPECT_EQ(seen->intValue, 7);
    EXPECT_FLOAT_EQ(seen->floatValue, 0.25f);
    EXPECT_EQ(seen->stringValue, "data");
}

TEST_F(SkeletonEventsTest, ApplyAndSettersNeverFire) {
    Skeleton skeleton(data);
    auto entry = state->SetAnimation(0, "walk", false);
    recorder->Take();
    state->Apply(skeleton);
    entry->SetTrackTime(0.9f);
    state->AddAnimation(0, "hop", false, 0);
    state->Apply(skeleton);
    EXPECT_EQ(recorder->Take(), "");
}

}  // namespace
}  // namespace engine
