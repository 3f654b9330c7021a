/*
 * Pins the conventions that cultures supply for numbers and dates, and the two converters that
 * turn ICU patterns into the engine's own. Cultures are found by name and compared by address in
 * several tests, because one name must keep giving the same object, even after a process reset.
 * The current culture, by contrast, is process state and falls back to the invariant one on reset,
 * so the fixture resets before each test. The last test changes the C and ICU default locales for
 * the whole process and must put both back.
 */
#include "engine/text/culture.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <clocale>
#include <set>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/date_format.h"
#include "engine/text/date_parse.h"
#include "engine/text/number_format.h"
#include "engine/text/number_parse.h"

namespace engine {
namespace {

class CultureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    // An unknown name records a failure but does not stop the test, so the invariant culture
    // stands in to keep the returned reference valid.
    const CultureInfo& Get(const char* name) {
        const CultureInfo* c = Culture::Find(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? *c : Culture::Invariant();
    }
};

TEST_F(CultureTest, InvariantIsFixed) {
    const CultureInfo& inv = Culture::Invariant();
    EXPECT_TRUE(inv.IsInvariant());
    EXPECT_EQ(inv.Name(), "");
    // The empty name gives the very same object, not an equal copy.
    EXPECT_EQ(Culture::Find(""), &inv);
    const auto& nf = inv.NumberFormat();
    EXPECT_EQ(nf.decimalSeparator, ".");
    EXPECT_EQ(nf.groupSeparator, ",");
    EXPECT_EQ(nf.negativeSign, "-");
    EXPECT_EQ(nf.nanSymbol, "NaN");
    EXPECT_EQ(nf.positiveInfinitySymbol, "Infinity");
    EXPECT_EQ(nf.negativeInfinitySymbol, "-Infinity");
    const auto& df = inv.DateTimeFormat();
    EXPECT_EQ(df.shortDatePattern, "MM/dd/yyyy");
    EXPECT_EQ(df.longTimePattern, "HH:mm:ss");
    // The short date and the long time, joined by one space.
    EXPECT_EQ(df.GeneralLongTimePattern(), "MM/dd/yyyy HH:mm:ss");
    EXPECT_EQ(df.amDesignator, "AM");
    EXPECT_EQ(df.pmDesignator, "PM");
    EXPECT_EQ(df.monthNames[0], "January");
    EXPECT_EQ(df.abbreviatedMonthNames[8], "Sep");
    EXPECT_EQ(df.dayNames[0], "Sunday");
}

// Values from ICU's data (version 72); the time patterns lose ICU's no-break space before AM/PM.
TEST_F(CultureTest, DerivesConventionsFromIcu) {
    struct Case {
        const char* name;
        const char* decimal;
        const char* group;
        const char* negative;
        const char* shortDate;
        const char* longTime;
        const char* am;
        const char* pm;
        const char* dateSeparator;
    };
    // The escapes are characters that are hard to tell apart or invisible in an editor: U+202F and
    // U+00A0 are no-break spaces, U+2212 is the true minus sign, and U+061C and U+200F are
    // direction marks. They belong to the expected text, so ar-SA's negative sign is two
    // characters and its short date has a mark before each slash.
    const Case cases[] = {
        {"en-US", ".", ",", "-", "M/d/yyyy", "h:mm:ss tt", "AM", "PM", "/"},
        {"de-DE", ",", ".", "-", "dd.MM.yyyy", "HH:mm:ss", "AM", "PM", "."},
        {"fr-FR", ",", "\u202F", "-", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM", "/"},
        {"ar-SA", "\u066B", "\u066C", "\u061C-", "d\u200F/M\u200F/yyyy", "h:mm:ss tt", "\u0635", "\u0645",
         "/"},
        {"ja-JP", ".", ",", "-", "yyyy/MM/dd", "H:mm:ss", "\u5348\u524D", "\u5348\u5F8C", "/"},
        {"fi-FI", ",", "\u00A0", "\u2212", "d.M.yyyy", "H.mm.ss", "ap.", "ip.", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CultureInfo& culture = Get(c.name);
        EXPECT_EQ(culture.Name(), c.name);
        EXPECT_EQ(culture.NumberFormat().decimalSeparator, c.decimal);
        EXPECT_EQ(culture.NumberFormat().groupSeparator, c.group);
        EXPECT_EQ(culture.NumberFormat().negativeSign, c.negative);
        EXPECT_EQ(culture.DateTimeFormat().shortDatePattern, c.shortDate);
        EXPECT_EQ(culture.DateTimeFormat().longTimePattern, c.longTime);
        EXPECT_EQ(culture.DateTimeFormat().amDesignator, c.am);
        EXPECT_EQ(culture.DateTimeFormat().pmDesignator, c.pm);
        EXPECT_EQ(culture.DateTimeFormat().dateSeparator, c.dateSeparator);
    }
    EXPECT_EQ(Get("fi-FI").DateTimeFormat().timeSeparator, ".");
    // Sizes count from the decimal point leftwards and the last one repeats, so 1234567 is grouped
    // as 12,34,567.
    EXPECT_EQ(Get("hi-IN").NumberFormat().groupSizes, (std::vector<int>{3, 2}));
    // Differs from the invariant culture, which spells out "Infinity".
    EXPECT_EQ(Get("en-US").NumberFormat().positiveInfinitySymbol, "\u221E");
    EXPECT_EQ(Get("en-US").NumberFormat().negativeInfinitySymbol, "-\u221E");
}

TEST_F(CultureTest, MonthNamesHaveGenitiveForms) {
    const auto& ru = Get("ru-RU").DateTimeFormat();
    EXPECT_EQ(ru.monthNames[0], "январь");
    // Russian uses this form beside a day number and the plain one when the month stands alone.
    EXPECT_EQ(ru.monthGenitiveNames[0], "января");
    const auto& de = Get("de-DE").DateTimeFormat();
    EXPECT_EQ(de.monthNames[2], "März");
    EXPECT_EQ(de.dayNames[1], "Montag");
}

TEST_F(CultureTest, CulturesWithOtherCalendarsUseGregorianPatterns) {
    // th-TH and ar-SA default to other calendars in ICU; our dates are Gregorian.
    DateTime d;
    ASSERT_TRUE(DateTime::FromParts(2024, 5, 6, 0, 0, 0, 0, DateTimeKind::Unspecified, d));
    // The Buddhist calendar would show 2567 for this year.
    EXPECT_EQ(FormatDate(d, "d", Get("th-TH")), "6/5/2024");
    EXPECT_EQ(FormatDate(d, "yyyy", Get("ar-SA")), "2024");
}

TEST_F(CultureTest, FindMatchesNamesLoosely) {
    const CultureInfo* us = Culture::Find("en-US");
    ASSERT_NE(us, nullptr);
    // Letter case and underscore for hyphen make no difference, and both spellings lead to the
    // same object.
    EXPECT_EQ(Culture::Find("EN-us"), us);
    EXPECT_EQ(Culture::Find("en_US"), us);
    const CultureInfo* cn = Culture::Find("zh-CN");
    ASSERT_NE(cn, nullptr);
    // The name reported is the full one with its script, so it can differ from the name that was
    // asked for.
    EXPECT_EQ(cn->Name(), "zh-Hans-CN");
    ASSERT_NE(Culture::Find("de"), nullptr);
    EXPECT_EQ(Culture::Find("de")->Name(), "de");
    // "xx-YY" and "de-XY" have a valid shape but name no known culture. They must give null
    // instead of falling back to a parent such as "de".
    for (const char* bad : {"xx-YY", "not a culture!", "en-US-", "-", "de-XY"})
        EXPECT_EQ(Culture::Find(bad), nullptr) << bad;
}

TEST_F(CultureTest, CurrentDefaultsToInvariantAndResets) {
    EXPECT_TRUE(Culture::Current().IsInvariant());
    EXPECT_TRUE(Culture::SetCurrent("de-DE"));
    EXPECT_EQ(Culture::Current().Name(), "de-DE");

    std::vector<std::string> lines;
    int id = Log::AddListener([&](LogLevel level, const std::string& m) {
        // Keeps warnings only, so messages of other levels cannot upset the count below.
        if (level == LogLevel::Warning) lines.push_back(m);
    });
    EXPECT_FALSE(Culture::SetCurrent("klingon-XX"));
    Log::RemoveListener(id);
    // A failed switch leaves the earlier culture in force, and the message names both.
    EXPECT_EQ(Culture::Current().Name(), "de-DE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Culture: unknown culture \"klingon-XX\", keeping \"de-DE\"");

    // Taken before the reset, to compare addresses afterwards.
    const CultureInfo* de = &Culture::Current();
    ProcessState::ResetAll();
    EXPECT_TRUE(Culture::Current().IsInvariant());
    // Culture objects outlive the reset.
    EXPECT_EQ(Culture::Find("de-DE"), de);
}

TEST_F(CultureTest, AllListsEveryCultureOnce) {
    const auto& all = Culture::All();
    ASSERT_GT(all.size(), 500u);
    EXPECT_TRUE(all.front()->IsInvariant());
    EXPECT_EQ(&Culture::All(), &all);  // built once
    std::set<std::string> names;
    // insert reports false in second when the name is already in the set, which exposes a
    // duplicate.
    for (const CultureInfo* c : all) EXPECT_TRUE(names.insert(c->Name()).second) << c->Name();
    for (const char* name : {"en-US", "de-DE", "fr-FR", "ar-SA"}) {
        const CultureInfo* c = Culture::Find(name);
        // Searches by pointer, so the list must hold the same objects that Find returns.
        EXPECT_NE(std::find(all.begin(), all.end(), c), all.end()) << name;
    }
}

TEST(CultureIcuPatternTest, ConvertsDatePatterns) {
    struct Case {
        const char* icu;
        bool widen;
        const char* expected;
    };
    // With widen set, "yy" grows to "yyyy"; without it, "yy" stays. A single "y" becomes "yyyy" in
    // both cases. Weekday letters E turn into d, and L, the standalone month, turns into M. A zone
    // field is dropped with the space before it. Quotes stay around "de" but go from 'г', and
    // ICU's doubled quote becomes a backslash escape.
    const Case cases[] = {
        {"M/d/yy", true, "M/d/yyyy"},
        {"dd.MM.yy", true, "dd.MM.yyyy"},
        {"yy/MM/dd", false, "yy/MM/dd"},
        {"d/M/y", true, "d/M/yyyy"},
        {"EEEE, MMMM d, y", false, "dddd, MMMM d, yyyy"},
        {"EEE d MMM y", false, "ddd d MMM yyyy"},
        {"d 'de' MMMM 'de' y", false, "d 'de' MMMM 'de' yyyy"},
        {"y年M月d日EEEE", false, "yyyy年M月d日dddd"},
        {"LLLL y", false, "MMMM yyyy"},
        {"EEEE, d MMMM y zzzz", false, "dddd, d MMMM yyyy"},
        {"d MMMM y 'г'.", false, "d MMMM yyyy г."},
        {"h 'o''clock'", false, "h 'o\\'clock'"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertIcuDatePattern(c.icu, c.widen), c.expected) << c.icu;
}

TEST(CultureIcuPatternTest, ConvertsTimePatterns) {
    // Both "a" and "B" become "tt", and "K", ICU's hour from 0 to 11, becomes "h". The zone is
    // dropped with its space, while quoted unit letters stay so that they are not read as fields.
    const std::pair<const char*, const char*> cases[] = {
        {"h:mm:ss\u202Fa", "h:mm:ss tt"},
        {"HH:mm:ss", "HH:mm:ss"},
        {"a h:mm:ss", "tt h:mm:ss"},
        {"H.mm.ss", "H.mm.ss"},
        {"HH:mm:ss zzzz", "HH:mm:ss"},
        {"h:mm B", "h:mm tt"},
        {"HH 'h' mm 'min' ss 's'", "HH 'h' mm 'min' ss 's'"},
        {"K:mm a", "h:mm tt"},
    };
    for (const auto& [icu, expected] : cases) EXPECT_EQ(ConvertIcuTimePattern(icu), expected) << icu;
}

// The C library's locale and ICU's default locale must not leak into any result.
TEST_F(CultureTest, IgnoresProcessLocale) {
    icu::Locale previousIcu = icu::Locale::getDefault();
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string previousC = std::setlocale(LC_ALL, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    // A null result means the locale is not installed and the C locale is unchanged; the ICU half
    // of the test still counts.
    bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;

    const CultureInfo& inv = Culture::Invariant();
    // Code that followed the German locale would write "1234,5".
    EXPECT_EQ(FormatGeneral(1234.5, inv), "1234.5");
    EXPECT_EQ(FormatNumber(1234.5, "0.00", inv), "1234.50");
    double v = 0;
    EXPECT_TRUE(TryParseDouble("1234.5", inv, v));
    EXPECT_EQ(v, 1234.5);
    DateTime d;
    ASSERT_TRUE(DateTime::FromParts(2024, 5, 6, 15, 4, 5, 0, DateTimeKind::Unspecified, d));
    EXPECT_EQ(FormatGeneralDate(d, inv), "05/06/2024 15:04:05");
    DateTime back;
    EXPECT_TRUE(TryParseDate("05/06/2024 15:04:05", inv, back));
    // Month 5 shows that the text was read month first, not in German day-first order.
    EXPECT_EQ(back.Month(), 5);
    EXPECT_EQ(Culture::Find("en-US")->NumberFormat().decimalSeparator, ".");

    std::setlocale(LC_ALL, previousC.c_str());
    // ICU calls do nothing when handed a status that already holds an error, so it is cleared to
    // make sure the restore runs.
    status = U_ZERO_ERROR;
    icu::Locale::setDefault(previousIcu, status);
    if (!haveGerman)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; only ICU's default locale was changed";
}

}  // namespace
}  // namespace engine
