/*
 * Compares the output of FormatNumber, FormatGeneral, their float variants and FormatInt with
 * exact texts in several cultures. Table-driven tests hand their rows to ExpectFormats, which
 * looks up each culture and formats the value. The other tests call the formatters directly
 * because they need a log listener, a float argument or a trip back through TryParseDouble. The
 * fixture resets the process state before each test.
 */
#include "engine/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/number_parse.h"

namespace engine {
namespace {

class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    // A missing culture raises no failure here, unlike in ExpectFormats: the invariant one stands
    // in, so the fault shows up as a wrong text such as "1234.5" where "1234,5" was expected.
    static const CultureInfo& C(const char* name) {
        const CultureInfo* c = Culture::Find(name);
        return c ? *c : Culture::Invariant();
    }
};

struct FormatCase {
    double value;
    const char* format;
    const char* culture;
    const char* expected;
};

// Must return void, because ASSERT_NE leaves the function with a plain return.
void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        const CultureInfo* culture = Culture::Find(c.culture);
        // A culture that isn't found ends this helper and skips the remaining rows; the calling
        // test still runs on.
        ASSERT_NE(culture, nullptr) << c.culture;
        // Every row fails at this same place, so the message carries the value, format and culture
        // that identify it.
        EXPECT_EQ(FormatNumber(c.value, c.format, *culture), c.expected)
            << c.value << " \"" << c.format << "\" in \"" << c.culture << "\"";
    }
}

// Positions are saved with "0.00" in the current culture.
TEST_F(NumberFormatTest, TwoDecimalsInSeveralCultures) {
    // This pattern neither groups digits nor switches to an exponent: 1e20 is written with all 21
    // integer digits. Rounding can add an integer digit, as 9.995 carries over into 10.00.
    ExpectFormats({
        {1.5, "0.00", "", "1.50"},
        {1.5, "0.00", "en-US", "1.50"},
        {1.5, "0.00", "de-DE", "1,50"},
        {-2.5, "0.00", "de-DE", "-2,50"},
        {0, "0.00", "de-DE", "0,00"},
        {1234567.891, "0.00", "", "1234567.89"},
        {1234567.891, "0.00", "de-DE", "1234567,89"},
        {1e20, "0.00", "", "100000000000000000000.00"},
        {123.456e-12, "0.00", "", "0.00"},
        // Half away from zero on the decimal value (15 significant digits): 1.005 and 2.345 are stored
        // a little below their decimal texts but round up; 0.125 is exact and rounds away from zero.
        {1.005, "0.00", "", "1.01"},
        {2.345, "0.00", "en-US", "2.35"},
        {0.125, "0.00", "", "0.13"},
        {-0.125, "0.00", "", "-0.13"},
        {0.994, "0.00", "", "0.99"},
        {9.995, "0.00", "", "10.00"},
        // Rounded away to zero: no minus sign.
        {-0.001, "0.00", "", "0.00"},
        {-0.0, "0.00", "", "0.00"},
    });
}

// A "0" always produces a digit, so 7 in "000" gives 007, while "#" drops zeros that carry no
// value. The decimal point goes away when no digit follows it, so 3 in ".##" gives 3, and a zero
// value with only "#" placeholders gives an empty text. Integer digits are never cut for lack of
// placeholders: 12.345 in ".##" gives 12.35.
TEST_F(NumberFormatTest, CustomPlaceholders) {
    ExpectFormats({
        {0.5, "0", "", "1"},
        {1.5, "0", "", "2"},
        {2.5, "0", "", "3"},
        {-2.5, "0", "", "-3"},
        {0.4, "0", "", "0"},
        {1.5, "0.##", "", "1.5"},
        {2, "0.##", "", "2"},
        {2.345, "0.##", "de-DE", "2,35"},
        {0.001, "0.##", "", "0"},
        {-0.001, "0.##", "", "0"},
        {0.5, ".##", "", ".5"},
        {12.345, ".##", "", "12.35"},
        {3, ".##", "", "3"},
        {0, ".##", "", ""},
        {0.5, "##.###", "", ".5"},
        {1.23456, "##.###", "", "1.235"},
        {1234.5, "##.###", "", "1234.5"},
        {0, "#", "", ""},
        {12.5, "#", "", "13"},
        {0.05, "0.0", "", "0.1"},
        {0.04, "0.0", "", "0.0"},
        {7, "000", "", "007"},
        {7, "#0.0#", "", "7.0"},
        {-7, "000", "", "-007"},
    });
}

