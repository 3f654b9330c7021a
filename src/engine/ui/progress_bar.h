#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A loading bar: a fill image and a percent label showing a value 0..1.
//
// Step() runs once per frame (from Update; the owner may call it once more, say to show the start
// value at once):
// - while the value is below 1: onChange(value) is raised, the fill amount is set to the value
//   and the label to the whole percent (the value × 100 rounded down) followed by "%";
// - from the first step at 1 or more: done() is set, the fill is full, the label reads
//   "100% Done!", and onDone is raised at every step from then on (the bar stays done).
class ProgressBar : public Component {
public:
    Handle<Image> fill;
    Handle<Text> label;
    UiEvent<float> onChange;
    UiEvent<> onDone;

    float value() const { return value_; }
    void SetValue(float v);  // clamped to 0..1
    bool done() const { return done_; }

    void Step();
    void Update() override { Step(); }

    // The label for a value below 1 ("37%").
    static std::string PercentLabel(float value);

private:
    float value_ = 0;
    bool done_ = false;
};

}  // namespace engine
