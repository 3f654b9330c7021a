/*
 * Turns each frame's touches into tap, pan and pinch states and tells the subscribers. Update
 * clears a final state and calls the subclass's Process, which calls Report for each state it
 * reaches; the callbacks run right there, in the middle of Process. A callback may reset the
 * recognizer, so after a false from Report, Process has to return without writing its tracking
 * fields again. The pinch also reads the wheel and Ctrl-drags, and the pan stands aside while Ctrl
 * is held.
 */
#include "engine/input/gesture_recognizer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace engine {

const char* GestureStateName(GestureState state) {
    switch (state) {
    case GestureState::Possible: return "Possible";
    case GestureState::Began: return "Began";
    case GestureState::Executing: return "Executing";
    case GestureState::Ended: return "Ended";
    case GestureState::Canceled: return "Canceled";
    case GestureState::Failed: return "Failed";
    }
    return "Unknown";
}

struct GestureRecognizer::Subscriber {
    int token = 0;
    Callback callback;
    bool hasOwner = false;
    std::shared_ptr<detail::ObjectToken> owner;
    bool active = true;

    // Asks the shared token, not the owner, so the check still works once the owner is destroyed.
    bool OwnerGone() const { return hasOwner && (!owner || !owner->ptr); }
};

int GestureRecognizer::Subscribe(Callback callback) { return Subscribe(std::move(callback), nullptr); }

int GestureRecognizer::Subscribe(Callback callback, const Object* owner) {
    auto sub = std::make_shared<Subscriber>();
    sub->token = nextToken_++;
    sub->callback = std::move(callback);
    if (owner) {
        sub->hasOwner = true;
        sub->owner = owner->Token();
    }
    subscribers_.push_back(sub);
    return sub->token;
}

void GestureRecognizer::Unsubscribe(int token) {
    // The flag is needed besides the erase: a Report under way walks its own copy of the list and
    // skips this entry only through the flag.
    for (auto& sub : subscribers_)
        if (sub->token == token) sub->active = false;
    std::erase_if(subscribers_, [](const std::shared_ptr<Subscriber>& s) { return !s->active; });
}

int GestureRecognizer::subscriberCount() const {
    return static_cast<int>(std::count_if(subscribers_.begin(), subscribers_.end(), [](const auto& s) {
        return s->active && !s->OwnerGone();
    }));
}

void GestureRecognizer::SetEnabled(bool value) {
    // Reset changes the generation, so disabling from inside a callback also stops the Report that
    // called it.
    if (!value) Reset();
    enabled_ = value;
}

void GestureRecognizer::Reset() {
    ++generation_;
    // focus_ and startFocus_ keep their last values here; subclass fields are left to OnReset.
    state_ = GestureState::Possible;
    fingerId_ = -1;
    delta_ = Vector2::Zero();
    OnReset();
}

void GestureRecognizer::Update(const std::vector<Touch>& touches, double now) {
    if (!enabled_) return;
    // A final state stays readable through state() until this next update. OnReset is called
    // instead of Reset, so fingerId_ and the generation stay as they are.
    if (state_ == GestureState::Ended || state_ == GestureState::Canceled || state_ == GestureState::Failed) {
        state_ = GestureState::Possible;
        OnReset();
    }
    delta_ = Vector2::Zero();
    Process(touches, now);
}

