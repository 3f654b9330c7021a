#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

// Scripted input for tests and the headless runner: each helper reports events through the
// Input::Synthetic* calls and steps frames with the given stepper (default: FrameLoop::Step of
// 1/60 s), so the input is applied by the frame loop as real input would be.
class SyntheticInput {
public:
    using Stepper = std::function<void()>;

    SyntheticInput();
    explicit SyntheticInput(Stepper stepFrame);

    // One finger down at pos, a frame, up at pos, a frame: Began, then Ended (the frame a tap is
    // recognized in). holdFrames > 1 keeps the finger down for more frames (Stationary).
    void Tap(Vector2 pos, int fingerId = 0, int holdFrames = 1);
    // Down at from and a frame; `frames` moves along the line to `to`, a frame after each (the last
    // lands on `to`); up at `to` and a frame. frames < 1 counts as 1.
    void Drag(Vector2 from, Vector2 to, int frames, int fingerId = 0);
    // Two fingers side by side (horizontally) about centre, startSpan apart: both down and a frame;
    // `frames` steps spreading or closing them evenly to endSpan, a frame after each; both up and a
    // frame. frames < 1 counts as 1.
    void Pinch(Vector2 centre, float startSpan, float endSpan, int frames, int firstFinger = 0,
               int secondFinger = 1);
    // The mouse moved to pos, button pressed, a frame, released, a frame.
    void Click(Vector2 pos, int button = 0);
    // Key down, a frame, key up, a frame.
    void PressKey(KeyCode key);
    // Text reported, a frame.
    void Type(const std::string& utf8);

    void Frames(int count = 1);

private:
    Stepper step_;
};

}  // namespace engine
