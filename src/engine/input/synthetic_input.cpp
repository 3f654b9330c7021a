/*
 * Turns whole gestures into queued Input events with frame steps between them. Each helper queues
 * events before stepping, because they take effect only at the next Input::BeginFrame, which the
 * stepper has to reach. A helper returns after its last frame has run, so the caller sees that
 * frame's state.
 */
#include "engine/input/synthetic_input.h"

#include <algorithm>
#include <utility>

#include "engine/core/frame_loop.h"

namespace engine {

SyntheticInput::SyntheticInput() : SyntheticInput([] { FrameLoop::Step(1.0f / 60.0f); }) {}

SyntheticInput::SyntheticInput(Stepper stepFrame) : step_(std::move(stepFrame)) {}

void SyntheticInput::Frames(int count) {
    // Zero or a negative count steps nothing; an empty stepper throws std::bad_function_call.
    for (int i = 0; i < count; ++i) step_();
}

void SyntheticInput::Tap(Vector2 pos, int fingerId, int holdFrames) {
    Input::SyntheticTouchDown(fingerId, pos);
    // With holdFrames 3 the touch is Began, Stationary, Stationary, then Ended in the fourth
    // frame.
    Frames(std::max(1, holdFrames));
    Input::SyntheticTouchUp(fingerId, pos);
    Frames();
}

void SyntheticInput::Drag(Vector2 from, Vector2 to, int frames, int fingerId) {
    frames = std::max(1, frames);
    Input::SyntheticTouchDown(fingerId, from);
    Frames();
    for (int i = 1; i <= frames; ++i) {
        // The cast keeps the fraction from truncating to 0 before the last step: 4 frames give
        // 0.25, 0.5, 0.75, 1.
        Input::SyntheticTouchMove(fingerId, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / frames));
        Frames();
    }
    Input::SyntheticTouchUp(fingerId, to);
    Frames();
}

void SyntheticInput::Pinch(Vector2 centre, float startSpan, float endSpan, int frames, int firstFinger,
                           int secondFinger) {
    frames = std::max(1, frames);
    auto left = [&](float span) { return centre - Vector2(span / 2, 0); };
    auto right = [&](float span) { return centre + Vector2(span / 2, 0); };
    Input::SyntheticTouchDown(firstFinger, left(startSpan));
    Input::SyntheticTouchDown(secondFinger, right(startSpan));
    Frames();
    for (int i = 1; i <= frames; ++i) {
        // From 100 to 200 in 4 frames: 125, 150, 175, 200.
        const float span = startSpan + (endSpan - startSpan) * static_cast<float>(i) / frames;
        Input::SyntheticTouchMove(firstFinger, left(span));
        Input::SyntheticTouchMove(secondFinger, right(span));
        Frames();
    }
    Input::SyntheticTouchUp(firstFinger, left(endSpan));
    Input::SyntheticTouchUp(secondFinger, right(endSpan));
    Frames();
}

void SyntheticInput::Click(Vector2 pos, int button) {
    // Queued ahead of the press so the button goes down at pos.
    Input::SyntheticMouseMove(pos);
    Input::SyntheticMouseButton(button, true);
    Frames();
    Input::SyntheticMouseButton(button, false);
    Frames();
}

void SyntheticInput::PressKey(KeyCode key) {
    Input::SyntheticKey(key, true);
    Frames();
    Input::SyntheticKey(key, false);
    Frames();
}

void SyntheticInput::Type(const std::string& utf8) {
    Input::SyntheticText(utf8);
    Frames();
}

}  // namespace engine
