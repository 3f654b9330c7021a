#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// The easing curves of tweens: the standard Penner set, plus Punch (a damped shake that leaves
// the value where it started: 0 at both ends, 1 at its first peak).
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Punch,
};

// The eased fraction for the time fraction t. t is clamped to [0, 1]; 0 gives exactly 0 and 1
// exactly 1 (Punch: 0), so a tween's last step lands on its end value. Back overshoots by 1.70158
// (1.70158 * 1.525 for InOut); Elastic uses amplitude 1 and period 0.3 (0.45 for InOut).
float EaseValue(Ease ease, float t);

// A curve as an ease: t in [0, 1] is spread over the curve's keys (first to last key time).
float EaseValue(const AnimationCurve& curve, float t);

// The shape of punch tweens at time fraction t: `vibrato` half swings (at least 1) that fade out
// linearly after the first peak, which reaches 1. Swings below 0 are scaled by elasticity in [0, 1].
// Exactly 0 at t <= 0 and t >= 1.
float PunchShape(float t, int vibrato, float elasticity);

}  // namespace engine
