/*
 * Formats fixed dates and compares the text exactly, across the round-trip form, the general form,
 * one-letter standard patterns and custom patterns. A pattern of a single letter selects a
 * standard format; anything longer is read field by field, with separators and names taken from
 * the culture. Most cases share one afternoon value whose kind is Unspecified, while zone output
 * is tested with values that carry a kind and an offset in minutes. Dates outside the valid range
 * are clamped, and an unknown letter falls back to the general form with one log line.
 */
#include "engine/text/date_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/text_test_support.h"

namespace engine {
namespace {

using texttest::Make;

using texttest::C;

class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    // Monday 2024-05-06 15:04:05.1234567
    const DateTime afternoon = Make(2024, 5, 6, 15, 4, 5, 1234567);
};

TEST_F(DateFormatTest, RoundTripText) {
    // The argument after the seconds counts ticks of 100 nanoseconds, so 1 prints as .0000001. The
    // last argument is the offset in minutes: -330 is -05:30. The suffix follows the kind: Z for
    // Utc, an offset for Local even when it is zero, and nothing for Unspecified.
    const std::pair<DateTime, const char*> cases[] = {
        {Make(2024, 5, 6, 15, 4, 5, 1234567, DateTimeKind::Utc), "2024-05-06T15:04:05.1234567Z"},
        {Make(2024, 5, 6, 15, 4, 5, 1, DateTimeKind::Local, 120), "2024-05-06T15:04:05.0000001+02:00"},
        {Make(2024, 5, 6, 15, 4, 5, 0, DateTimeKind::Local, -330), "2024-05-06T15:04:05.0000000-05:30"},
        {Make(2024, 5, 6, 15, 4, 5, 0, DateTimeKind::Local, 0), "2024-05-06T15:04:05.0000000+00:00"},
        {Make(2024, 5, 6, 15, 4, 5), "2024-05-06T15:04:05.0000000"},
        {DateTime{}, "0001-01-01T00:00:00.0000000"},
        {DateTime{DateTime::MaxTicks, DateTimeKind::Utc, 0}, "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(FormatRoundTrip(value), expected);
        EXPECT_EQ(FormatDate(value, "O", C("ar-SA")), expected);  // the same in every culture
        EXPECT_EQ(FormatDate(value, "o", C("de-DE")), expected);
    }
}

TEST_F(DateFormatTest, GeneralDateText) {
    const DateTime value = Make(2024, 5, 6, 15, 4, 5, 1234567);
    EXPECT_EQ(FormatGeneralDate(value, Culture::Invariant()), "05/06/2024 15:04:05");
    EXPECT_EQ(FormatGeneralDate(value, C("en-US")), "5/6/2024 3:04:05 PM");
    EXPECT_EQ(FormatGeneralDate(value, C("de-DE")), "06.05.2024 15:04:05");
    EXPECT_EQ(FormatGeneralDate(value, C("fr-FR")), "06/05/2024 15:04:05");
    EXPECT_EQ(FormatGeneralDate(value, C("fi-FI")), "6.5.2024 15.04.05");
    // The designator comes before the hour in Korean, so its place is part of the culture's
    // pattern.
    EXPECT_EQ(FormatGeneralDate(value, C("ko-KR")), "2024. 5. 6. \uC624\uD6C4 3:04:05");
    EXPECT_EQ(FormatDate(value, "G", C("en-US")), "5/6/2024 3:04:05 PM");
    // An empty pattern means the same as "G".
    EXPECT_EQ(FormatDate(value, "", C("en-US")), "5/6/2024 3:04:05 PM");
    // On the 12-hour clock both midnight and noon show 12; only the designator tells them apart.
    EXPECT_EQ(FormatGeneralDate(Make(2024, 1, 2, 0, 0, 0), C("en-US")), "1/2/2024 12:00:00 AM");
    EXPECT_EQ(FormatGeneralDate(Make(2024, 1, 2, 12, 0, 0), C("en-US")), "1/2/2024 12:00:00 PM");
}

TEST_F(DateFormatTest, CustomPatterns) {
    struct Case {
        const char* pattern;
        const char* culture;
        const char* expected;
    };
    // Repeating a letter sets the width: for 2024, "y" gives 24, "yyy" gives 2024 and "yyyyy" pads
    // to 02024. A fraction is cut, not rounded. The percent sign makes a lone letter a custom
    // field, so "%M" gives 5, where "M" alone is a standard pattern and gives "May 6". Quotes and
    // the backslash turn letters into plain text.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss.fff", "", "2024-05-06 15:04:05.123"},
        {"d/M/yy h:m:s t", "", "6/5/24 3:4:5 P"},
        {"y yy yyy yyyyy", "", "24 24 2024 02024"},
        {"dddd, MMMM d", "", "Monday, May 6"},
        {"ddd MMM", "", "Mon May"},
        {"hh tt", "", "03 PM"},
        {"H:mm:ss.fffffff", "", "15:04:05.1234567"},
        {"ss.FFF", "", "05.123"},
        {"'Day' d", "", "Day 6"},
        {"\"at\" HH", "", "at 15"},
        {"\\d d", "", "d 6"},
        {"%d", "", "6"},
        {"%M", "", "5"},
        {"dd/MM/yyyy", "de-DE", "06.05.2024"},  // '/' is the culture's date separator
        {"HH:mm", "fi-FI", "15.04"},            // ':' is the culture's time separator
        {"dddd, d. MMMM yyyy", "de-DE", "Montag, 6. Mai 2024"},
        {"d MMMM", "ru-RU", "6 мая"},        // genitive next to the day
        {"MMMM yyyy", "ru-RU", "май 2024"},  // nominative alone
        {"tt h:mm", "ja-JP", "\u5348\u5F8C 3:04"},
        {"g yyyy", "", "A.D. 2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDate(afternoon, c.pattern, C(c.culture)), c.expected)
            << c.pattern << " in " << c.culture;
}

TEST_F(DateFormatTest, FractionWithoutTrailingZerosDropsItsDot) {
    // With F, trailing zeros vanish, and a zero fraction takes the dot before it along. With f,
    // the zeros stay.
    EXPECT_EQ(FormatDate(Make(2024, 5, 6, 15, 4, 5), "HH:mm:ss.FFF", Culture::Invariant()), "15:04:05");
    // 5000000 ticks are half a second, so .500 shrinks to .5.
    EXPECT_EQ(FormatDate(Make(2024, 5, 6, 15, 4, 5, 5000000), "HH:mm:ss.FFF", Culture::Invariant()),
              "15:04:05.5");
    EXPECT_EQ(FormatDate(Make(2024, 5, 6, 15, 4, 5), "ss.fff", Culture::Invariant()), "05.000");
}

TEST_F(DateFormatTest, OffsetsAndKinds) {
    const DateTime local = Make(2024, 5, 6, 15, 4, 5, 0, DateTimeKind::Local, -330);
    const DateTime utc = Make(2024, 5, 6, 15, 4, 5, 0, DateTimeKind::Utc);
    const CultureInfo& inv = Culture::Invariant();
    EXPECT_EQ(FormatDate(local, "z|zz|zzz|K", inv), "-5|-05|-05:30|-05:30");
    EXPECT_EQ(FormatDate(utc, "zzz|K", inv), "+00:00|Z");
    // An Unspecified value has no zone: "zzz" still writes a zero offset, but "K" writes nothing.
    EXPECT_EQ(FormatDate(afternoon, "zzz|K", inv), "+00:00|");
    // "U" converts to UTC first by subtracting the offset: 15:04:05 minus -05:30 is 20:34:05.
    EXPECT_EQ(FormatDate(local, "U", inv), "Monday, 06 May 2024 20:34:05");
    // Converting past the first day clamps to it instead of writing a garbage date.
    const DateTime first{0, DateTimeKind::Local, 120};
    // Tick 0 at +02:00 would lie two hours before the first representable moment.
    EXPECT_EQ(FormatDate(first, "U", inv), "Monday, 01 January 0001 00:00:00");
    EXPECT_EQ(FormatRoundTrip(DateTime{-5, DateTimeKind::Utc, 0}), "0001-01-01T00:00:00.0000000Z");
}

TEST_F(DateFormatTest, StandardPatterns) {
    struct Case {
        const char* pattern;
        const char* culture;
        const char* expected;
    };
    // The trailing "Z" of "u" and "GMT" of "R" are fixed text here: the value is Unspecified and
    // its clock time is printed unchanged.
    const Case cases[] = {
        {"d", "en-US", "5/6/2024"},
        {"D", "en-US", "Monday, May 6, 2024"},
        {"t", "en-US", "3:04 PM"},
        {"T", "de-DE", "15:04:05"},
        {"f", "de-DE", "Montag, 6. Mai 2024 15:04"},
        {"F", "", "Monday, 06 May 2024 15:04:05"},
        {"g", "en-US", "5/6/2024 3:04 PM"},
        {"M", "en-US", "May 6"},
        {"Y", "de-DE", "Mai 2024"},
        {"s", "de-DE", "2024-05-06T15:04:05"},
        {"u", "de-DE", "2024-05-06 15:04:05Z"},
        {"R", "de-DE", "Mon, 06 May 2024 15:04:05 GMT"},  // English names in every culture
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDate(afternoon, c.pattern, C(c.culture)), c.expected)
            << c.pattern << " in " << c.culture;
}

TEST_F(DateFormatTest, UnknownStandardPatternLogsAndUsesGeneral) {
    std::vector<std::string> lines;
    int id = Log::AddListener([&](LogLevel, const std::string& m) { lines.push_back(m); });
    // The fallback keeps the requested culture, hence the en-US form.
    EXPECT_EQ(FormatDate(afternoon, "Q", C("en-US")), "5/6/2024 3:04:05 PM");
    Log::RemoveListener(id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FormatDate: unknown standard pattern \"Q\", using the general date");
}

}  // namespace
}  // namespace engine
