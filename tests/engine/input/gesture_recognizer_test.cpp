/*
 * Feeds synthetic touches, mouse and wheel input through the frame loop and checks what the tap,
 * pan and pinch recognizers report. Input is queued first and recognized when a frame is stepped,
 * so tests inject, step and then read. Recorder objects subscribe to the recognizers and copy each
 * report as it arrives, because a recognizer's own state moves on afterwards. The main fixture
 * registers all three kinds together, so a gesture meant for one also shows whether the others
 * keep quiet. The host tests instead begin with an empty registry and let a component do the
 * registering.
 */
#include "engine/input/gesture_recognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/input/gesture_host.h"
#include "engine/input/gestures.h"
#include "engine/input/input_fixture.h"

using engine::GestureRecognizer;
using engine::Gestures;
using engine::GestureState;
using engine::Input;
using engine::PanGestureRecognizer;
using engine::ScaleGestureRecognizer;
using engine::TapGestureRecognizer;
using engine::Vector2;

namespace {

// A copy of what the recognizer showed during one callback. The scale is meaningful for pinches
// and stays 1 for other kinds.
struct Report {
    GestureState state;
    int fingerId;
    Vector2 focus;
    Vector2 delta;
    float scale;
};

// Subscribes to a recognizer and keeps every report.
struct Recorder {
    std::vector<Report> reports;

    // The callback keeps a pointer to this recorder, so the recorder must neither move nor die
    // while the recognizer can still report.
    void Attach(GestureRecognizer& g) {
        g.Subscribe([this](GestureRecognizer& r) {
            float scale = 1;
            // Only the pinch recognizer has a multiplier. The neutral 1 lets ProductOfScales work
            // on any list of reports.
            if (auto* s = dynamic_cast<ScaleGestureRecognizer*>(&r)) scale = s->scaleMultiplier();
            reports.push_back({r.state(), r.fingerId(), r.focus(), r.delta(), scale});
        });
    }
    std::vector<GestureState> States() const {
        std::vector<GestureState> out;
        for (auto& r : reports) out.push_back(r.state);
        return out;
    }
    int Count(GestureState s) const {
        int n = 0;
        for (auto& r : reports) n += r.state == s;
        return n;
    }
    // Movement is carried by the Executing reports, so Began and Ended are left out and the sum is
    // the travel of the gesture.
    Vector2 SumOfDeltas() const {
        Vector2 sum;
        for (auto& r : reports)
            if (r.state == GestureState::Executing) sum += r.delta;
        return sum;
    }
    // Steps multiply: the factors of a pinch from span 100 to span 200 come to 2, however many
    // frames it took.
    float ProductOfScales() const {
        float p = 1;
        for (auto& r : reports)
            if (r.state == GestureState::Executing) p *= r.scale;
        return p;
    }
};

using S = GestureState;

class GestureTest : public inputtest::InputTest {
protected:
    // The base fixture has to be set up before anything is registered. The recorders attach here,
    // so they are the first subscribers in each test.
    void SetUp() override {
        InputTest::SetUp();
        Gestures::Add(tap);
        Gestures::Add(pan);
        Gestures::Add(pinch);
        taps.Attach(*tap);
        pans.Attach(*pan);
        pinches.Attach(*pinch);
    }

