#include "engine/text/date_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/text_test_support.h"
#include "engine/text/date_format.h"

namespace engine {
namespace {

using texttest::Make;

using texttest::C;

// Values compare with their kind and offset; the round-trip text shows all three.
void ExpectSame(const DateTime& actual, const DateTime& expected) {
    // Ticks hold the clock time in the value's own offset, so equal ticks alone do not mean the
    // same moment. That is why kind and offset are compared as well.
    EXPECT_EQ(actual.ticks, expected.ticks) << FormatRoundTrip(actual) << " vs " << FormatRoundTrip(expected);
    EXPECT_EQ(actual.kind, expected.kind) << FormatRoundTrip(actual);
    EXPECT_EQ(actual.offsetMinutes, expected.offsetMinutes) << FormatRoundTrip(actual);
}

class DateParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
};

TEST_F(DateParseTest, RoundTripTextReadsBackToTheTick) {
    // Chosen for the edges: a single tick, the last tick of a second at the end of a year, a leap
    // day, a Local value with zero offset, and the first and last dates that can be held.
    const DateTime values[] = {
        Make(2024, 5, 6, 15, 4, 5, 1234567, DateTimeKind::Utc),
        Make(2024, 5, 6, 15, 4, 5, 1, DateTimeKind::Local, 120),
        Make(1999, 12, 31, 23, 59, 59, 9999999, DateTimeKind::Local, -330),
        Make(2024, 2, 29, 0, 0, 0, 0, DateTimeKind::Local, 0),
        Make(2024, 5, 6, 15, 4, 5, 7654321),
        DateTime{},
        DateTime{DateTime::MaxTicks, DateTimeKind::Utc, 0},
    };
    for (const DateTime& v : values) {
        const std::string text = FormatRoundTrip(v);
        SCOPED_TRACE(text);
        DateTime tolerant, exact;
        ASSERT_TRUE(TryParseDate(text, Culture::Invariant(), tolerant));
        ExpectSame(tolerant, v);
        // The same text goes through both parsers, which must agree on kind and offset too.
        ASSERT_TRUE(TryParseDateExact(text, "O", Culture::Invariant(), exact));
        ExpectSame(exact, v);
        // Any culture reads it the same way, also one that has a day named "T" (Tuesday in et-EE).
        for (const char* culture : {"de-DE", "et-EE"}) {
            ASSERT_TRUE(TryParseDate(text, C(culture), tolerant)) << culture;
            ExpectSame(tolerant, v);
        }
        // Closes the circle: writing the parsed value again must give the identical text.
        EXPECT_EQ(FormatRoundTrip(exact), text);
    }
}

TEST_F(DateParseTest, GeneralDateTextReadsBackInTheCultureThatWroteIt) {
    // Days up to 12 make day and month ambiguous; each must come back unexchanged.
    const DateTime values[] = {Make(2024, 5, 6, 15, 4, 5),     Make(2024, 6, 5, 9, 0, 0),
                               Make(1999, 12, 31, 23, 59, 59), Make(2024, 1, 2, 0, 0, 0),
                               Make(2024, 1, 2, 12, 30, 0),    Make(2051, 11, 10, 1, 2, 3)};
    // The list mixes day-first, month-first and year-first cultures, designators before and after
    // the time, and scripts whose patterns contain direction marks or native words. What the
    // formatter writes for them must be readable as it stands.
    for (const char* name :
         {"", "en-US", "de-DE", "en-GB", "fr-FR", "es-ES", "ru-RU", "ja-JP", "zh-CN", "ko-KR", "ar-SA",
          "fi-FI", "hi-IN", "pt-BR", "fr-CA", "bg-BG", "he-IL", "th-TH"}) {
        const CultureInfo& culture = C(name);
        for (const DateTime& v : values) {
            const std::string text = FormatGeneralDate(v, culture);
            DateTime back;
            EXPECT_TRUE(TryParseDate(text, culture, back)) << name << ": " << text;
            EXPECT_EQ(back.ticks, v.ticks) << name << ": " << text << " read as " << FormatRoundTrip(back);
            // The general form writes no zone, so none may be invented when it is read.
            EXPECT_EQ(back.kind, DateTimeKind::Unspecified);
            EXPECT_TRUE(TryParseDateExact(text, "G", culture, back)) << name << ": " << text;
            EXPECT_EQ(back.ticks, v.ticks) << name << ": " << text;
            // The long date with its names reads back too.
            const std::string full = FormatDate(v, "F", culture);
            // Needs the culture's month and weekday names to be recognised in the form used beside
            // a day number, such as the genitive.
            EXPECT_TRUE(TryParseDate(full, culture, back)) << name << ": " << full;
            EXPECT_EQ(back.ticks, v.ticks) << name << ": " << full;
        }
    }
}

TEST_F(DateParseTest, DayAndMonthFollowTheCulture) {
    struct Case {
        const char* culture;
        const char* text;
        int month, day;
    };
    // The same digits change meaning with the culture: "5/6/2024" is 6 May in en-US and 5 June in
    // en-GB. The separator does not decide the order, as "2024-05-06" in de-DE shows.
    const Case cases[] = {
        {"en-US", "5/6/2024", 5, 6},   {"en-GB", "5/6/2024", 6, 5}, {"de-DE", "5.6.2024", 6, 5},
        {"", "05/06/2024", 5, 6},      {"ja-JP", "2024/5/6", 5, 6}, {"de-DE", "2024-05-06", 5, 6},
        {"en-GB", "2024/05/06", 5, 6},  // a leading year is always year-month-day
        {"ja-JP", "5/6/2024", 5, 6},    // a trailing year in a year-first culture: its month-day order
    };
    for (const Case& c : cases) {
        DateTime d;
        ASSERT_TRUE(TryParseDate(c.text, C(c.culture), d)) << c.culture << ": " << c.text;
        EXPECT_EQ(d.Year(), 2024);
        EXPECT_EQ(d.Month(), c.month) << c.culture << ": " << c.text;
        EXPECT_EQ(d.Day(), c.day) << c.culture << ": " << c.text;
    }
}

TEST_F(DateParseTest, TolerantForms) {
    struct Case {
        const char* culture;
        const char* text;
        const char* expected;  // round-trip text of the result
    };
    // Two-digit years get a century: 24 becomes 2024 and 99 becomes 1999. Fraction digits past the
    // seventh are dropped, so .123456789 ends as .1234567. An hour may stand alone only with a
    // designator, and 12:30 AM is 00:30. Offsets may be written +02:00, -0530 or +2. A month
    // abbreviation may lack its dot, and a designator its inner space.
    const Case cases[] = {
        {"en-US", "5/6/2024 3:04 PM", "2024-05-06T15:04:00.0000000"},
        {"en-US", "5/6/2024 3:04:05 pm", "2024-05-06T15:04:05.0000000"},
        {"en-US", "5/6/2024 15:04", "2024-05-06T15:04:00.0000000"},
        {"en-US", "5/6/2024 3 PM", "2024-05-06T15:00:00.0000000"},
        {"en-US", "5/6/2024 12:30 AM", "2024-05-06T00:30:00.0000000"},
        {"en-US", "  5/6/24  ", "2024-05-06T00:00:00.0000000"},
        {"en-US", "5/6/99", "1999-05-06T00:00:00.0000000"},
        {"en-US", "5-6-2024", "2024-05-06T00:00:00.0000000"},
        {"en-US", "May 6, 2024", "2024-05-06T00:00:00.0000000"},
        {"en-US", "Monday, May 6, 2024 3:04:05 PM", "2024-05-06T15:04:05.0000000"},
        {"en-US", "6 May 2024", "2024-05-06T00:00:00.0000000"},
        {"en-US", "2024 May 6", "2024-05-06T00:00:00.0000000"},
        {"en-US", "6-may-2024 15:04", "2024-05-06T15:04:00.0000000"},
        {"en-US", "PM 3:04 5/6/2024", nullptr},  // the date comes first
        {"", "2024-05-06", "2024-05-06T00:00:00.0000000"},
        {"", "2024-05-06T15:04", "2024-05-06T15:04:00.0000000"},
        {"", "2024-05-06 15:04:05.5", "2024-05-06T15:04:05.5000000"},
        {"", "2024-05-06T15:04:05.123456789", "2024-05-06T15:04:05.1234567"},
        {"", "2024-05-06T15:04:05Z", "2024-05-06T15:04:05.0000000Z"},
        {"", "2024-05-06 15:04:05 UTC", "2024-05-06T15:04:05.0000000Z"},
        {"", "2024-05-06T15:04:05+02:00", "2024-05-06T15:04:05.0000000+02:00"},
        {"", "2024-05-06T15:04:05-0530", "2024-05-06T15:04:05.0000000-05:30"},
        {"", "2024-05-06 15:04 +2", "2024-05-06T15:04:00.0000000+02:00"},
        {"de-DE", "6. Mai 2024", "2024-05-06T00:00:00.0000000"},
        {"de-DE", "Montag, 6. Mai 2024 15:04", "2024-05-06T15:04:00.0000000"},
        {"de-DE", "06.05.24", "2024-05-06T00:00:00.0000000"},
        {"de-DE", "6 May 2024", "2024-05-06T00:00:00.0000000"},  // English names work everywhere
        {"es-ES", "6 de mayo de 2024", "2024-05-06T00:00:00.0000000"},
        {"fr-FR", "6 janv. 2024", "2024-01-06T00:00:00.0000000"},
        {"fr-FR", "6 janv 2024", "2024-01-06T00:00:00.0000000"},
        {"es-MX", "6/5/2024 3:04 p. m.", "2024-05-06T15:04:00.0000000"},
        {"es-MX", "6/5/2024 3:04 p.m.", "2024-05-06T15:04:00.0000000"},
        {"ko-KR", "2024. 5. 6. \uC624\uD6C4 3:04:05", "2024-05-06T15:04:05.0000000"},
        {"fr-CA", "2024-05-06 15 h 04 min 05 s", "2024-05-06T15:04:05.0000000"},
        {"fi-FI", "6.5.2024 15.04.05", "2024-05-06T15:04:05.0000000"},
        {"ja-JP", "2024\u5E745\u67086\u65E5", "2024-05-06T00:00:00.0000000"},
    };
    for (const Case& c : cases) {
        DateTime d;
        bool ok = TryParseDate(c.text, C(c.culture), d);
        // When the parse succeeds against expectation, the message shows what was read. The
        // continue skips the checks meant for successes.
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok) << c.culture << ": " << c.text << " read as " << FormatRoundTrip(d);
            continue;
        }
        EXPECT_TRUE(ok) << c.culture << ": " << c.text;
        if (ok) {
            EXPECT_EQ(FormatRoundTrip(d), c.expected) << c.culture << ": " << c.text;
        }
    }
}

