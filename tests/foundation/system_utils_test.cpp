/*
 * Checks the SystemUtils helpers for bundle ids, version codes, dates and language codes, mostly
 * through tables of input and expected result. The helpers read surroundings that the tests set
 * first: the Device values, the current culture and the fixture's fixed clock, against which dates
 * count as past or ahead. Failures are told apart by their log lines as well as by the returned
 * value, so the log is cleared where a count or an exact match must cover a single call. Date
 * parsing also keeps state between calls, the last culture that worked, which makes the order of
 * calls matter in that test.
 */
#include "foundation/system_utils.h"

#include <gtest/gtest.h>

#include "engine/platform/device.h"
#include "engine/text/culture.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

class SystemUtilsTest : public testsupport::EngineTest {
protected:
    // The fixture's clock: 2026-01-15 10:00 UTC, 11:00 local (+60 min).
    static DateTime Local(int y, int mo, int d, int h = 11, int mi = 0) {
        // The default hour of 11 makes Local(2026, 1, 15) equal to the clock's present local time.
        // Callers compare ticks only, so the Unspecified kind plays no part.
        DateTime out;
        DateTime::FromParts(y, mo, d, h, mi, 0, 0, DateTimeKind::Unspecified, out);
        return out;
    }
    int Count(const std::string& fragment) const {
        int n = 0;
        // Adds one for each line that holds the fragment; a line holding it twice still counts
        // once.
        for (const auto& l : logLines()) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(SystemUtilsTest, BundleIdLosesALeadingAirPrefixOnly) {
    struct Case {
        std::optional<std::string> given;
        std::string expected;
    };
    // The dot belongs to the prefix, so "airplane" is left whole, and "air." alone leaves an empty
    // id.
    const std::vector<Case> cases = {{"air.com.kelvanto.app", "com.kelvanto.app"},
                                     {"com.air.app", "com.air.app"},
                                     {"air.", ""},
                                     {"airplane", "airplane"},
                                     {std::nullopt, "com.kelvanto.partyhouse"}};
    for (const auto& c : cases) EXPECT_EQ(SystemUtils::GetBundleID(c.given), c.expected) << c.expected;
    // With no argument the id comes from Device, and it loses the prefix in the same way.
    engine::Device::SetBundleIdentifier("air.com.x.free");
    EXPECT_EQ(SystemUtils::GetBundleID(), "com.x.free");
}

TEST_F(SystemUtilsTest, VersionTextsAndCodes) {
    struct Case {
        std::string version;
        int code;
        std::string error;  // the error line, if any
    };
    const std::string prefix = "[error] SystemUtils.ConvertVersionStringToCode(string version) - ";
    // Each part takes three decimal digits, counted from the right: "1.2.3" is 1 * 1000000 + 2 *
    // 1000 + 3 = 1002003, while "2.10" is 2 * 1000 + 10 = 2010. "3000.0.0" would be 3000000000,
    // above the int limit of 2147483647, so it gives -1 and a message of its own.
    const std::vector<Case> cases = {
        {"1.2.3", 1002003, ""},
        {"2.10", 2010, ""},
        {"7", 7, ""},
        {"1.x.3", -1, prefix + "string parameter couldn't be converted into an int"},
        {"1..3", -1, prefix + "string parameter couldn't be converted into an int"},
        {"", -1, prefix + "string parameter couldn't be converted into an int"},
        {"3000.0.0", -1, prefix + "CHECKED and CAUGHT: Arithmetic operation resulted in an overflow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ClearLog();
        EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(c.version), c.code);
        if (c.error.empty())
            EXPECT_TRUE(logLines().empty());
        else
            EXPECT_EQ(logLines(), std::vector<std::string>{c.error});
    }
    EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(1002003), "1_2_3");
    // The way back always writes three parts here: 2010 came from "2.10" but returns with a
    // leading 0, so the text does not survive the round trip.
    EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(2010), "0_2_10");
}

