/*
 * Queues synthetic touch, mouse, key and text events, runs frames with Step and checks what the
 * polling calls of Input report in each frame. Queued events change nothing until a frame begins,
 * so the tests queue first, step, then read. A press and its release are never shown in the same
 * frame: the release is held back to the next one, and many expectations follow from that. The
 * phase and key edge tests are tables with one expected result per frame, while the others script
 * their frames by hand. Touches and the mouse also drive each other, so a test of one often checks
 * the other.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/process_state.h"
#include "engine/input/input_fixture.h"

using engine::Input;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// The three empty fixtures add no state. They give the touch, key and mouse tests separate suite
// names, which a test filter can select.
class TouchTest : public inputtest::InputTest {};
class InputKeysTest : public inputtest::InputTest {};
class InputMouseTest : public inputtest::InputTest {};

// Looks a touch up by finger id, where Input::GetTouch takes an index that can shift when another
// finger leaves. The result points into the list of the current frame, so look it up again after
// each Step. Returns null when the finger is absent.
const Touch* FindTouch(int fingerId) {
    for (auto& t : Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// ---- phase sequences of one finger (id 7), as a table of frames ----

struct Ev {
    // A cancel uses no coordinates, so x and y stay zero and the touch is expected to end at its
    // last known position.
    char kind;  // d(own), m(ove), u(p), c(ancel)
    float x = 0, y = 0;
};

// The delta is measured from the position in the previous frame, not from the previous event.
struct Expect {
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

// The name becomes part of the generated test name, so it must be unique and hold only letters,
// digits or underscores.
struct PhaseCase {
    const char* name;
    // An empty inner list is a frame in which nothing was reported, which is how a held finger or
    // a delayed release gets its turn.
    std::vector<std::vector<Ev>> frames;              // events reported before each frame
    // Must have as many entries as frames, with nullopt where no touch may exist.
    std::vector<std::optional<Expect>> expected;      // finger 7 in that frame, or absent
};

class TouchPhaseTest : public inputtest::InputTest, public ::testing::WithParamInterface<PhaseCase> {};

// Not 0, since that is the id the mouse's touch reports.
constexpr int kFinger = 7;

TEST_P(TouchPhaseTest, FrameByFrame) {
    const PhaseCase& c = GetParam();
    // The loop indexes both vectors with the same counter, so a table row of uneven lengths has to
    // stop here.
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
        // All events of a row are queued before the single Step, so their order in the row is
        // their arrival order within that frame.
        for (const Ev& e : c.frames[f]) {
            const Vector2 p(e.x, e.y);
            switch (e.kind) {
            case 'd': Input::SyntheticTouchDown(kFinger, p); break;
            case 'm': Input::SyntheticTouchMove(kFinger, p); break;
            case 'u': Input::SyntheticTouchUp(kFinger, p); break;
            case 'c': Input::SyntheticTouchCancel(kFinger); break;
            }
        }
        Step();
        // Adds the frame number to failure messages for the rest of this pass, since one test
        // covers several frames.
        SCOPED_TRACE("frame " + std::to_string(f));
        const Touch* t = FindTouch(kFinger);
        // Absence is checked twice: finger 7 is not found, and no touch under another id appears
        // in its place. The continue keeps the null pointer from being read below.
        if (!c.expected[f]) {
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(Input::touchCount(), 0);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(t->phase, c.expected[f]->phase);
        EXPECT_EQ(t->position, c.expected[f]->position);
        EXPECT_EQ(t->rawPosition, c.expected[f]->position);
        EXPECT_EQ(t->deltaPosition, c.expected[f]->delta);
    }
}

// Expected of a held touch and also of one that has just begun, even if it moved within its first
// frame.
const Vector2 kZero{0, 0};

// Moves within a frame merge: from (10,10) through (12,20) to (15,30) gives one Moved with delta
// (5,20), and going away and back nets to Stationary. Begin and end each need a frame of their
// own, so later events of the finger wait. Two taps queued together therefore read Began at (1,1),
// Ended, Began at (2,2), Ended, and the touch is gone in the fifth frame. Moves, lifts and cancels
// of a finger that is not down are dropped.
INSTANTIATE_TEST_SUITE_P(
    TouchPhases, TouchPhaseTest,
    ::testing::Values(
        PhaseCase{"DownIsBegan", {{{'d', 10, 10}}}, {Expect{TouchPhase::Began, {10, 10}, kZero}}},
        PhaseCase{"HeldIsStationary",
                  {{{'d', 10, 10}}, {}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Stationary, {10, 10}, kZero},
                   Expect{TouchPhase::Stationary, {10, 10}, kZero}}},
        PhaseCase{"MoveIsMovedWithDelta",
                  {{{'d', 10, 10}}, {{'m', 12, 20}, {'m', 15, 30}}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Moved, {15, 30}, {5, 20}},
                   Expect{TouchPhase::Stationary, {15, 30}, kZero}}},
        PhaseCase{"DownAndMoveInOneFrameIsBegan",
                  {{{'d', 10, 10}, {'m', 20, 20}}, {}},
                  {Expect{TouchPhase::Began, {20, 20}, kZero}, Expect{TouchPhase::Stationary, {20, 20}, kZero}}},
        PhaseCase{"MovedAndBackIsStationary",
                  {{{'d', 10, 10}}, {{'m', 20, 20}, {'m', 10, 10}}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Stationary, {10, 10}, kZero}}},
        PhaseCase{"UpIsEndedOnceThenGone",
                  {{{'d', 10, 10}}, {{'u', 12, 10}}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Ended, {12, 10}, {2, 0}},
                   std::nullopt}},
        PhaseCase{"CancelIsCanceledOnceThenGone",
                  {{{'d', 10, 10}}, {{'m', 11, 10}, {'c'}}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Canceled, {11, 10}, {1, 0}},
                   std::nullopt}},
        PhaseCase{"DownAndUpInOneFrameEndsNextFrame",
                  {{{'d', 10, 10}, {'u', 10, 10}}, {}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Ended, {10, 10}, kZero},
                   std::nullopt}},
        PhaseCase{"DownAndCancelInOneFrameCancelsNextFrame",
                  {{{'d', 10, 10}, {'c'}}, {}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Canceled, {10, 10}, kZero},
                   std::nullopt}},
        PhaseCase{"UpAndDownAgainInOneFrameBeginsAfterTheEnd",
                  {{{'d', 10, 10}}, {{'u', 10, 10}, {'d', 50, 50}}, {}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Ended, {10, 10}, kZero},
                   Expect{TouchPhase::Began, {50, 50}, kZero}, Expect{TouchPhase::Stationary, {50, 50}, kZero}}},
        PhaseCase{"TwoTapsInOneFrameTakeFourFrames",
                  {{{'d', 1, 1}, {'u', 1, 1}, {'d', 2, 2}, {'u', 2, 2}}, {}, {}, {}, {}},
                  {Expect{TouchPhase::Began, {1, 1}, kZero}, Expect{TouchPhase::Ended, {1, 1}, kZero},
                   Expect{TouchPhase::Began, {2, 2}, kZero}, Expect{TouchPhase::Ended, {2, 2}, kZero},
                   std::nullopt}},
        PhaseCase{"MoveAfterUpIsDropped",
                  {{{'d', 10, 10}}, {{'u', 10, 10}, {'m', 99, 99}}, {}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Ended, {10, 10}, kZero},
                   std::nullopt}},
        PhaseCase{"UnknownFingerIsIgnored", {{{'m', 5, 5}, {'u', 5, 5}, {'c'}}, {}}, {std::nullopt, std::nullopt}},
        PhaseCase{"SecondDownOfAHeldFingerIsAMove",
                  {{{'d', 10, 10}}, {{'d', 20, 10}}},
                  {Expect{TouchPhase::Began, {10, 10}, kZero}, Expect{TouchPhase::Moved, {20, 10}, {10, 0}}}}),
    [](const ::testing::TestParamInfo<PhaseCase>& p) { return std::string(p.param.name); });

// ---- touch timing and taps ----

TEST_F(TouchTest, DeltaTimeIsTheTimeSinceTheTouchLastChanged) {
    Input::SyntheticTouchDown(1, {0, 0});
    Step();
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0);
    // Three quiet frames add up in deltaTime, because a Stationary frame does not restart the
    // count.
    Step(3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 3 * kFrame, 1e-5);
    Input::SyntheticTouchMove(1, {5, 0});
    Step();
    // The move arrives in the fourth frame after the touch began, so the time covers the 3 quiet
    // frames plus this one.
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 4 * kFrame, 1e-5);
    Input::SyntheticTouchMove(1, {9, 0});
    // The touch moved in the frame before, so the count restarted there and only this longer frame
    // of 0.05 seconds is measured.
    Step(1, 0.05f);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.05f, 1e-5);
    Input::SyntheticTouchUp(1, {9, 0});
    // The first of the two frames reports Ended, the second removes the touch.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, QuickTapsAtOnePlaceCountUp) {
    // Tap runs frames itself through the fixture's callback and returns while the touch can still
    // be read, so no Step comes before the check.
    synth.Tap({100, 100}, 1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    synth.Tap({110, 95}, 2);  // another finger id, close by and soon: still a double tap
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    // The count goes on past a double tap, and changing the finger id back does not break the
    // series.
    synth.Tap({110, 95}, 1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 3);
    synth.Tap({400, 100}, 1);  // elsewhere
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    // The next tap is at the same place as the last one, so only the elapsed time can bring the
    // count back to 1.
    Step(30);  // half a second later
    synth.Tap({400, 100}, 1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(TouchTest, CanceledTouchDoesNotCountTowardsATap) {
    Input::SyntheticTouchDown(1, {100, 100});
    Step();
    Input::SyntheticTouchCancel(1);
    Step();
    // Same place and soon after, so the count would be 2 if the canceled touch had been taken for
    // a tap.
    synth.Tap({100, 100}, 1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(TouchTest, TwoFingersKeepTheirIdsInArrivalOrder) {
    Input::SyntheticTouchDown(4, {10, 10});
    Step();
    Input::SyntheticTouchDown(2, {50, 50});
    // Queued behind finger 2's down, yet finger 4 stays at index 0: the order is set by when a
    // touch began, not by its id or its latest event.
    Input::SyntheticTouchMove(4, {20, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::SyntheticTouchUp(4, {20, 10});
    Step();
    // An ended touch keeps its slot for the frame that reports it.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // Now the slot is freed and finger 2 moves from index 1 to 0. Code that follows a finger
    // across frames has to go by fingerId.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(TouchTest, OneFingersEventsDoNotHoldBackAnother) {
    // Finger 1 goes down and up in one frame (its lift waits a frame); finger 2's events behind it
    // in the queue still apply at once.
    Input::SyntheticTouchDown(1, {10, 10});
    Input::SyntheticTouchUp(1, {10, 10});
    Input::SyntheticTouchDown(2, {50, 50});
    Step();
    ASSERT_NE(FindTouch(2), nullptr);
    EXPECT_EQ(FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(FindTouch(2)->phase, TouchPhase::Began);
    // No new event is queued; the lift of finger 1 held back from the first frame is applied here.
    Step();
    EXPECT_EQ(FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(FindTouch(2)->phase, TouchPhase::Stationary);
}

TEST_F(TouchTest, WithoutMultiTouchOnlyTheFirstFingerIsReported) {
    Input::SetMultiTouchEnabled(false);
    Input::SyntheticTouchDown(1, {10, 10});
    Input::SyntheticTouchDown(2, {50, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Lifting the reported finger does not promote the one that was ignored, even though that one
    // is still down and moving.
    Input::SyntheticTouchUp(1, {10, 10});
    Input::SyntheticTouchMove(2, {60, 50});
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);  // finger 2 stays ignored until it lifts
    Input::SyntheticTouchUp(2, {60, 50});
    // Finger 3 can begin in the very frame in which finger 2 lifts, because finger 2 was never
    // reported and has no Ended frame to wait for.
    Input::SyntheticTouchDown(3, {5, 5});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

TEST_F(TouchTest, GetTouchOutOfRangeGivesADefaultTouch) {
    Input::SyntheticTouchDown(3, {10, 10});
    Step();
    // One touch exists, so 1 is the first index past the end. Its id 3 and position (10,10) differ
    // from the defaults, so returning it by mistake would show.
    for (int index : {-1, 1, 100}) {
        Touch t = Input::GetTouch(index);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.position, Vector2(0, 0));
    }
}

TEST_F(TouchTest, EventsWaitForTheNextFrame) {
    Input::SyntheticTouchDown(1, {10, 10});
    EXPECT_EQ(Input::touchCount(), 0);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(TouchTest, SecondBeginFrameInOneFrameChangesNothing) {
    // Makes BeginFrame run a second time within the same loop frame. If that call advanced the
    // state, Began would already be Stationary and the key's down edge would be gone.
    engine::FrameLoop::AddSystem(engine::FramePhase::Input, [] { Input::BeginFrame(); });
    Input::SyntheticTouchDown(1, {10, 10});
    Input::SyntheticKey(KeyCode::A, true);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(TouchTest, BeginFrameOutsideTheLoopIsAFrameOfItsOwn) {
    Input::SyntheticTouchDown(1, {10, 10});
    // Called directly, without Step. Outside the loop each call counts as a new frame, so the
    // second one turns Began into Stationary.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(TouchTest, ResetForgetsTouchesKeysQueueAndSettings) {
    Input::SyntheticTouchDown(1, {10, 10});
    Input::SyntheticKey(KeyCode::Space, true);
    Step();
    Input::SetMultiTouchEnabled(false);
    Input::SetSimulateMouseWithTouches(false);
    Input::SyntheticTouchDown(2, {20, 20});  // still queued at the reset
    engine::ProcessState::ResetAll();
    // Makes sure the Step below runs BeginFrame after the reset. Otherwise the empty results could
    // simply mean that no input was processed.
    engine::FrameLoop::AddSystem(engine::FramePhase::Input, [] { Input::BeginFrame(); });
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_TRUE(Input::simulateMouseWithTouches());
    // A frame is needed to show that the queue was emptied too: a surviving down of finger 2 would
    // appear as a touch now.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // The reset forgets the held key without counting as a release, so no up edge follows.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// ---- the mouse ----

TEST_F(InputMouseTest, ButtonZeroHeldIsTouchZero) {
    Input::SyntheticMouseMove({30, 40});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));

    // The button event carries no position; the touch begins where the last mouse move left the
    // pointer.
    Input::SyntheticMouseButton(0, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));

    Input::SyntheticMouseMove({50, 40});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // The release has no position either, so the touch ends at (50,40), the last place the mouse
    // was.
    Input::SyntheticMouseButton(0, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 40));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMouseTest, OtherButtonsMakeNoTouch) {
    Input::SyntheticMouseButton(1, true);
    // The press is dropped, and the queries for 7 and -1 further down read as not held instead of
    // failing.
    Input::SyntheticMouseButton(7, true);  // no such button
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputMouseTest, ClickWithinOneFrameIsDownThenUp) {
    Input::SyntheticMouseButton(0, true);
    Input::SyntheticMouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The queued release is applied now, a frame late, so a caller that polls once per frame sees
    // both edges of a fast click.
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMouseTest, MouseMovesBehindAWaitingReleaseKeepTheirOrder) {
    Input::SyntheticMouseMove({10, 10});
    Input::SyntheticMouseButton(0, true);
    Input::SyntheticMouseButton(0, false);
    Input::SyntheticMouseMove({90, 90});
    // Only the first move and the press apply. The release waits for the next frame and the move
    // to (90,90) stays behind it. Were that move to overtake the release, the touch would end at
    // (90,90) instead of (10,10).
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));
    EXPECT_EQ(Input::mousePosition(), Vector2(90, 90));
}

TEST_F(InputMouseTest, PressWhileARealTouchExistsMakesNoTouch) {
    Input::SyntheticTouchDown(5, {10, 10});
    Step();
    Input::SyntheticMouseButton(0, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    Input::SyntheticTouchUp(5, {10, 10});
    // Finger 5 ends in the first frame and is gone in the second. The button is still held by
    // then, but a mouse touch starts only from a press, not from a button that is already down.
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);  // the held button does not become a touch later
}

TEST_F(InputMouseTest, RealFingerEndsTheMouseTouchAndBeginsAfterIt) {
    Input::SyntheticMouseMove({30, 30});
    Input::SyntheticMouseButton(0, true);
    Step();
    Input::SyntheticTouchDown(0, {200, 200});  // the platform's first finger, id 0 like the mouse
    // Both touches would carry id 0, so they must not overlap. This frame shows only the mouse's
    // touch being canceled, while the finger's down waits for the next one.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 30));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 200));
    EXPECT_TRUE(Input::GetMouseButton(0));  // the real button is still held
}

TEST_F(InputMouseTest, FingerDuringAMousePressOfTheSameFrameWaitsForTheCancel) {
    Input::SyntheticMouseButton(0, true);
    Input::SyntheticTouchDown(3, {200, 200});
    // Records id and phase of every touch per frame, so that an extra touch or a wrong order fails
    // the comparison as well.
    std::vector<std::vector<std::pair<int, TouchPhase>>> seen;
    for (int f = 0; f < 4; ++f) {
        Step();
        std::set<int> ids;
        std::vector<std::pair<int, TouchPhase>> frame;
        for (auto& t : Input::touches()) {
            // insert reports false in second when the id is already in the set, which catches two
            // touches sharing an id in one frame.
            EXPECT_TRUE(ids.insert(t.fingerId).second) << "two touches share id " << t.fingerId;
            frame.emplace_back(t.fingerId, t.phase);
        }
        seen.push_back(frame);
    }
    using P = std::vector<std::pair<int, TouchPhase>>;
    // The press came first in the queue, so the mouse's touch gets its Began frame, then its
    // Canceled frame, and finger 3 begins two frames after it was reported. The button is never
    // released, yet no mouse touch returns.
    EXPECT_EQ(seen[0], (P{{0, TouchPhase::Began}}));
    EXPECT_EQ(seen[1], (P{{0, TouchPhase::Canceled}}));
    EXPECT_EQ(seen[2], (P{{3, TouchPhase::Began}}));
    EXPECT_EQ(seen[3], (P{{3, TouchPhase::Stationary}}));
}

TEST_F(InputMouseTest, FirstFingerDrivesTheMouse) {
    Input::SyntheticTouchDown(4, {100, 100});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 100));
    EXPECT_EQ(Input::touchCount(), 1);  // no extra mouse touch

    Input::SyntheticTouchDown(6, {300, 300});  // a second finger does not take over
    Input::SyntheticTouchMove(4, {120, 100});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(120, 100));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // The lift brings a new position, and the mouse follows it to (130,100) in the same frame in
    // which button 0 goes up.
    Input::SyntheticTouchUp(4, {130, 100});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(130, 100));
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));  // finger 6 is still down, but arrived second
    EXPECT_EQ(Input::mousePosition(), Vector2(130, 100));
}

// With the setting off, a finger neither presses button 0 nor moves the pointer, which stays where
// the real mouse event put it.
TEST_F(InputMouseTest, TouchesLeaveTheMouseAloneWhenSimulationIsOff) {
    Input::SetSimulateMouseWithTouches(false);
    Input::SyntheticMouseMove({5, 5});
    Input::SyntheticTouchDown(4, {100, 100});
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 5));
}

// ---- keys and text ----

struct KeyFrame {
    // Each pair is a key and whether it goes down (true) or up (false), queued in this order
    // before the frame.
    std::vector<std::pair<KeyCode, bool>> events;
    // Expected from GetKey, GetKeyDown and GetKeyUp in that order. Down and up are true only in
    // the frame of the change.
    bool held, down, up;
};

struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;  // for KeyCode::A
};

class InputKeyEdgeTest : public inputtest::InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeyEdgeTest, FrameByFrame) {
    const auto& frames = GetParam().frames;
    for (size_t f = 0; f < frames.size(); ++f) {
        // Goes through the same queue as touches, so a release behind a press of the same frame is
        // held back.
        for (auto& [key, down] : frames[f].events) Input::SyntheticKey(key, down);
        Step();
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(Input::GetKey(KeyCode::A), frames[f].held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::A), frames[f].down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::A), frames[f].up);
    }
}

constexpr auto A = KeyCode::A;

// A press and release queued together read as held and down in the first frame, up in the second
// and nothing in the third. A repeated press of a held key gives no second down edge, and
// releasing a key that was not held gives no up edge.
INSTANTIATE_TEST_SUITE_P(
    InputKeyEdges, InputKeyEdgeTest,
    ::testing::Values(
        KeyCase{"PressHoldRelease",
                {{{{A, true}}, true, true, false}, {{}, true, false, false}, {{{A, false}}, false, false, true},
                 {{}, false, false, false}}},
        KeyCase{"PressAndReleaseInOneFrame",
                {{{{A, true}, {A, false}}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        KeyCase{"AutoRepeatIsNoNewPress",
                {{{{A, true}}, true, true, false}, {{{A, true}, {A, true}}, true, false, false}}},
        KeyCase{"ReleaseOfAnUnpressedKeyIsIgnored", {{{{A, false}}, false, false, false}}},
        KeyCase{"OtherKeysDoNotTouchA",
                {{{{KeyCode::B, true}, {KeyCode::None, true}}, false, false, false}}}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST_F(InputKeysTest, AnyKeyDownOnlyInThePressFrame) {
    Input::SyntheticKey(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_FALSE(Input::anyKeyDown());
    // Escape is still held here, so it is the new mouse press that makes anyKeyDown true again.
    Input::SyntheticMouseButton(0, true);
    Step();
    EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(InputKeysTest, MouseKeyCodesAreTheMouseButtons) {
    // A mouse button sent as a key code takes full effect: the button query sees it and it makes a
    // touch, just as SyntheticMouseButton does.
    Input::SyntheticKey(KeyCode::Mouse0, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    Input::SyntheticKey(KeyCode::Mouse0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputKeysTest, TextCollectsTheFramesTyping) {
    Input::SyntheticText("ab");
    // A two-byte UTF-8 character and an ASCII one. Text is appended to the frame's earlier text as
    // bytes, in order.
    Input::SyntheticText("\xC3\xA9!");
    Step();
    EXPECT_EQ(Input::inputString(), "ab\xC3\xA9!");
    // Typed text lasts for one frame and is not carried over.
    Step();
    EXPECT_EQ(Input::inputString(), "");
    // Type runs its own frame, so the whole word can be read as soon as it returns.
    synth.Type("close");
    EXPECT_EQ(Input::inputString(), "close");
}

}  // namespace
