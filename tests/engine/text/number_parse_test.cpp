/*
 * Feeds texts to TryParseDouble, TryParseFloat, TryParseInt and TryParseInt64 and checks both the
 * returned flag and the out parameter. Accepted texts must give the exact nearest value, hence the
 * comparisons without tolerance. Rejected ones must leave the out parameter as it was, so the
 * tests fill it beforehand with a number that the text doesn't mean. The floating-point parsers
 * depend on a culture, and TryParseDouble also takes optional styles; the integer parsers take
 * neither.
 */
#include "engine/text/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/text_test_support.h"

namespace engine {
namespace {

class NumberParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
};

using texttest::C;

// The same text can mean different numbers: "1.5" is 15 in de-DE, where the point separates
// groups. Blanks around the number are skipped, digits may be missing on one side of the decimal
// separator, and cultures with a special minus sign also take the plain hyphen.
TEST_F(NumberParseTest, AcceptsFloatAndThousandsStyles) {
    struct Case {
        const char* culture;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"", "1.5", 1.5},
        {"", " \t1.5\n ", 1.5},
        {"", "-1.5", -1.5},
        {"", "+1.5", 1.5},
        {"", "1,234.5", 1234.5},
        {"", "1,2,3", 123},  // group sizes are not checked
        {"", "1,5", 15},     // a comma is the invariant group separator
        {"", "1e3", 1000},
        {"", "1.5E-3", 0.0015},
        {"", "2.5e+2", 250},
        {"", ".5", 0.5},
        {"", "5.", 5},
        {"", "007", 7},
        {"", "0.1", 0.1},
        {"", "123456789012345678901234567890", 1.2345678901234568e29},
        {"", "1e-400", 0},  // too small: zero
        {"en-US", "-1,234,567.891", -1234567.891},
        {"de-DE", "1,5", 1.5},
        {"de-DE", "1.234,5", 1234.5},
        {"de-DE", "1.5", 15},
        {"de-DE", "-1,5e3", -1500},
        {"fr-FR", "1\u202F234,5", 1234.5},
        {"fr-FR", "1 234,5", 1234.5},  // plain space for the no-break group separator
        {"fr-FR", "1\u00A0234,5", 1234.5},
        {"ar-SA", "1\u066B5", 1.5},
        {"ar-SA", "\u061C-1\u066B5", -1.5},
        {"ar-SA", "-1\u066B5", -1.5},
        {"fi-FI", "\u22121,5", -1.5},
        {"fi-FI", "-1,5", -1.5},
    };
    for (const Case& c : cases) {
        // -999 is not an expected value of any row, so a parser that reports success without
        // storing a result is caught.
        double v = -999;
        EXPECT_TRUE(TryParseDouble(c.text, C(c.culture), v)) << c.culture << ": \"" << c.text << "\"";
        EXPECT_EQ(v, c.expected) << c.culture << ": \"" << c.text << "\"";
    }
    double z = 1;
    ASSERT_TRUE(TryParseDouble("-0", Culture::Invariant(), z));
    // 0 and -0 compare equal, so only signbit shows that the sign was kept. Parsing keeps it
    // although the general format writes -0.0 as "0".
    EXPECT_TRUE(z == 0 && std::signbit(z));
}

// The whole text has to be used up: anything left after the number makes it fail. In de-DE "1,2,3"
// fails because the first comma is the decimal separator and the second has no role left. A group
// separator can't follow the decimal one or open the number. Too large a value such as 1e400 is
// refused, whereas 1e-400 is accepted as zero. Digits outside ASCII aren't taken.
TEST_F(NumberParseTest, RejectsAnythingElse) {
    struct Case {
        const char* culture;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},          {"", "   "},        {"", "abc"},        {"", "1.2abc"},   {"", "1.2.3"},
        {"", "1..2"},      {"", "--1"},        {"", "- 1"},        {"", "+-1"},      {"", "1e"},
        {"", "1e+"},       {"", "e5"},         {"", ",5"},         {"", "."},        {"", "-"},
        {"", "1 2"},       {"", "1-"},         {"", "(1)"},        {"", "$1"},       {"", "0x10"},
        {"", "1e400"},     {"", "-1e400"},     {"", "1.5\x01"},    {"", "\xFF"},     {"", "1,5.5,5"},
        {"", "١٢"},        {"de-DE", "1,2,3"}, {"de-DE", "1,5.5"}, {"ar-SA", "1.5"}, {"en-US", "1.5.0"},
        {"", "Infinityx"}, {"", "NaN1"},
    };
    for (const Case& c : cases) {
        double v = 42;
        EXPECT_FALSE(TryParseDouble(c.text, C(c.culture), v)) << c.culture << ": \"" << c.text << "\"";
        EXPECT_EQ(v, 42) << "out is untouched on failure";
    }
}

