#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class Object;

// Possible: watching the touches, nothing recognized yet (the resting state).
// Began: a pan or pinch was recognized; Executing follows in the same update.
// Executing: a pan or pinch moved (deltas / scale of this update).
// Ended: a tap was recognized, or a pan / pinch finished with its finger(s) lifting.
// Canceled: a pan / pinch finished because the platform canceled its touch (no tap follows).
// Failed: a tap candidate was given up (held too long, moved too far, a second finger, canceled).
// Ended, Canceled and Failed are reported once; the next update starts again from Possible.
enum class GestureState { Possible, Began, Executing, Ended, Canceled, Failed };
const char* GestureStateName(GestureState state);

// A recognizer turns the frame's touches into a gesture and tells its subscribers of every state it
// reports (Began, each Executing update, and the final state). Recognizers are fed once per frame,
// from Input::BeginFrame, while they are registered with Gestures (directly, or through an enabled
// GestureHost); several coexist and each sees every touch. Positions are screen pixels (origin
// bottom-left, y up). Main thread only.
//
// Callbacks run in the input phase of the frame. A callback may subscribe, unsubscribe, reset or
// unregister any recognizer, this one included; one that throws is logged and the others still run.
class GestureRecognizer {
public:
    using Callback = std::function<void(GestureRecognizer& gesture)>;

    GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual ~GestureRecognizer() = default;

    GestureState state() const { return state_; }
    // The finger of a tap or pan, the first finger of a pinch; -1 when none.
    int fingerId() const { return fingerId_; }
    // Tap: where the finger lifted; pan: the finger; pinch: the midpoint of the two fingers.
    Vector2 focus() const { return focus_; }
    // Where the gesture started: the finger's down point (tap, pan), the midpoint when a pinch began.
    Vector2 startFocus() const { return startFocus_; }
    // Movement of focus in this update, in pixels (0 outside Executing).
    float deltaX() const { return delta_.x; }
    float deltaY() const { return delta_.y; }
    Vector2 delta() const { return delta_; }

    // Returns a token for Unsubscribe (never 0). With an owner, the callback is dropped once the
    // owner is destroyed (a component subscribing itself need not unsubscribe in OnDestroy).
    int Subscribe(Callback callback);
    int Subscribe(Callback callback, const Object* owner);
    void Unsubscribe(int token);
    int subscriberCount() const;

    // A disabled recognizer ignores touches; disabling resets it.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Back to Possible, forgetting the touches it follows, without telling the subscribers.
    void Reset();

    // Fed by Gestures once per frame with the frame's touches and the real time.
    void Update(const std::vector<Touch>& touches, double now);

protected:
    // One frame of recognition; called with the state already back at Possible after a final state.
    virtual void Process(const std::vector<Touch>& touches, double now) = 0;
    // Forget what the subclass tracks.
    virtual void OnReset() {}
    // Sets the state and tells the subscribers. False when a callback reset or disabled this
    // recognizer: the caller stops processing this frame.
    bool Report(GestureState state);

    static const Touch* Find(const std::vector<Touch>& touches, int fingerId);
    static bool Finished(const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    }

    int fingerId_ = -1;
    Vector2 focus_;
    Vector2 startFocus_;
    Vector2 delta_;

private:
    struct Subscriber;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    int generation_ = 0;  // bumped by Reset, so a report can tell it was interrupted
    int nextToken_ = 1;
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

// A tap: one finger, alone on the screen, goes down and up within maxDuration seconds without
// moving more than maxMovement pixels from where it went down. Reported as Ended in the frame the
// finger lifts, with focus = the lift point and startFocus = the down point. A second finger, a cancel,
// too long a hold or too far a move report Failed instead (at once, not at the lift).
class TapGestureRecognizer : public GestureRecognizer {
public:
    float maxDuration = 0.25f;
    float maxMovement = 20;

protected:
    void Process(const std::vector<Touch>& touches, double now) override;
    void OnReset() override { tracking_ = false; }

private:
    bool tracking_ = false;
    double startTime_ = 0;
};

// A pan (drag) with one finger: it begins once the finger, alone on the screen, is more than
// threshold pixels from where it went down (Began, then Executing in the same update, whose delta is
// the whole way from the down point, so the deltas of a pan add up to the finger's travel). Each later
// frame the finger moves reports Executing with that frame's delta. The finger lifting reports Ended
// (after an Executing for a last move); a canceled finger reports Canceled; a second finger going
// down ends the pan (Ended), leaving the screen to a pinch. The finger that stays then starts a new
// candidate from where it is. While Ctrl is held a drag zooms (ScaleGestureRecognizer) instead: a
// pan in progress ends, and none begins.
class PanGestureRecognizer : public GestureRecognizer {
public:
    float threshold = 20;

protected:
    void Process(const std::vector<Touch>& touches, double now) override;
    void OnReset() override { candidate_ = false; }

private:
    bool candidate_ = false;
};

// A pinch with two fingers (the two oldest on the screen): it begins once their distance differs
// from what it was when the second finger arrived by more than threshold pixels (Began, then
// Executing). Each Executing update gives scaleMultiplier = distance now / distance at the previous
// update (> 1 spreading, < 1 closing; the first one is relative to the start, so the product of all
// multipliers is the whole change) and the centre's movement as delta. Either finger lifting reports
// Ended, a canceled one Canceled. Distances below 1 pixel count as 1.
// On a desktop the mouse pinches too, about the pointer, while no two-finger pinch runs: each frame
// with wheel notches (or, with Ctrl held, a vertical drag of mouse button 0, pixelsPerNotch pixels a
// notch) reports Executing with scaleMultiplier = wheelStep ^ notches (wheel away or drag up spreads,
// i.e. zooms in); the first such frame reports Began first, and the first frame without reports Ended.
class ScaleGestureRecognizer : public GestureRecognizer {
public:
    float threshold = 10;
    float wheelStep = 1.1f;
    float pixelsPerNotch = 40;

    float scaleMultiplier() const { return scaleMultiplier_; }
    float span() const { return span_; }            // distance between the fingers
    float startSpan() const { return startSpan_; }  // distance when the second finger arrived
    int secondFingerId() const { return secondFingerId_; }

protected:
    void Process(const std::vector<Touch>& touches, double now) override;
    void OnReset() override;

private:
    // True when the mouse took this frame (a wheel pinch began, went on or ended).
    bool ProcessMouse();
    bool tracking_ = false;
    bool mousePinch_ = false;
    bool haveMouse_ = false;
    Vector2 lastMouse_;
    int secondFingerId_ = -1;
    float scaleMultiplier_ = 1;
    float span_ = 0;
    float startSpan_ = 0;
};

}  // namespace engine
