#pragma once

#include <memory>
#include <vector>

#include "engine/input/gesture_recognizer.h"

namespace engine {

// The recognizers fed with the frame's touches. Input::BeginFrame calls Update once per frame, after
// it has built the touches, so gesture callbacks run in the input phase, before any Update hook.
// Recognizers are fed in the order they were added. Main thread only; ProcessState::ResetAll forgets
// every registration.
class Gestures {
public:
    // Adding one that is already registered does nothing.
    static void Add(std::shared_ptr<GestureRecognizer> recognizer);
    // Unregisters and resets it (Possible, no callback). Safe from inside a gesture callback.
    static void Remove(const std::shared_ptr<GestureRecognizer>& recognizer);
    static void Remove(const GestureRecognizer* recognizer);
    static bool Contains(const GestureRecognizer* recognizer);
    static int count();

    static void Update(const std::vector<Touch>& touches, double now);
};

}  // namespace engine
