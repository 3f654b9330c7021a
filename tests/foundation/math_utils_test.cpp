/*
 * Checks that numbers written under one culture are read correctly under another. A text with a
 * single kind of sign is read with that sign as the decimal point; one with both signs is tried
 * with the current culture, then with others, and the culture that worked is kept in the static
 * culture_info for later calls. Text that cannot be read gives the caller's default and an info
 * line, which the tests count in the log.
 */
#include "foundation/math_utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

class MathUtilsTest : public testsupport::EngineTest {
protected:
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : logLines()) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(MathUtilsTest, CommaOrPointIsTheDecimalSignWhateverTheCulture) {
    struct Case {
        std::string text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"1,5", 1.5}, {"1.5", 1.5}, {" -2.5e3 ", -2500}, {"1,234", 1.234}, {"+7", 7}, {"(3)", -3},
        {"abc", -1},  {"", -1},     {"1.2.3", -1},       {"1,2,3", -1},
    };
    for (const char* culture : {"en-US", "de-DE", "fr-FR"}) {
        engine::Culture::SetCurrent(culture);
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(MathUtils::ParseDouble(c.text, -1), c.expected) << culture << " " << c.text;
    }
    EXPECT_EQ(MathUtils::culture_info, nullptr) << "no text had both signs";
    // Four of the texts are unreadable and each logs one line under each of the three cultures, 12
    // in all.
    EXPECT_EQ(Count("[info] ParseDouble parse failed with error: "), 3 * 4);
}

TEST_F(MathUtilsTest, BothSignsAreReadByACultureThatWritesSoAndItIsKept) {
    engine::Culture::SetCurrent("en-US");
    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1,234.5", 0), 1234.5) << "the current culture";
    // Nothing is kept when the current culture could read the text itself.
    EXPECT_EQ(MathUtils::culture_info, nullptr);

    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1.234,5", 0), 1234.5);
    ASSERT_NE(MathUtils::culture_info, nullptr);
    EXPECT_EQ(MathUtils::culture_info->NumberFormat().decimalSeparator, ",");
    EXPECT_EQ(MathUtils::culture_info->NumberFormat().groupSeparator, ".");

    // The calls above logged failures too, so the count starts afresh.
    ClearLog();
    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("2.000,25", 0), 2000.25);
    // The kept culture is tried right after the current one. Searching through the cultures again
    // could log more failures.
    EXPECT_EQ(Count("ParseDouble parse failed with error: "), 1) << "only the current culture failed";

    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("x.y,z", 9), 9) << "no culture reads it: the default";
}

// The store writes doubles in the general format and positions as "0.00" under the current culture;
// they read back on that device whatever signs and separator its culture uses.
TEST_F(MathUtilsTest, WhatTheDeviceCultureWroteReadsBack) {
    for (const char* culture :
         {"fi-FI", "sv-SE", "ar-SA", "ar-LY", "fa-IR", "he-IL", "de-DE", "en-US", "fr-FR"}) {
        SCOPED_TRACE(culture);
        ASSERT_TRUE(engine::Culture::SetCurrent(culture));
        const engine::CultureInfo& current = engine::Culture::Current();
        // The values cover signs, a fraction below one, a large number with decimals and one small
        // enough to need an exponent. The default of 99 is not among them, so a failed reading
        // cannot pass for a good one.
        for (double v : {-1.5, 1234.5, -0.25, 1768471200.125, -2.5e-7}) {
            const std::string text = engine::FormatGeneral(v, current);
            EXPECT_DOUBLE_EQ(MathUtils::ParseDouble(text, 99), v) << text;
        }
        const std::string position = engine::FormatNumberFloat(-1.5f, "0.00", current);
        EXPECT_FLOAT_EQ(MathUtils::ParseFloat(position, 99), -1.5f) << position;
    }
    // The plain readings come first: "1,5" is still one and a half, "1,2,3" still no number.
    engine::Culture::SetCurrent("ar-SA");
    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1,5", -1), 1.5);
    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1,2,3", -1), -1);
}

TEST_F(MathUtilsTest, FloatsLikeDoublesAndNoNumberGivesTheDefault) {
    EXPECT_FLOAT_EQ(MathUtils::ParseFloat("1,5", 0), 1.5f);
    EXPECT_FLOAT_EQ(MathUtils::ParseFloat("NaN", 4), 4);
    // The largest float is about 3.4e38, so this text is a valid double but has no finite float
    // value.
    EXPECT_FLOAT_EQ(MathUtils::ParseFloat("1e39", 4), 4) << "beyond float";
    EXPECT_FLOAT_EQ(MathUtils::ParseFloat("oops", 2), 2);
    // Three of the four calls above return the default, but only two of them log a failure.
    EXPECT_EQ(Count("[info] ParseFloat parse failed with error: "), 2);
}

}  // namespace
}  // namespace Kelvanto
