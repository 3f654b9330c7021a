#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/gesture_recognizer.h"

namespace engine {

// A scene component holding recognizers: they are registered with Gestures while the host is live
// (from OnEnable to OnDisable), so disabling the host (or its object) pauses them all. Disabling
// resets them without callbacks: a pan in progress is dropped, not ended. The host keeps its
// recognizers alive; a recognizer belongs to one host at a time.
class GestureHost : public Component {
public:
    void AddGesture(std::shared_ptr<GestureRecognizer> recognizer);
    void RemoveGesture(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestures() const { return gestures_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    bool live_ = false;
};

}  // namespace engine