// Commas between digit placeholders turn on grouping with the culture's own sizes, so hi-IN gives
// 12,34,567. A comma at the end of the integer part divides by 1000 instead: "0,," turns
// 1234567890 into 1234.56789, written as 1235. A percent sign multiplies by 100 and a per mille
// sign by 1000.
TEST_F(NumberFormatTest, CustomGroupsScalingLiteralsAndSections) {
    // The second section serves negative values and writes no minus sign of its own. The choice
    // takes rounding into account: -0.001 in "0.00;(0.00)" rounds to zero and gets the first
    // section, and -0.2 gets the third where there is one. In exponents, "E+" writes the sign in
    // both directions and "E-" only for negative ones, and the zeros after it set the minimum
    // number of digits.
    ExpectFormats({
        {1234567.891, "#,##0.00", "en-US", "1,234,567.89"},
        {1234567.891, "#,##0.00", "de-DE", "1.234.567,89"},
        {1234567.891, "#,##0.00", "fr-FR", "1\u202F234\u202F567,89"},
        {-1234.5, "#,#", "", "-1,235"},
        {12, "#,##0", "", "12"},
        {1234567, "#,##0", "hi-IN", "12,34,567"},
        {1234567890, "0,,", "", "1235"},
        {1234567890, "#,##0,", "", "1,234,568"},
        {0.256, "0%", "", "26%"},
        {0.0256, "0.0\u2030", "", "25.6\u2030"},
        {5, "0 'kg'", "", "5 kg"},
        {5, "0 \"m\"", "", "5 m"},
        {5, "\\#0", "", "#5"},
        {-1.5, "0.00;(0.00)", "", "(1.50)"},
        {1.5, "0.00;(0.00)", "", "1.50"},
        {-0.001, "0.00;(0.00)", "", "0.00"},
        {0, "0;-0;'zero'", "", "zero"},
        {-0.2, "0;(0);'zero'", "", "zero"},
        {12345, "0.00E+00", "", "1.23E+04"},
        {0.00012, "0.0e0", "", "1.2e-4"},
        {12345, "0.0E-0", "de-DE", "1,2E4"},
        {0, "0.0E+0", "", "0.0E+0"},
    });
}

// A letter with an optional precision; F and N use two decimals without one. E pads its exponent
// to three digits, G and R to two. G turns to an exponent once the decimal exponent reaches the
// precision: 123456 in G3 has exponent 5 and becomes 1.23E+05. R writes as many digits as reading
// back needs, so 0.1 + 0.2 shows its 17 digits where plain G rounds to 0.3.
TEST_F(NumberFormatTest, StandardFormats) {
    ExpectFormats({
        {1.005, "F2", "", "1.01"},
        {2.5, "F0", "", "3"},
        {1, "F", "", "1.00"},
        {-0.004, "F2", "", "0.00"},
        {1234.5, "F1", "de-DE", "1234,5"},
        {-1234567.891, "N2", "en-US", "-1,234,567.89"},
        {-1234567.891, "N2", "de-DE", "-1.234.567,89"},
        {1234567, "N0", "hi-IN", "12,34,567"},
        {0.5, "N", "", "0.50"},
        {12345, "E2", "", "1.23E+004"},
        {-0.00012345, "e3", "", "-1.235e-004"},
        {0.1, "R", "", "0.1"},
        {0.1 + 0.2, "R", "", "0.30000000000000004"},
        {0.1 + 0.2, "G", "", "0.3"},
        {0.1 + 0.2, "G17", "", "0.30000000000000004"},
        {123456, "G3", "", "1.23E+05"},
        {1e15, "R", "", "1E+15"},
        {std::numeric_limits<double>::max(), "R", "", "1.7976931348623157E+308"},
    });
}