TEST_F(DateParseTest, RejectsWhatIsNotADate) {
    // Each text breaks one rule or lacks a part. "5/6" has no year and "10:30" no date, while
    // "5/6/2024 15" has a bare hour without a designator. 13:00 contradicts PM, and 6 May 2024 was
    // a Monday, so "Tuesday" is refused. Offsets end at 14:00, which makes +14:01 the first one
    // too large. A "Z" needs a time before it, and leftover text such as "junk" spoils an
    // otherwise good date.
    const char* const texts[] = {
        "",
        "   ",
        "hello",
        "10:30",
        "5/6",
        "2024",
        "1.5",
        "5/6/2024 25:00",
        "5/6/2024 13:00 PM",
        "5/6/2024 12:60",
        "2/30/2024",
        "13/5/2024",
        "5/6/2024 3:04:05 PM junk",
        "5/6/2024 15",
        "Tuesday, May 6, 2024",
        "2024-05-06T15:04:05+14:01",
        "2024-05-06T15:04:05+15:00",
        "2024-05-06T",
        "2024-05-06Z",
        "5/6/2024 AM PM",
        "May June 2024",
        "5/6/12345",
        "0/6/2024",
        "5/6/2024 3:04:05 PM +",
        "\xFF\xFE",
        "9999-12-31T23:59:60",
        "5//6",
    };
    for (const char* text : texts) {
        // 123 ticks is a marker that differs from a default DateTime, so a parser that cleared the
        // output before failing would be noticed.
        DateTime d{123, DateTimeKind::Utc, 0};
        EXPECT_FALSE(TryParseDate(text, C("en-US"), d)) << text << " read as " << FormatRoundTrip(d);
        EXPECT_EQ(d.ticks, 123) << "out is untouched on failure";
    }
}

