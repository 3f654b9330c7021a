/*
 * Checks the math helpers, colours, rotations, curves and calendar type against values that can be
 * worked out by hand. The tests share no state and need no engine fixture. Results with rounding
 * error are compared within a tolerance, while ticks, calendar fields and rounded integers must
 * match exactly. The date tests go from parts to ticks to Unix seconds and back, then through
 * local offsets, and finally to both ends of the tick range.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"

namespace engine {
namespace {

TEST(MathTest, RoundsHalfToEven) {
    struct Case { float in; int out; };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The values 2.4 and 2.6 show
    // that anything off the tie rounds to the nearest integer.
    for (auto c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{12.5f, 12},
                   Case{13.5f, 14}, Case{2.4f, 2}, Case{2.6f, 3}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
}

TEST(MathTest, PingPongAndRepeat) {
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 1), 0.5f);
    // With length 1 the value runs up to 1 and back to 0 over a period of 2: 1.5 is on the way
    // back, 2 - 1.5 = 0.5, and 2.25 is 0.25 into the next period.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.25f, 1), 0.25f);
    // Wraps upwards for negative input, unlike fmod, which would give -0.25.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1), 0.75f);
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) {
        // v is both input and output: it carries the velocity from one step to the next and must
        // not be reset inside the loop. The 600 steps cover 10 seconds, long against the 0.3 s
        // smoothing time.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3);
}

TEST(MathTest, HsvRoundTrip) {
    Color c{0.2f, 0.6f, 0.9f, 1};
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5);
    EXPECT_NEAR(back.g, c.g, 1e-5);
    EXPECT_NEAR(back.b, c.b, 1e-5);
    // Hue 0 at full saturation and value is pure red, compared as bytes so that float noise does
    // not matter.
    EXPECT_EQ(Color32(Color::HSVToRGB(0, 1, 1)), Color32(255, 0, 0, 255));
}

TEST(MathTest, EulerRoundTripAndRotation) {
    Quaternion q = Quaternion::Euler(0, 0, 90);
    // A quarter turn about z carries the x axis onto the y axis.
    Vector3 r = q * Vector3{1, 0, 0};
    EXPECT_NEAR(r.x, 0, 1e-5);
    EXPECT_NEAR(r.y, 1, 1e-5);
    // These angles are far from the 90 degree pitch at which several triples describe one
    // rotation, so the same three must come back.
    Vector3 e = Quaternion::Euler(10, 20, 30).EulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST(MathTest, AnimationCurveHoldsEndsAndInterpolates) {
    // The line rises 4 over 2 seconds, so time 1 gives 2; times outside the keys hold the end
    // values 0 and 4.
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(lin.Evaluate(3), 4);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // An eased start lies below the straight line, which would give 0.1 here.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
}

TEST(DateTimeTest, CivilDatesAndUnixSeconds) {
    DateTime d;
    ASSERT_TRUE(DateTime::FromParts(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc, d));
    EXPECT_EQ(d.ticks, DateTime::UnixEpochTicks);
    ASSERT_TRUE(DateTime::FromParts(2024, 2, 29, 13, 45, 7, 250, DateTimeKind::Utc, d));
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 7);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfWeek(), 4);  // a Thursday
    EXPECT_DOUBLE_EQ(d.ToUnixSeconds(), 1709214307.25);
    // 2023 is not a leap year, so the parts are rejected through the return value.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29, 0, 0, 0, 0, DateTimeKind::Utc, d));
    ASSERT_TRUE(DateTime::FromParts(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc, d));
    // Ticks count from the first day of year 1, a Monday; weekdays are numbered from Sunday as 0.
    EXPECT_EQ(d.ticks, 0);
    EXPECT_EQ(d.DayOfWeek(), 1);
    DateTime back = DateTime::FromUnixSeconds(1709214307.25);
    EXPECT_EQ(back.Day(), 29);
    EXPECT_EQ(back.Millisecond(), 250);
}

TEST(DateTimeTest, LocalValuesCarryTheirOffset) {
    DateTime utc = DateTime::FromUnixSeconds(0);
    // The offset is in minutes. The ticks move by two hours and the offset is kept beside them, so
    // converting back gives the same instant.
    DateTime local = utc.ToLocalTime(120);
    EXPECT_EQ(local.Hour(), 2);
    EXPECT_DOUBLE_EQ(local.ToUnixSeconds(), 0);
    EXPECT_EQ(local.ToUniversalTime().ticks, utc.ticks);
}

// The first and last days of the calendar written with an offset (as another device's saved texts
// may hold them) convert to valid dates: the ends, not values beyond them.
TEST(DateTimeTest, ConversionsStopAtTheEndsOfTheCalendar) {
    // Fourteen hours ahead of UTC at tick 0 would be 14 hours before the calendar starts, so the
    // result is held at 0; the other end mirrors this.
    const DateTime first{0, DateTimeKind::Local, 14 * 60};
    const DateTime last{DateTime::MaxTicks, DateTimeKind::Local, -14 * 60};
    EXPECT_EQ(first.ToUniversalTime().ticks, 0);
    EXPECT_EQ(last.ToUniversalTime().ticks, DateTime::MaxTicks);
    EXPECT_EQ(first.ToUniversalTime().ToLocalTime(-60).ticks, 0);
    const DateTime lastUtc{DateTime::MaxTicks, DateTimeKind::Utc, 0};
    EXPECT_EQ(lastUtc.ToLocalTime(60).ticks, DateTime::MaxTicks);
    EXPECT_EQ(first.ToUniversalTime().ToLocalTime(-60).Year(), 1);
    // Inside the calendar nothing changes.
    const DateTime near{DateTime::TicksPerHour * 3, DateTimeKind::Local, 120};
    // 3 h on a clock 120 minutes ahead is 1 h in UTC.
    EXPECT_EQ(near.ToUniversalTime().ticks, DateTime::TicksPerHour);
}

}  // namespace
}  // namespace engine