TEST_F(NumberFormatTest, UnknownStandardFormatLogsAndUsesGeneral) {
    std::vector<std::string> lines;
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    int id = Log::AddListener([&](LogLevel, const std::string& m) { lines.push_back(m); });
    EXPECT_EQ(FormatNumber(1.5, "X2", Culture::Invariant()), "1.5");
    Log::RemoveListener(id);
    // Has to be an ASSERT, since the next line indexes the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FormatNumber: unsupported format \"X2\", using the general format");
}

// At most 15 significant digits are written, without trailing zeros. Exponent form starts at 1e15
// and below 0.0001: 123456789012345 stays plain, while 1e-5 becomes 1E-05. The digits before the
// point count too, so 1700000000.123456 keeps only five decimals.
TEST_F(NumberFormatTest, GeneralFormat) {
    const CultureInfo& inv = Culture::Invariant();
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1234.5, "1234.5"},
        {-1234.5, "-1234.5"},
        {1e21, "1E+21"},
        {1e15, "1E+15"},
        {123456789012345, "123456789012345"},
        {12345678901234567890.0, "1.23456789012346E+19"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {2.5e100, "2.5E+100"},
        {1.0 / 3, "0.333333333333333"},
        {0, "0"},
        {-0.0, "0"},  // the sign of zero is not written
        {1700000000.123456, "1700000000.12346"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FormatGeneral(value, inv), expected) << value;
    EXPECT_EQ(FormatGeneral(1234.5, C("de-DE")), "1234,5");
    EXPECT_EQ(FormatGeneral(-1.5e-7, C("de-DE")), "-1,5E-07");
    // The minus sign of this culture is two characters, an Arabic letter mark and a hyphen, and
    // its decimal separator is U+066B. The digits stay ASCII.
    EXPECT_EQ(FormatGeneral(-0.5, C("ar-SA")), "\u061C-0\u066B5");
}

// Infinities and NaN bypass the pattern, so neither "0.00" nor "F2" adds decimals to them. Only
// the symbol and the sign depend on the culture.
TEST_F(NumberFormatTest, NonFiniteValuesUseCultureSymbols) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatGeneral(nan, Culture::Invariant()), "NaN");
    EXPECT_EQ(FormatGeneral(inf, Culture::Invariant()), "Infinity");
    EXPECT_EQ(FormatNumber(-inf, "0.00", Culture::Invariant()), "-Infinity");
    EXPECT_EQ(FormatGeneral(inf, C("en-US")), "\u221E");
    EXPECT_EQ(FormatNumber(-inf, "F2", C("de-DE")), "-\u221E");
}

// The limit of seven digits also moves the switch to an exponent: 16777216 has eight integer
// digits and becomes 1.677722E+07.
TEST_F(NumberFormatTest, FloatsUseSevenDigits) {
    const CultureInfo& inv = Culture::Invariant();
    EXPECT_EQ(FormatGeneralFloat(0.1f, inv), "0.1");
    EXPECT_EQ(FormatGeneralFloat(1.1f, inv), "1.1");
    EXPECT_EQ(FormatGeneralFloat(3.14159274f, inv), "3.141593");
    EXPECT_EQ(FormatGeneralFloat(16777216.0f, inv), "1.677722E+07");
    EXPECT_EQ(FormatGeneralFloat(2.5f, C("de-DE")), "2,5");
    // Widening first would show the float's binary error.
    EXPECT_EQ(FormatGeneral(0.1f, inv), "0.100000001490116");
    // The float nearest to 1.005 is about 1.00499999523. At seven digits that reads 1.005000 and
    // rounds up to 1.01; widened to double it keeps 15 digits, stays below the half and gives
    // 1.00.
    EXPECT_EQ(FormatNumberFloat(1.005f, "0.00", inv), "1.01");
    EXPECT_EQ(FormatNumber(1.005f, "0.00", inv), "1.00");
    EXPECT_EQ(FormatNumberFloat(0.1f, "R", inv), "0.1");
}

