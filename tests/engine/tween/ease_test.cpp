/*
 * Checks easing functions as plain functions of progress t, without running a tween. EaseValue
 * takes either an Ease or an AnimationCurve, and PunchShape is also called directly with its
 * vibrato and elasticity. The tests pin the exact ends, known values in between, the symmetry
 * between In, Out and InOut forms, and how far a shape leaves the range from 0 to 1. Extreme
 * supplies the sampled highest or lowest value for the last of these.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Punch is not in this list because it ends at 0, which would break the rule that these eases end
// at 1.
const std::vector<Ease> kPenner = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The ends are compared without tolerance, so that a value driven by an ease can land on its
// target exactly instead of a rounding error away. NaN counts as the start.
TEST(EaseValue, EveryPennerEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease e : kPenner) {
        // The trace shows the number behind the enumerator, which tells the failing ease apart
        // inside the loop.
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        // Outside [0, 1] the ends hold.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 2), 1.0f);
        EXPECT_EQ(EaseValue(e, NAN), 0.0f);
    }
}

// An InOut form runs the In form at double speed and half height in its first half: InOutQuad at
// 0.25 is 0.5 squared, halved, so 0.125. OutBounce at 0.5 is 0.75 + 7.5625 * (0.5 - 1.5 / 2.75)^2
// = 0.765625, and InBounce is 1 minus that.
TEST(EaseValue, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        // Period 0.3, amplitude 1: 2^-5 * sin(0.425 * 2pi / 0.3) + 1.
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        // Overshoot 1.70158.
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first touch-down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.t));
        // Sines, powers and roots in float don't give exact results, hence the tolerance.
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

// The two halves of an InOut ease meet here, so a mistake in either one would show as a jump in
// the middle.
TEST(EaseValue, InOutEasesPassTheMiddleAtOneHalf) {
    for (Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-6f);
    }
}

// Turning the In curve by half a turn gives the Out curve. For InQuad, 1 - 0.9 * 0.9 = 0.19, which
// is OutQuad at 0.1.
TEST(EaseValue, OutIsTheMirrorOfIn) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InElastic, Ease::OutElastic},
        {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(in)) + " at " + std::to_string(t));
            EXPECT_NEAR(EaseValue(out, t), 1 - EaseValue(in, 1 - t), 1e-5f);
        }
    }
}

// Samples the 999 inner points at steps of 0.001. The ends are left out, so the result shows only
// what happens between them. A sampled peak can't exceed the true one, which is why the limits in
// the tests sit a little inside the real extremes.
float Extreme(Ease e, bool max) {
    // Starts far beyond any ease value, so that the first sample replaces it.
    float best = max ? -1e9f : 1e9f;
    for (int i = 1; i < 1000; ++i) {
        float v = EaseValue(e, static_cast<float>(i) / 1000);
        best = max ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// OutBack and OutElastic go past the target before settling, and InBack dips below the start by as
// much as OutBack overshoots.
TEST(EaseValue, BackAndElasticLeaveTheRangeBounceDoesNot) {
    EXPECT_GT(Extreme(Ease::OutBack, true), 1.09f);  // about 1.1 at t = 0.6
    EXPECT_LT(Extreme(Ease::InBack, false), -0.09f);
    EXPECT_GT(Extreme(Ease::OutElastic, true), 1.3f);
    EXPECT_GT(Extreme(Ease::InOutBack, true), 1.0f);
    EXPECT_LE(Extreme(Ease::OutBounce, true), 1.0f);
    EXPECT_GE(Extreme(Ease::OutBounce, false), 0.0f);
    EXPECT_LE(Extreme(Ease::InOutSine, true), 1.0f);
}

TEST(EaseValue, PunchComesBackToTheStart) {
    EXPECT_EQ(EaseValue(Ease::Punch, 0), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Punch, 1), 0.0f);
    // Each half swing lasts 1/6, so the first one peaks in its middle, at 1/12.
    EXPECT_NEAR(EaseValue(Ease::Punch, 1.0f / 12), 1.0f, 1e-5f);  // first peak of its six half swings
    EXPECT_LT(Extreme(Ease::Punch, false), -0.1f);
}

// With a vibrato of 10 each half swing lasts 0.1, so the first peak is at 0.05 and the first back
// swing is deepest near 0.15.
TEST(EaseValue, PunchShapeFadesAndElasticityLimitsTheBackSwing) {
    EXPECT_NEAR(PunchShape(0.05f, 10, 1), 1.0f, 1e-5f);
    float lastPeak = 1;
    // Even swing numbers are the positive ones, hence the step of two; swing 2 peaks at 2.5 / 10 =
    // 0.25. The strict comparison demands that each peak is lower than the one before.
    for (int swing = 2; swing < 10; swing += 2) {  // later positive peaks get smaller
        float peak = PunchShape((swing + 0.5f) / 10, 10, 1);
        EXPECT_LT(peak, lastPeak);
        lastPeak = peak;
    }
    EXPECT_LT(PunchShape(0.15f, 10, 1), -0.5f);
    // Elasticity scales the negative swings in proportion: 0.5 halves them and 0 removes them.
    EXPECT_NEAR(PunchShape(0.15f, 10, 0.5f), PunchShape(0.15f, 10, 1) / 2, 1e-6f);
    EXPECT_EQ(PunchShape(0.15f, 10, 0), 0.0f);
    EXPECT_EQ(PunchShape(1, 10, 1), 0.0f);
    EXPECT_NEAR(PunchShape(0.5f, 0, 1), 1.0f, 1e-5f);  // vibrato below 1 counts as one swing
}

TEST(EaseValue, CurveIsSpreadOverItsKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 10);  // keys at 0 and 2 seconds
    // Progress is stretched over the time between the first and last key: 0.5 means 1 second here,
    // where the line from 0 to 10 has reached 5. The result is the curve's own value, which
    // needn't lie between 0 and 1, and progress beyond 1 holds the last key.
    EXPECT_NEAR(EaseValue(curve, 0.5f), 5.0f, 1e-4f);
    EXPECT_EQ(EaseValue(curve, 1), 10.0f);
    EXPECT_EQ(EaseValue(curve, 3), 10.0f);
    EXPECT_EQ(EaseValue(AnimationCurve(), 0.25f), 0.25f);  // no keys: linear
}

}  // namespace
}  // namespace engine
