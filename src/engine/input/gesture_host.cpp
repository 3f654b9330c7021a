/*
 * Keeps a component's own list of recognizers in step with the Gestures registry; the list
 * outlives a disable, so OnEnable can register the same recognizers again.
 */
#include "engine/input/gesture_host.h"

#include <algorithm>

#include "engine/input/gestures.h"

namespace engine {

void GestureHost::AddGesture(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer || std::find(gestures_.begin(), gestures_.end(), recognizer) != gestures_.end()) return;
    gestures_.push_back(recognizer);
    if (live_) Gestures::Add(std::move(recognizer));
}

void GestureHost::RemoveGesture(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(gestures_.begin(), gestures_.end(), recognizer);
    if (it == gestures_.end()) return;
    // This copy keeps the recognizer alive past the erase, even when the argument refers to the
    // erased element itself.
    auto keep = *it;
    gestures_.erase(it);
    Gestures::Remove(keep);
}

void GestureHost::OnEnable() {
    live_ = true;
    for (auto& g : gestures_) Gestures::Add(g);
}

void GestureHost::OnDisable() {
    live_ = false;
    for (auto& g : gestures_) Gestures::Remove(g);
}

}  // namespace engine