TEST_F(NumberFormatTest, IntegersIgnoreCulture) {
    for (const char* name : {"", "de-DE", "ar-SA", "fi-FI"}) {
        SCOPED_TRACE(name);
        (void)C(name);
        EXPECT_EQ(FormatInt(0), "0");
        EXPECT_EQ(FormatInt(-5), "-5");
        EXPECT_EQ(FormatInt(1234567), "1234567");
        // The lowest int64_t has no positive counterpart, so code that negates first and then
        // writes the digits would overflow here.
        EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    }
}

// Saved doubles are written in the general format and read back in the same culture.
TEST_F(NumberFormatTest, GeneralFormatReadsBackInTheSameCulture) {
    // None of these has more than 15 significant digits, which is why the general format can
    // return each of them exactly.
    const double values[] = {0.1,           1234.5,         -987654.321, 1e-10,
                             6.02214076e23, 1e21,           0,           123456789012345,
                             -0.000123,     1700000000.125, 42,          3.25e-300};
    for (const char* name : {"", "en-US", "de-DE", "fr-FR", "ar-SA", "fi-FI", "hi-IN", "ru-RU"}) {
        const CultureInfo& culture = C(name);
        for (double v : values) {
            std::string text = FormatGeneral(v, culture);
            // -1 isn't among the values, so an out parameter left untouched can't pass for a
            // match.
            double back = -1;
            EXPECT_TRUE(TryParseDouble(text, culture, back)) << name << ": " << text;
            EXPECT_EQ(back, v) << name << ": " << text;
        }
    }
    // Only 15 digits are written: 1/3 comes back as the nearest double to 0.333333333333333.
    double third = 0;
    ASSERT_TRUE(TryParseDouble(FormatGeneral(1.0 / 3, C("de-DE")), C("de-DE"), third));
    EXPECT_EQ(third, 0.333333333333333);
    // The largest doubles: 15 digits rounded up would lie beyond the range and read back as no
    // number, so their digits are cut.
    const double max = std::numeric_limits<double>::max();
    // Plain rounding to 15 digits would end in 232, above the largest double; cutting gives 231.
    EXPECT_EQ(FormatGeneral(max, Culture::Invariant()), "1.79769313486231E+308");
    EXPECT_EQ(FormatGeneral(-max, C("de-DE")), "-1,79769313486231E+308");
    // Three digits would round to 1.80E+308, also out of range, so this precision is cut as well.
    EXPECT_EQ(FormatNumber(max, "G3", Culture::Invariant()), "1.79E+308");
    EXPECT_EQ(FormatGeneral(1.7976931348623e308, Culture::Invariant()), "1.7976931348623E+308") << "in range";
    // The neighbour below the maximum would round up beyond the range too. Cut digits no longer
    // equal the value, so only a finite result is asked for.
    for (double v : {max, -max, std::nextafter(max, 0.0)}) {
        double back = 0;
        EXPECT_TRUE(TryParseDouble(FormatGeneral(v, C("fr-FR")), C("fr-FR"), back)) << v;
        EXPECT_TRUE(std::isfinite(back));
    }
    // "R" always reads back exactly.
    for (double v : {1.0 / 3, 0.1 + 0.2, std::numeric_limits<double>::max(), 5e-324}) {
        // The list includes both ends of the positive range: the largest double and 5e-324, the
        // smallest one above zero.
        double back = 0;
        ASSERT_TRUE(TryParseDouble(FormatNumber(v, "R", C("de-DE")), C("de-DE"), back)) << v;
        EXPECT_EQ(back, v);
    }
}

}  // namespace
}  // namespace engine