// The words are matched without regard to case and may carry a sign and surrounding blanks. A
// culture's own symbol is accepted in addition to them.
TEST_F(NumberParseTest, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> cases[] = {
        {"Infinity", inf}, {"-Infinity", -inf}, {"+Infinity", inf}, {"infinity", inf}, {" -INFINITY ", -inf},
    };
    for (const auto& [text, expected] : cases) {
        double v = 0;
        EXPECT_TRUE(TryParseDouble(text, Culture::Invariant(), v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    double v = 0;
    EXPECT_TRUE(TryParseDouble("NaN", Culture::Invariant(), v));
    // NaN is unequal even to itself, so isnan is needed in place of a comparison.
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(TryParseDouble("nan", C("de-DE"), v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(TryParseDouble("\u221E", C("en-US"), v));
    EXPECT_EQ(v, inf);
    EXPECT_TRUE(TryParseDouble("-\u221E", C("en-US"), v));
    EXPECT_EQ(v, -inf);
    EXPECT_TRUE(TryParseDouble("Infinity", C("en-US"), v));  // the invariant words work everywhere
    EXPECT_EQ(v, inf);
}

// Parentheses around the number make it negative, a sign may follow it, and the currency symbol
// may stand on either side with blanks between.
TEST_F(NumberParseTest, AnyStyleAllowsCurrencyParenthesesAndTrailingSign) {
    const CultureInfo& inv = Culture::Invariant();
    const std::pair<const char*, double> cases[] = {
        {"(1.5)", -1.5},
        {"1.5-", -1.5},
        {"\u00A41.5", 1.5},
        {"1.5\u00A4", 1.5},
        {"-\u00A4 1,000.5", -1000.5},
        {" 1.5 \u00A4 ", 1.5},
    };
    for (const auto& [text, expected] : cases) {
        double v = 0;
        EXPECT_TRUE(TryParseDouble(text, inv, v, NumberStyles::Any)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    double v = 0;
    // An opening parenthesis needs its closing one, and parentheses can't be combined with a sign,
    // since both would mark the number as negative.
    EXPECT_FALSE(TryParseDouble("(1.5", inv, v, NumberStyles::Any));
    EXPECT_FALSE(TryParseDouble("-(1.5)", inv, v, NumberStyles::Any));
    // The currency symbol comes from the culture passed in, here the euro sign.
    EXPECT_TRUE(TryParseDouble("12,50 \u20AC", C("de-DE"), v, NumberStyles::Any));
    EXPECT_EQ(v, 12.5);
    // Without the thousands style a group separator is left over.
    EXPECT_FALSE(TryParseDouble("1,000", inv, v, NumberStyles::Float));
    // These styles don't include an exponent, so parsing stops at the "e" and the rest counts as
    // left over.
    EXPECT_FALSE(TryParseDouble("1e5", inv, v, NumberStyles::Integer | NumberStyles::AllowDecimalPoint));
}

TEST_F(NumberParseTest, Floats) {
    const CultureInfo& inv = Culture::Invariant();
    float f = 0;
    ASSERT_TRUE(TryParseFloat("0.1", inv, f));
    EXPECT_EQ(f, 0.1f);
    ASSERT_TRUE(TryParseFloat("3.4e38", inv, f));
    EXPECT_EQ(f, 3.4e38f);
    // A value too small for a float becomes zero and still counts as success, as with doubles.
    ASSERT_TRUE(TryParseFloat("1e-50", inv, f));
    EXPECT_EQ(f, 0.0f);
    ASSERT_TRUE(TryParseFloat("2,5", C("de-DE"), f));
    EXPECT_EQ(f, 2.5f);
    // Nearest float to the decimal text, not the float of the nearest double.
    ASSERT_TRUE(TryParseFloat("1.00000005960464477539062500001", inv, f));
    // The text lies just above 1 + 2^-24, the midpoint between 1 and the next float. Going through
    // a double would lose the final digit, land exactly on the midpoint and round to the even
    // neighbour, 1.0.
    EXPECT_EQ(f, 1.00000011920928955078125f);
    f = 7;
    // The largest float is about 3.4028e38, so 3.5e38 is refused even though a double could hold
    // it. The value 7 has to survive both failed calls.
    EXPECT_FALSE(TryParseFloat("3.5e38", inv, f));
    EXPECT_FALSE(TryParseFloat("1.5x", inv, f));
    EXPECT_EQ(f, 7);
}

// Only an optional sign and ASCII digits are accepted, with blanks allowed around them. Decimal
// points, exponents and group separators all fail.
TEST_F(NumberParseTest, Integers) {
    // The lowest int is written as a subtraction because the literal 2147483648 doesn't fit in an
    // int.
    const std::pair<const char*, int> good[] = {
        {"0", 0},
        {"42", 42},
        {" 42 ", 42},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : good) {
        int v = 99;
        EXPECT_TRUE(TryParseInt(text, v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // The limits are tested one step beyond on both sides. The text of twenty nines exceeds 64
    // bits as well, so checking the range only after adding up the digits in a 64-bit integer
    // wouldn't be enough.
    for (const char* bad : {"", " ", "-", "+", "1.0", "1e3", "1 2", "1,000", "2147483648", "-2147483649",
                            "99999999999999999999", "0x1", "٣", "--1", "12a"}) {
        int v = 99;
        EXPECT_FALSE(TryParseInt(bad, v)) << bad;
        EXPECT_EQ(v, 99);
    }
    int64_t w = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", w));
    EXPECT_EQ(w, std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(TryParseInt64("9223372036854775807", w));
    EXPECT_EQ(w, std::numeric_limits<int64_t>::max());
    // One above the maximum; a sum that wrapped around would turn it into the lowest value.
    EXPECT_FALSE(TryParseInt64("9223372036854775808", w));
}

}  // namespace
}  // namespace engine