TEST_F(SystemUtilsTest, DatesFarAheadAreTriedWithDayAndMonthExchanged) {
    engine::Culture::SetCurrent("en-US");
    const DateTime fallback = Local(2000, 1, 1);
    struct Case {
        std::string text;
        DateTime expected;
    };
    // Now is 15 January 2026, 11:00 local. A date a few days ahead is accepted, but one further
    // off is taken as a sign that day and month were swapped. "3/1" becomes 3 January and passes;
    // "5/6" is 6 May or 5 June, both too far ahead, so the fallback is returned.
    const std::vector<Case> cases = {
        {"12/25/2025 8:00:00 AM", Local(2025, 12, 25, 8)},    // past
        {"1/20/2026 9:30:00 AM", Local(2026, 1, 20, 9, 30)},  // five days ahead
        {"3/1/2026 11:00:00 AM", Local(2026, 1, 3)},          // 45 days ahead; exchanged: in the past
        {"5/6/2026 11:00:00 AM", fallback},                   // ahead either way
        {"2/20/2026 11:00:00 AM", fallback},                  // no 20th month
        {"2026-01-15T09:00:00Z", Local(2026, 1, 15, 10)},     // UTC text, as local time
        {"0001-01-01T00:00:00+14:00", Local(1, 1, 1, 1)},      // before the calendar in UTC: its start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime got = SystemUtils::DateTimeParse(c.text, fallback);
        EXPECT_EQ(got.ticks, c.expected.ticks) << got.Year() << "-" << got.Month() << "-" << got.Day() << " "
                                               << got.Hour() << ":" << got.Minute();
    }
    // Only "2/20" logs this, because exchanging it asks for month 20. The exchanged "5/6" is a
    // valid date that is merely still ahead.
    EXPECT_EQ(Count("GetValidatedDate failed to retrieve alternative date with error: "), 1);
}

TEST_F(SystemUtilsTest, DateOfAnotherCultureIsReadAndThatCultureKept) {
    engine::Culture::SetCurrent("en-US");
    const DateTime fallback = Local(2000, 1, 1);
    // 24 cannot be a month, so en-US fails and only a culture that puts the day first can read the
    // text. That culture is then kept in current_culture.
    DateTime got = SystemUtils::DateTimeParse("24.12.2025 18:30:00", fallback);
    EXPECT_EQ(got.ticks, Local(2025, 12, 24, 18, 30).ticks);
    ASSERT_NE(SystemUtils::current_culture, nullptr);
    EXPECT_EQ(SystemUtils::current_culture->DateTimeFormat().shortDatePattern.front(), 'd') << "day first";

    // Drops the failures logged during the first search. The second call must log just one, for
    // en-US, before the kept culture succeeds; a fresh search could log more.
    ClearLog();
    got = SystemUtils::DateTimeParse("23.12.2025 07:00:00", fallback);
    EXPECT_EQ(got.ticks, Local(2025, 12, 23, 7).ticks);
    EXPECT_EQ(Count("DateTime parse failed with error: "), 1)
        << "the current culture fails, the kept one reads it";

    // Text no culture reads: every culture is tried once, then the default.
    EXPECT_EQ(SystemUtils::DateTimeParse("not a date", fallback).ticks, fallback.ticks);
    EXPECT_EQ(SystemUtils::DateTimeParse("", fallback).ticks, fallback.ticks);
    // Without a default: now.
    EXPECT_EQ(SystemUtils::DateTimeParse("no").ticks, Local(2026, 1, 15).ticks);
}

TEST_F(SystemUtilsTest, LanguageCodesByTheEngineNumbering) {
    using engine::SystemLanguage;
    const std::vector<std::pair<SystemLanguage, std::string>> cases = {
        {SystemLanguage::Afrikaans, "af"},     {SystemLanguage::German, "de"},
        {SystemLanguage::SerboCroatian, "sr"}, {SystemLanguage::Norwegian, "no"},
        {SystemLanguage::Vietnamese, "vi"},    {SystemLanguage::ChineseSimplified, "en"},
        {SystemLanguage::Unknown, "en"},
    };
    // The language changes on each pass, so the code must be looked up at each call; a cached
    // first answer would fail from the second case on. ChineseSimplified gets the same "en" as
    // Unknown.
    for (auto [language, code] : cases) {
        engine::Device::SetSystemLanguage(language);
        EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(), code) << engine::SystemLanguageName(language);
    }
}

}  // namespace
}  // namespace Kelvanto