    std::shared_ptr<TapGestureRecognizer> tap = std::make_shared<TapGestureRecognizer>();
    std::shared_ptr<PanGestureRecognizer> pan = std::make_shared<PanGestureRecognizer>();
    std::shared_ptr<ScaleGestureRecognizer> pinch = std::make_shared<ScaleGestureRecognizer>();
    Recorder taps, pans, pinches;
};

TEST_F(GestureTest, TapGivesTheFingerAndWhereItLifted) {
    Input::SyntheticTouchDown(3, {100, 100});
    Step();
    Input::SyntheticTouchUp(3, {104, 97});
    Step();
    ASSERT_EQ(taps.States(), std::vector<S>{S::Ended});
    EXPECT_EQ(taps.reports[0].fingerId, 3);
    // The focus is the point of lifting, 4 right and 3 down from the start, while startFocus keeps
    // the point of touching.
    EXPECT_EQ(taps.reports[0].focus, Vector2(104, 97));
    EXPECT_EQ(tap->startFocus(), Vector2(100, 100));
    EXPECT_TRUE(pans.reports.empty());
    EXPECT_TRUE(pinches.reports.empty());
    Step();
    // Ended lasts until the next frame; the return to Possible sends no report, as the list above
    // holds Ended alone.
    EXPECT_EQ(tap->state(), S::Possible);
}

TEST_F(GestureTest, MouseClickIsATap) {
    synth.Click({640, 360});
    ASSERT_EQ(taps.States(), std::vector<S>{S::Ended});
    EXPECT_EQ(taps.reports[0].focus, Vector2(640, 360));
}

struct MoveCase {
    const char* name;
    float distance;  // moved right within one frame, then lifted
    bool isTap;
};

class GestureTapOrPanTest : public GestureTest, public ::testing::WithParamInterface<MoveCase> {};

// The limit is inclusive: 20 pixels is still a tap and 21 is a pan. Exactly one of the two
// succeeds; for a pan, the tap reports Failed.
TEST_P(GestureTapOrPanTest, MovementThresholdDecides) {
    synth.Drag({500, 500}, {500 + GetParam().distance, 500}, 1, 2);
    if (GetParam().isTap) {
        EXPECT_EQ(taps.States(), std::vector<S>{S::Ended});
        EXPECT_TRUE(pans.reports.empty());
    } else {
        EXPECT_EQ(taps.States(), std::vector<S>{S::Failed});
        EXPECT_EQ(pans.States(), (std::vector<S>{S::Began, S::Executing, S::Ended}));
        // The pixels spent on reaching the threshold are not lost: the whole distance arrives as
        // deltas.
        EXPECT_EQ(pans.SumOfDeltas(), Vector2(GetParam().distance, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(GestureThresholds, GestureTapOrPanTest,
                         ::testing::Values(MoveCase{"Still", 0, true}, MoveCase{"Small", 15, true},
                                           MoveCase{"AtTheLimit", 20, true}, MoveCase{"Beyond", 21, false},
                                           MoveCase{"Far", 300, false}),
                         [](const ::testing::TestParamInfo<MoveCase>& p) { return std::string(p.param.name); });

TEST_F(GestureTest, LongHoldIsNoTap) {
    // At 60 frames a second 30 frames are too long and 10 are short enough, so the time limit lies
    // between the two.
    synth.Tap({100, 100}, 1, 30);  // half a second
    EXPECT_EQ(taps.States(), std::vector<S>{S::Failed});
    synth.Tap({100, 100}, 1, 10);  // a sixth of a second
    EXPECT_EQ(taps.States(), (std::vector<S>{S::Failed, S::Ended}));
}

TEST_F(GestureTest, TapThresholdsAreSettable) {
    tap->maxMovement = 50;
    // 40 pixels is past the default limit of 20 but inside the new one of 50.
    synth.Drag({100, 100}, {140, 100}, 1);
    EXPECT_EQ(taps.Count(S::Ended), 1);
}

TEST_F(GestureTest, PanReportsPixelDeltasPerUpdate) {
    Input::SyntheticTouchDown(1, {100, 100});
    Step();
    Input::SyntheticTouchMove(1, {110, 100});  // under the threshold: nothing yet
    Step();
    EXPECT_TRUE(pans.reports.empty());
    // Began and the first Executing come in the same frame. Began carries the point of touching,
    // and the delta includes the 10 pixels that had not been reported before.
    Input::SyntheticTouchMove(1, {130, 90});
    Step();
    ASSERT_EQ(pans.States(), (std::vector<S>{S::Began, S::Executing}));
    EXPECT_EQ(pans.reports[0].focus, Vector2(100, 100));
    EXPECT_EQ(pans.reports[1].delta, Vector2(30, -10));  // the whole way from the down point
    EXPECT_EQ(pans.reports[1].focus, Vector2(130, 90));
    Step();  // still finger: no report
    EXPECT_EQ(pans.reports.size(), 2u);
    Input::SyntheticTouchMove(1, {125, 80});
    Step();
    EXPECT_EQ(pans.reports.back().state, S::Executing);
    EXPECT_EQ(pans.reports.back().delta, Vector2(-5, -10));
    EXPECT_EQ(pan->state(), S::Executing);
    // The lift itself moves 2 pixels, which gives a last Executing before Ended. The sums are 30 -
    // 5 + 2 = 27 and -10 - 10 + 0 = -20.
    Input::SyntheticTouchUp(1, {127, 80});
    Step();
    EXPECT_EQ(pans.States(), (std::vector<S>{S::Began, S::Executing, S::Executing, S::Executing, S::Ended}));
    EXPECT_EQ(pans.SumOfDeltas(), Vector2(27, -20));
    EXPECT_TRUE(taps.States() == std::vector<S>{S::Failed});
}

TEST_F(GestureTest, DragSumsToTheTravel) {
    synth.Drag({100, 100}, {400, 250}, 10);
    EXPECT_EQ(pans.reports.front().state, S::Began);
    EXPECT_EQ(pans.reports.back().state, S::Ended);
    const Vector2 sum = pans.SumOfDeltas();
    EXPECT_NEAR(sum.x, 300, 1e-3);
    EXPECT_NEAR(sum.y, 150, 1e-3);
}

TEST_F(GestureTest, CancelEndsAPanWithoutATap) {
    Input::SyntheticTouchDown(1, {100, 100});
    Step();
    Input::SyntheticTouchMove(1, {160, 100});
    Step();
    Input::SyntheticTouchCancel(1);
    // The first frame reports Canceled and the second brings the recognizer back to Possible.
    Step(2);
    EXPECT_EQ(pans.States(), (std::vector<S>{S::Began, S::Executing, S::Canceled}));
    EXPECT_EQ(taps.Count(S::Ended), 0);
    EXPECT_EQ(pan->state(), S::Possible);
}

TEST_F(GestureTest, CanceledStillTouchIsNoTap) {
    Input::SyntheticTouchDown(1, {100, 100});
    Step();
    Input::SyntheticTouchCancel(1);
    Step();
    // A cancelled touch fails the tap even though it was short and never moved. The pan had not
    // begun, so it has nothing to cancel and stays silent.
    EXPECT_EQ(taps.States(), std::vector<S>{S::Failed});
    EXPECT_TRUE(pans.reports.empty());
}

TEST_F(GestureTest, PinchReportsScaleAndCentre) {
    // The span grows from 100 to 200 about a fixed centre: the factors multiply to 2, each is
    // above 1, and the focus never moves.
    synth.Pinch({960, 540}, 100, 200, 4, 0, 1);
    ASSERT_GE(pinches.reports.size(), 3u);
    EXPECT_EQ(pinches.reports.front().state, S::Began);
    EXPECT_EQ(pinches.reports.back().state, S::Ended);
    EXPECT_NEAR(pinches.ProductOfScales(), 2.0f, 1e-4);
    for (auto& r : pinches.reports) {
        EXPECT_EQ(r.focus, Vector2(960, 540));
        EXPECT_EQ(r.delta, Vector2(0, 0));
        if (r.state == S::Executing) {
            EXPECT_GT(r.scale, 1);
        }
    }
    EXPECT_EQ(taps.Count(S::Ended), 0);
    // With two fingers down no pan may start, although both fingers travel.
    EXPECT_TRUE(pans.reports.empty());
}

TEST_F(GestureTest, PinchClosingShrinksAndMovingCentreIsADelta) {
    Input::SyntheticTouchDown(0, {100, 100});
    Input::SyntheticTouchDown(1, {300, 100});
    Step();
    // The fingers are now at 150 and 300: the span falls from 200 to 150, and the centre moves
    // from 200 to 225, giving the delta 25.
    Input::SyntheticTouchMove(0, {150, 100});
    Step();
    ASSERT_EQ(pinches.States(), (std::vector<S>{S::Began, S::Executing}));
    EXPECT_FLOAT_EQ(pinches.reports[1].scale, 150.0f / 200.0f);
    EXPECT_EQ(pinches.reports[1].delta, Vector2(25, 0));
    EXPECT_EQ(pinch->span(), 150);
    // Both fingers move in one frame, so this is one report: the span returns to 200 and the
    // centre goes from (225,100) to (270,120).
    Input::SyntheticTouchMove(0, {170, 120});
    Input::SyntheticTouchMove(1, {370, 120});
    Step();
    EXPECT_FLOAT_EQ(pinches.reports.back().scale, 200.0f / 150.0f);
    EXPECT_EQ(pinches.reports.back().delta, Vector2(45, 20));
    EXPECT_EQ(pinches.reports.back().focus, Vector2(270, 120));
    // Losing one finger to a cancel cancels the whole pinch, unlike a lift, which ends it.
    Input::SyntheticTouchCancel(1);
    Step();
    EXPECT_EQ(pinches.reports.back().state, S::Canceled);
}

TEST_F(GestureTest, SmallSpanChangeIsNoPinch) {
    // A change of 8 pixels in the span is treated as jitter, much as small movements are for a
    // pan.
    synth.Pinch({500, 500}, 200, 208, 4);
    EXPECT_TRUE(pinches.reports.empty());
}

TEST_F(GestureTest, SecondFingerEndsThePanAndPinches) {
    Input::SyntheticTouchDown(0, {100, 100});
    Step();
    Input::SyntheticTouchMove(0, {150, 100});
    Step();
    // The pan ends normally, not as cancelled, when the second finger lands. The pinch takes its
    // starting span from here: 400 - 150 = 250.
    Input::SyntheticTouchDown(1, {400, 100});
    Step();
    EXPECT_EQ(pans.States(), (std::vector<S>{S::Began, S::Executing, S::Ended}));
    Input::SyntheticTouchMove(1, {450, 100});
    Step();
    EXPECT_EQ(pinches.States(), (std::vector<S>{S::Began, S::Executing}));
    EXPECT_FLOAT_EQ(pinches.reports[1].scale, 300.0f / 250.0f);
    // Lifting one finger ends the pinch; the other may pan again from where it is.
    Input::SyntheticTouchUp(1, {450, 100});
    Step();
    EXPECT_EQ(pinches.reports.back().state, S::Ended);
    Step();
    // The delta (0,60) shows that the new pan measures from (150,100), where the finger rested
    // during the pinch, and not from its first point of contact.
    Input::SyntheticTouchMove(0, {150, 160});
    Step();
    EXPECT_EQ(pans.reports.back().state, S::Executing);
    EXPECT_EQ(pans.reports.back().delta, Vector2(0, 60));
    EXPECT_EQ(taps.Count(S::Ended), 0);
}

TEST_F(GestureTest, RecognizersOfTheSameKindCoexist) {
    auto tap2 = std::make_shared<TapGestureRecognizer>();
    Recorder second;
    second.Attach(*tap2);
    Gestures::Add(tap2);
    Gestures::Add(tap2);  // once only
    // The three of the fixture plus tap2, whose second Add changed nothing; a double entry would
    // have reported its tap twice.
    EXPECT_EQ(Gestures::count(), 4);
    synth.Tap({10, 10});
    EXPECT_EQ(taps.Count(S::Ended), 1);
    EXPECT_EQ(second.Count(S::Ended), 1);
}

TEST_F(GestureTest, UnsubscribedCallbackIsNotCalled) {
    int calls = 0;
    const int token = tap->Subscribe([&](GestureRecognizer&) { ++calls; });
    // Subscription tokens are not 0, so a caller can use 0 for "not subscribed".
    EXPECT_NE(token, 0);
    synth.Tap({10, 10});
    EXPECT_EQ(calls, 1);
    tap->Unsubscribe(token);
    synth.Tap({10, 10});
    EXPECT_EQ(calls, 1);
    // The fixture's recorder on the same recognizer heard both taps: removing one subscriber
    // leaves the others.
    EXPECT_EQ(taps.Count(S::Ended), 2);
}

TEST_F(GestureTest, CallbackOfADestroyedOwnerIsDropped) {
    auto* go = engine::GameObject::Create("listener");
    int calls = 0;
    // The second argument ties the subscription to an object. The callback goes when the object
    // does, without an Unsubscribe.
    tap->Subscribe([&](GestureRecognizer&) { ++calls; }, go);
    EXPECT_EQ(tap->subscriberCount(), 2);
    synth.Tap({10, 10});
    EXPECT_EQ(calls, 1);
    engine::Object::DestroyImmediate(go);
    // The subscription is already dropped here, before any further input; the one left is the
    // fixture's recorder.
    EXPECT_EQ(tap->subscriberCount(), 1);
    synth.Tap({10, 10});
    EXPECT_EQ(calls, 1);
}

TEST_F(GestureTest, CallbackMayUnregisterItsRecognizer) {
    // The remover runs first: the subscriber after it never hears of a state that no longer holds.
    auto own = std::make_shared<PanGestureRecognizer>();
    Gestures::Add(own);
    int calls = 0;
    own->Subscribe([&](GestureRecognizer& g) {
        ++calls;
        // Removal happens in the middle of the recognizer's own report. The local shared pointer
        // keeps it alive, and it is reset to Possible without a further report, so calls stays at
        // 1.
        if (g.state() == S::Began) Gestures::Remove(own);
    });
    Recorder after;
    after.Attach(*own);
    synth.Drag({0, 0}, {100, 0}, 5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(after.reports.empty());
    EXPECT_FALSE(Gestures::Contains(own.get()));
    EXPECT_EQ(own->state(), S::Possible);
    EXPECT_EQ(pans.Count(S::Ended), 1);  // the other pan recognizer is untouched
}

TEST_F(GestureTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    auto fresh = std::make_shared<TapGestureRecognizer>();
    Gestures::Add(fresh);
    int after = 0;
    // Subscribed before the counting callback, so that one only runs if the exception is caught
    // for this callback alone.
    fresh->Subscribe([](GestureRecognizer&) { throw std::runtime_error("boom"); });
    fresh->Subscribe([&](GestureRecognizer&) { ++after; });
    synth.Tap({10, 10});
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(LogContains("[error] Exception in gesture callback: boom"));
}

TEST_F(GestureTest, DisabledRecognizerIgnoresTouches) {
    tap->SetEnabled(false);
    synth.Tap({10, 10});
    EXPECT_TRUE(taps.reports.empty());
    // The tap made while disabled is not made up for: only the next one counts.
    tap->SetEnabled(true);
    synth.Tap({10, 10});
    EXPECT_EQ(taps.Count(S::Ended), 1);
}

TEST_F(GestureTest, ResetAllForgetsRegistrations) {
    engine::ProcessState::ResetAll();
    // Only the registry is emptied; the fixture still owns its recognizers.
    EXPECT_EQ(Gestures::count(), 0);
}

// Not built on GestureTest, so no recognizers are registered beforehand and the counts below are
// exact.
class GestureHostTest : public inputtest::InputTest {};

TEST_F(GestureHostTest, RecognizersRunWhileTheHostIsEnabled) {
    auto* go = engine::GameObject::Create("fingers");
    auto* host = go->AddComponent<engine::GestureHost>();
    auto pan = std::make_shared<PanGestureRecognizer>();
    Recorder pans;
    pans.Attach(*pan);
    host->AddGesture(pan);
    EXPECT_TRUE(Gestures::Contains(pan.get()));

    // Disabled in the middle of a pan: dropped without a report, and nothing while disabled.
    Input::SyntheticTouchDown(1, {0, 0});
    Step();
    Input::SyntheticTouchMove(1, {50, 0});
    Step();
    ASSERT_EQ(pans.States(), (std::vector<S>{S::Began, S::Executing}));
    // Disabling the host unregisters its recognizers and resets them. The running pan gets neither
    // Ended nor Canceled, so a subscriber must not count on a closing report.
    host->SetEnabled(false);
    EXPECT_FALSE(Gestures::Contains(pan.get()));
    EXPECT_EQ(pan->state(), S::Possible);
    Input::SyntheticTouchMove(1, {100, 0});
    Input::SyntheticTouchUp(1, {100, 0});
    Step(3);
    // Still the two reports from before, although the finger moved and lifted meanwhile.
    EXPECT_EQ(pans.reports.size(), 2u);

    host->SetEnabled(true);
    // The host still knew the recognizer and registered it again when enabled, so a second pan
    // begins.
    synth.Drag({0, 0}, {0, 80}, 2);
    EXPECT_EQ(pans.reports.back().state, S::Ended);
    EXPECT_EQ(pans.Count(S::Began), 2);

    host->RemoveGesture(pan);
    EXPECT_FALSE(Gestures::Contains(pan.get()));
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(Gestures::count(), 0);
}

TEST_F(GestureHostTest, DestroyedHostUnregistersItsRecognizers) {
    auto* go = engine::GameObject::Create("fingers");
    auto* host = go->AddComponent<engine::GestureHost>();
    host->AddGesture(std::make_shared<TapGestureRecognizer>());
    host->AddGesture(std::make_shared<ScaleGestureRecognizer>());
    EXPECT_EQ(Gestures::count(), 2);
    // Deferred, so the recognizers leave the registry during the Step below; the test never
    // removes them itself.
    engine::Object::Destroy(go);
    Step();
    EXPECT_EQ(Gestures::count(), 0);
}

}  // namespace

namespace {

// The desktop pinch: each frame with wheel notches is one scale step about the pointer.
TEST_F(GestureTest, WheelNotchesPinchAboutThePointer) {
    Input::SyntheticMouseMove({300, 200});
    // Two notches in one frame make one report with 1.1 * 1.1 = 1.21.
    Input::SyntheticMouseWheel({0, 2});
    synth.Frames(1);
    Input::SyntheticMouseWheel({0, -1});
    // The first of these frames applies the notch back, 1 / 1.1; the second has no wheel input,
    // and that ends the pinch.
    synth.Frames(2);
    EXPECT_EQ(pinches.States(), (std::vector<S>{S::Began, S::Executing, S::Executing, S::Ended}));
    EXPECT_NEAR(pinches.reports[1].scale, 1.21f, 1e-4);
    EXPECT_NEAR(pinches.reports[2].scale, 1 / 1.1f, 1e-4);
    EXPECT_EQ(pinches.reports[1].focus, Vector2(300, 200));
    EXPECT_TRUE(pans.reports.empty());
    EXPECT_TRUE(taps.reports.empty());
}

TEST_F(GestureTest, CtrlDragZoomsInsteadOfPanning) {
    // Ctrl goes down a frame before the button, so the drag starts out as a zoom.
    Input::SyntheticKey(engine::KeyCode::LeftControl, true);
    synth.Frames(1);
    Input::SyntheticMouseMove({500, 300});
    Input::SyntheticMouseButton(0, true);
    synth.Frames(1);
    for (int i = 1; i <= 4; ++i) {
        // 20 pixels a frame, 80 in all: far past the pan threshold, so the pan stays silent
        // because of the key and not for lack of movement.
        Input::SyntheticMouseMove({500, 300 + 20.0f * static_cast<float>(i)});
        synth.Frames(1);
    }
    Input::SyntheticMouseButton(0, false);
    synth.Frames(2);
    EXPECT_EQ(pans.Count(S::Began), 0);
    EXPECT_EQ(pinches.Count(S::Began), 1);
    // 80 pixels up at 40 a notch: two notches in.
    EXPECT_NEAR(pinches.ProductOfScales(), 1.21f, 1e-3);
    EXPECT_EQ(pinches.Count(S::Ended), 1);
}

}  // namespace
