/*
 * Turns a stored 0..1 value into fill, label and events one step at a time; setting the value
 * alone touches neither widgets nor events until the next step.
 */
#include "engine/ui/progress_bar.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

void ProgressBar::SetValue(float v) { value_ = Mathf::Clamp01(v); }

std::string ProgressBar::PercentLabel(float value) {
    // A hair of slack so that 0.29 (28.999... × 100 in floats) reads 29.
    int percent = static_cast<int>(std::floor(Mathf::Clamp01(value) * 100.0f + 1e-3f));
    return std::to_string(percent) + "%";
}

void ProgressBar::Step() {
    // done_ latches: lowering the value after completion does not bring back onChange or the
    // percent label.
    if (!done_ && value_ < 1) {
        onChange.Invoke(value_);
        if (Image* f = fill.Get()) f->SetFillAmount(value_);
        if (Text* l = label.Get()) l->text = PercentLabel(value_);
        return;
    }
    if (!done_) {
        done_ = true;
        if (Image* f = fill.Get()) f->SetFillAmount(1);
        if (Text* l = label.Get()) l->text = "100% Done!";
    }
    onDone.Invoke();
}

}  // namespace engine