// Dates written in one culture and read in another may swap day and month or fail; callers try
// several cultures and check plausibility.
TEST_F(DateParseTest, ForeignTextsAreReadInTheGivenCultureOrder) {
    DateTime d;
    ASSERT_TRUE(TryParseDate("5/6/2024 3:04:05 PM", C("de-DE"), d));  // the en-US text in de-DE
    EXPECT_EQ(d.Month(), 6);
    EXPECT_EQ(d.Day(), 5);
    // Day-first order makes 13 the month, which is impossible. The parser must fail here instead
    // of quietly trying the other order.
    EXPECT_FALSE(TryParseDate("5/13/2024 3:04:05 PM", C("de-DE"), d));
    // The invariant culture reads month first, so the same text is accepted.
    ASSERT_TRUE(TryParseDate("5/13/2024 3:04:05 PM", Culture::Invariant(), d));
    EXPECT_EQ(d.Month(), 5);
    EXPECT_EQ(d.Hour(), 15);
}

TEST_F(DateParseTest, ExactPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* culture;
        const char* expected;  // nullptr: must fail
    };
    // A single letter accepts one or two digits, so "d/M/yyyy" takes both 6/5 and 06/05, while
    // "MM" insists on two. Names match whatever their case. If the pattern has no date fields, the
    // result falls on 0001-01-01. "FFF" takes up to three digits, even none after the dot, but not
    // four. A weekday is checked against the date. Surrounding spaces are not skipped, and an
    // empty or unknown pattern fails.
    const Case cases[] = {
        {"2024-05-06T15:04:05.1234567Z", "O", "", "2024-05-06T15:04:05.1234567Z"},
        {"2024-05-06T15:04:05.1234567", "o", "", "2024-05-06T15:04:05.1234567"},
        {"2024-05-06T15:04:05Z", "O", "", nullptr},  // the round-trip text always has seven digits
        {" 2024-05-06T15:04:05.1234567Z", "O", "", nullptr},
        {"2024-05-06T15:04:05.1234567Zx", "O", "", nullptr},
        {"6/5/2024", "d/M/yyyy", "", "2024-05-06T00:00:00.0000000"},
        {"06/05/2024", "d/M/yyyy", "", "2024-05-06T00:00:00.0000000"},
        {"2024-5-6", "yyyy-MM-dd", "", nullptr},
        {"24-05-06", "yyyy-MM-dd", "", nullptr},
        {"06.05.2024", "dd/MM/yyyy", "de-DE", "2024-05-06T00:00:00.0000000"},
        {"06 mai 2024", "dd MMM yyyy", "fr-FR", "2024-05-06T00:00:00.0000000"},
        {"06 MAI 2024", "dd MMMM yyyy", "fr-FR", "2024-05-06T00:00:00.0000000"},
        {"6 мая 2024", "d MMMM yyyy", "ru-RU", "2024-05-06T00:00:00.0000000"},
        {"3:04 PM", "h:mm tt", "", "0001-01-01T15:04:00.0000000"},
        {"12:04 AM", "h:mm tt", "", "0001-01-01T00:04:00.0000000"},
        {"3:04 P", "h:mm t", "", "0001-01-01T15:04:00.0000000"},
        {"13:04 PM", "h:mm tt", "", nullptr},
        {"15:04:05.12", "HH:mm:ss.FFF", "", "0001-01-01T15:04:05.1200000"},
        {"15:04:05.", "HH:mm:ss.FFF", "", "0001-01-01T15:04:05.0000000"},
        {"15:04:05.1234", "HH:mm:ss.FFF", "", nullptr},
        {"Monday, 06 May 2024", "dddd, dd MMMM yyyy", "", "2024-05-06T00:00:00.0000000"},
        {"Tuesday, 06 May 2024", "dddd, dd MMMM yyyy", "", nullptr},
        {"2024-05-06 +05:30", "yyyy-MM-dd zzz", "", "2024-05-06T00:00:00.0000000+05:30"},
        {"2024-05-06 -3", "yyyy-MM-dd z", "", "2024-05-06T00:00:00.0000000-03:00"},
        {"5/6/24", "M/d/yy", "", "2024-05-06T00:00:00.0000000"},
        {"5/6/2024 3:04:05 PM", "G", "en-US", "2024-05-06T15:04:05.0000000"},
        {"Mon, 06 May 2024 15:04:05 GMT", "R", "de-DE", "2024-05-06T15:04:05.0000000"},
        {"", "yyyy", "", nullptr},
        {"2024", "", "", nullptr},
        {"2024", "Q", "", nullptr},
    };
    for (const Case& c : cases) {
        DateTime d;
        // The culture still matters here: it supplies the names and designators, and the separator
        // that "/" stands for, which is a dot in de-DE.
        bool ok = TryParseDateExact(c.text, c.pattern, C(c.culture), d);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok) << c.text << " as " << c.pattern << " read as " << FormatRoundTrip(d);
            continue;
        }
        EXPECT_TRUE(ok) << c.text << " as " << c.pattern;
        if (ok) {
            // The text has no zone suffix for an Unspecified value, so the "R" case also shows
            // that "GMT" is matched without making the result Utc.
            EXPECT_EQ(FormatRoundTrip(d), c.expected) << c.text << " as " << c.pattern;
        }
    }
}

}  // namespace
}  // namespace engine
