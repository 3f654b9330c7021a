#include "engine/input/gestures.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace engine {
namespace {

struct GesturesState {
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
};

GesturesState& S() {
    static ResettableState<GesturesState> s;
    return s.Get();
}

}  // namespace

void Gestures::Add(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer || Contains(recognizer.get())) return;
    S().recognizers.push_back(std::move(recognizer));
}

void Gestures::Remove(const std::shared_ptr<GestureRecognizer>& recognizer) { Remove(recognizer.get()); }

void Gestures::Remove(const GestureRecognizer* recognizer) {
    auto& list = S().recognizers;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == list.end()) return;
    auto keep = *it;  // the reset below must not run on a recognizer this erase destroyed
    list.erase(it);
    keep->Reset();
}

bool Gestures::Contains(const GestureRecognizer* recognizer) {
    const auto& list = S().recognizers;
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == recognizer; });
}

int Gestures::count() { return static_cast<int>(S().recognizers.size()); }

void Gestures::Update(const std::vector<Touch>& touches, double now) {
    // A snapshot keeps each recognizer alive while it runs; one removed by an earlier callback is skipped.
    auto snapshot = S().recognizers;
    for (auto& r : snapshot)
        if (Contains(r.get())) r->Update(touches, now);
}

}  // namespace engine
