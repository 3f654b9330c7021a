/*
 * Turns a time fraction into an eased fraction with functions that keep no state. EaseValue for an
 * Ease settles both ends first, so the formulas in its switch see t strictly between 0 and 1 and
 * need not be exact at the ends. Elastic and Bounce share helpers across their In, Out and InOut
 * forms, and Punch goes to PunchShape with fixed settings. The curve overload samples an
 * AnimationCurve instead and does not force its ends to 0 and 1.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;
// The InOut halves are scaled by one half, so the larger factor keeps the overshoot at about 0.1,
// as in plain Back.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = 0.45f;
// Half swings of the Punch ease.
constexpr int kPunchEaseVibrato = 6;

// Four parabolas that meet at 1. n is d squared, so the first reaches 1 at t = 1/d. Each later one
// is centred in its span: the second is lowest at 1.5/d with 0.75 and back at 1 at 2/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// With amplitude 1 the phase shift is a quarter period.
float InElastic(float t, float period) {
    float s = period / 4;
    float u = t - 1;
    // At t = 1 the sine is -1 and the power 1, which gives 1; near t = 0 the power is only about
    // 0.001.
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / period);
}

// Equals 1 - InElastic(1 - t, period).
float OutElastic(float t, float period) {
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN counts as the start
    if (t >= 1) return ease == Ease::Punch ? 0.0f : 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // u falls from 1 to 0 over the second half: t = 0.75 gives u = 0.5 and 1 - 0.125 / 2 =
            // 0.9375. Quart and Quint work the same way.
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u * u / 2;
        }
        case Ease::InExpo:
            // Near t = 0 this is about 0.001, not 0; the checks at the top supply the exact start,
            // and the exact end for OutExpo.
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
            float u = 2 * t - 2;
            return (std::sqrt(1 - u * u) + 1) / 2;
        }
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2 * t, kElasticPeriodInOut) / 2
                            : OutElastic(2 * t - 1, kElasticPeriodInOut) / 2 + 0.5f;
        case Ease::InBack:
            // Negative until t = kBack / (kBack + 1), about 0.63, and lowest near -0.1.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Punch:
            return PunchShape(t, kPunchEaseVibrato, 1);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

float EaseValue(const AnimationCurve& curve, float t) {
    const auto& keys = curve.keys();
    if (keys.empty()) return Mathf::Clamp01(t);
    // Relies on the keys being in time order. With keys at 2 and 6, t = 0.25 samples time 3; a
    // single key is sampled at its own time for every t.
    float t0 = keys.front().time, t1 = keys.back().time;
    return curve.Evaluate(t0 + (t1 - t0) * Mathf::Clamp01(t));
}

float PunchShape(float t, int vibrato, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    int swings = std::max(1, vibrato);
    // Time of the first sine peak, about 0.083 for 6 swings. It is at most 0.5, so 1 - peak below
    // cannot be zero.
    float peak = 0.5f / static_cast<float>(swings);
    float envelope = t <= peak ? 1.0f : (1 - t) / (1 - peak);
    float s = std::sin(kPi * static_cast<float>(swings) * t);
    // With 6 swings and t = 0.25 the sine is -1 and the envelope about 0.82, so elasticity 0.5
    // gives about -0.41.
    if (s < 0) s *= Mathf::Clamp01(elasticity);
    return s * envelope;
}

}  // namespace engine