bool GestureRecognizer::Report(GestureState state) {
    // Set before the callbacks run, so they read the new state from the recognizer.
    state_ = state;
    const int generation = generation_;
    // A snapshot: callbacks may subscribe and unsubscribe while we walk it.
    auto subs = subscribers_;
    for (auto& sub : subs) {
        if (!sub->active) continue;
        if (sub->OwnerGone()) {
            sub->active = false;
            continue;
        }
        try {
            sub->callback(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in gesture callback: ") + e.what());
        } catch (...) {
            Log::Error("Exception in gesture callback");
        }
        // After a reset the reported state no longer holds, so the remaining subscribers are not
        // told of it.
        if (generation_ != generation) break;
    }
    std::erase_if(subscribers_, [](const std::shared_ptr<Subscriber>& s) { return !s->active; });
    return generation_ == generation;
}

const Touch* GestureRecognizer::Find(const std::vector<Touch>& touches, int fingerId) {
    for (auto& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// ---- tap ----

void TapGestureRecognizer::Process(const std::vector<Touch>& touches, double now) {
    if (!tracking_) {
        // Only a lone touch in its Began frame starts a tap. After a failure the finger still held
        // is not picked up again; it has to lift and go down anew.
        if (touches.size() == 1 && touches[0].phase == TouchPhase::Began) {
            tracking_ = true;
            fingerId_ = touches[0].fingerId;
            focus_ = startFocus_ = touches[0].position;
            startTime_ = now;
        }
        return;
    }
    const Touch* t = Find(touches, fingerId_);
    if (!t) {  // cannot follow it any more (not fed for a while)
        Reset();
        return;
    }
    focus_ = t->position;
    // Tested before the lift, so a finger that lifts too late or too far away fails. Both limits
    // are inclusive: with maxMovement 20, a lift 20 pixels away is a tap and one 21 pixels away is
    // not.
    const bool fail = touches.size() > 1 || t->phase == TouchPhase::Canceled ||
                      Vector2::Distance(t->position, startFocus_) > maxMovement || now - startTime_ > maxDuration;
    if (fail) {
        tracking_ = false;
        Report(GestureState::Failed);
    } else if (t->phase == TouchPhase::Ended) {
        tracking_ = false;
        Report(GestureState::Ended);
    }
}

// ---- pan ----

namespace {
bool CtrlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }
}  // namespace

void PanGestureRecognizer::Process(const std::vector<Touch>& touches, double) {
    const GestureState s = state();
    if (CtrlHeld()) {
        candidate_ = false;
        if (s == GestureState::Began || s == GestureState::Executing) {
            delta_ = Vector2::Zero();
            Report(GestureState::Ended);
        }
        return;
    }
    if (s == GestureState::Began || s == GestureState::Executing) {
        const Touch* t = Find(touches, fingerId_);
        // A finger that is missing from the list is treated like a canceled one.
        if (!t || t->phase == TouchPhase::Canceled) {
            Report(GestureState::Canceled);
            return;
        }
        if (t->position != focus_) {
            delta_ = t->position - focus_;
            focus_ = t->position;
            if (!Report(GestureState::Executing)) return;
        }
        // The last move has already gone out as Executing, so the delta is zeroed to keep a
        // subscriber that adds up deltas from counting it twice.
        if (t->phase == TouchPhase::Ended || touches.size() > 1) {
            delta_ = Vector2::Zero();
            Report(GestureState::Ended);
        }
        return;
    }

    if (touches.size() != 1 || touches[0].phase == TouchPhase::Canceled) {
        candidate_ = false;
        return;
    }
    const Touch& t = touches[0];
    if (!candidate_ || t.fingerId != fingerId_) {
        // A new candidate starts from where the finger is now (its down point when it just began).
        candidate_ = t.phase != TouchPhase::Ended;
        fingerId_ = t.fingerId;
        focus_ = startFocus_ = t.position;
        return;
    }
    // startFocus_ stays fixed while waiting, so slow drift adds up until it passes the threshold.
    if (Vector2::Distance(t.position, startFocus_) <= threshold) {
        if (t.phase == TouchPhase::Ended) candidate_ = false;
        return;
    }
    candidate_ = false;
    // Began shows the down point and Executing then carries the whole way. With threshold 20, a
    // finger down at x 100 and now at 125 gives Began at 100, then Executing at 125 with delta 25.
    focus_ = startFocus_;
    if (!Report(GestureState::Began)) return;
    delta_ = t.position - startFocus_;
    focus_ = t.position;
    if (!Report(GestureState::Executing)) return;
    if (t.phase == TouchPhase::Ended) {
        delta_ = Vector2::Zero();
        Report(GestureState::Ended);
    }
}

// ---- pinch ----

void ScaleGestureRecognizer::OnReset() {
    // haveMouse_ and lastMouse_ are kept, as they follow the pointer and not a gesture.
    mousePinch_ = false;
    tracking_ = false;
    secondFingerId_ = -1;
    scaleMultiplier_ = 1;
}

// Runs every frame the recognizer is fed, even during a finger pinch, so lastMouse_ stays current
// for a later Ctrl-drag.
bool ScaleGestureRecognizer::ProcessMouse() {
    const Vector2 mouse = Input::mousePosition();
    // Wheel and drag add up: with pixelsPerNotch 40, dragging 20 pixels up adds half a notch.
    float notches = Input::mouseScrollDelta().y;
    // The press itself may jump the pointer: only a drag of a button already held counts.
    if (CtrlHeld() && Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && haveMouse_)
        notches += (mouse.y - lastMouse_.y) / pixelsPerNotch;
    lastMouse_ = mouse;
    haveMouse_ = true;
    if (!mousePinch_) {
        if (notches == 0) return false;
        // A two-finger pinch in progress keeps the screen.
        if (state() == GestureState::Began || state() == GestureState::Executing || tracking_) return false;
        mousePinch_ = true;
        fingerId_ = secondFingerId_ = -1;
        startFocus_ = focus_ = mouse;
        // The mouse has no finger distance, so the span starts at 1 and becomes the total zoom:
        // two frames of one notch at wheelStep 1.1 give 1.1, then 1.21.
        startSpan_ = span_ = 1;
        if (!Report(GestureState::Began)) return true;
    }
    delta_ = mouse - focus_;
    focus_ = mouse;
    // One frame without notches ends the pinch, so wheel turns with a pause between them are
    // separate pinches.
    if (notches == 0) {
        mousePinch_ = false;
        scaleMultiplier_ = 1;
        delta_ = Vector2::Zero();
        Report(GestureState::Ended);
        return true;
    }
    // Negative notches give a factor below 1: one notch back is 1 / 1.1, which undoes one notch
    // forward.
    scaleMultiplier_ = std::pow(wheelStep, notches);
    span_ *= scaleMultiplier_;
    Report(GestureState::Executing);
    return true;
}

void ScaleGestureRecognizer::Process(const std::vector<Touch>& touches, double) {
    scaleMultiplier_ = 1;
    if (ProcessMouse()) return;
    const GestureState s = state();
    // A gesture in progress at this point is a finger pinch, because ProcessMouse takes each frame
    // of a mouse pinch.
    if (s == GestureState::Began || s == GestureState::Executing) {
        const Touch* a = Find(touches, fingerId_);
        const Touch* b = Find(touches, secondFingerId_);
        if (!a || !b || a->phase == TouchPhase::Canceled || b->phase == TouchPhase::Canceled) {
            Report(GestureState::Canceled);
            return;
        }
        // The floor of 1 keeps span_ from being zero when the next frame divides by it.
        const float span = std::max(1.0f, Vector2::Distance(a->position, b->position));
        const Vector2 centre = (a->position + b->position) * 0.5f;
        if (span != span_ || centre != focus_) {
            // Relative to the last reported span: 100 to 120 gives 1.2, then 120 to 90 gives 0.75,
            // and their product 0.9 is 90 / 100.
            scaleMultiplier_ = span / span_;
            delta_ = centre - focus_;
            span_ = span;
            focus_ = centre;
            if (!Report(GestureState::Executing)) return;
        }
        if (a->phase == TouchPhase::Ended || b->phase == TouchPhase::Ended) {
            scaleMultiplier_ = 1;
            delta_ = Vector2::Zero();
            Report(GestureState::Ended);
        }
        return;
    }

    const Touch* a = nullptr;
    const Touch* b = nullptr;
    // Takes the first two fingers still down; further ones are ignored.
    for (auto& t : touches) {
        if (Finished(t)) continue;
        if (!a) {
            a = &t;
        } else {
            b = &t;
            break;
        }
    }
    if (!b) {
        tracking_ = false;
        return;
    }
    const float span = std::max(1.0f, Vector2::Distance(a->position, b->position));
    const Vector2 centre = (a->position + b->position) * 0.5f;
    // A different pair of fingers needs a new starting span and centre, since the old ones say
    // nothing about it.
    if (!tracking_ || a->fingerId != fingerId_ || b->fingerId != secondFingerId_) {
        tracking_ = true;
        fingerId_ = a->fingerId;
        secondFingerId_ = b->fingerId;
        startSpan_ = span_ = span;
        startFocus_ = focus_ = centre;
        return;
    }
    span_ = span;
    // Only the distance counts, so two fingers moving side by side do not begin a pinch.
    if (std::fabs(span - startSpan_) <= threshold) return;
    tracking_ = false;
    // Span and focus go back to the start for Began, then forward for Executing: a start of 100
    // and a span of 112 now give a first multiplier of 1.12.
    span_ = startSpan_;
    focus_ = startFocus_;
    if (!Report(GestureState::Began)) return;
    scaleMultiplier_ = span / startSpan_;
    delta_ = centre - startFocus_;
    span_ = span;
    focus_ = centre;
    Report(GestureState::Executing);
}

}  // namespace engine
