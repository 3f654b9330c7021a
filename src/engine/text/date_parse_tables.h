#pragma once

// Internal to engine/text: the per-culture lookup tables of the date parser, in UTF-16 for ICU's
// case-insensitive comparisons.

#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/text/culture.h"

namespace engine {

enum class DateField { Day, Month, Year };

struct DateWord {
    enum class Kind { Month, DayName, Am, Pm, Ignored, TimeSeparator, TimeMarker, Utc };
    icu::UnicodeString text;  // spaces normalised (see NormalizeDateText)
    Kind kind = Kind::Ignored;
    int value = 0;  // month 1..12, day of week 0..6 (Sunday 0)
};

struct DateParseTables {
    std::array<DateField, 3> order{DateField::Month, DateField::Day, DateField::Year};  // of the short date
    std::vector<DateWord> words;  // every word the tolerant parser knows, longest first
    // The culture's own names, for exact patterns (each with its alternatives).
    std::array<std::vector<icu::UnicodeString>, 12> monthNames, abbreviatedMonthNames;
    std::array<std::vector<icu::UnicodeString>, 7> dayNames, abbreviatedDayNames;
    std::vector<icu::UnicodeString> amDesignators, pmDesignators;
    icu::UnicodeString eraName;
    icu::UnicodeString dateSeparator, timeSeparator, decimalSeparator;
};

std::unique_ptr<DateParseTables> BuildDateParseTables(const CultureInfo& culture);

// No-break and thin spaces become plain spaces; direction marks are removed.
icu::UnicodeString NormalizeDateText(const icu::UnicodeString& text);

}  // namespace engine
