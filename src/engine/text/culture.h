#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How one culture writes numbers. All texts are UTF-8. Digits are always ASCII, whatever the
// culture's native digits, so that numbers written under one culture stay readable elsewhere.
struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // Group sizes from the right; the last size repeats ({3} for 1,234,567; {3, 2} for 12,34,567).
    std::vector<int> groupSizes = {3};
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\u2030";
    std::string currencySymbol = "\u00A4";
    int numberDecimalDigits = 2;  // "F" and "N" without a precision
};

// How one culture writes dates, in the pattern letters of FormatDate (d, M, y, h, H, m, s, f, t, ...).
// Dates are always in the Gregorian calendar.
struct DateTimeFormatInfo {
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string dateSeparator = "/";  // what "/" in a pattern writes
    std::string timeSeparator = ":";  // what ":" in a pattern writes
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string eraName = "A.D.";
    // January first. Genitive names are the forms used next to a day number ("1 января").
    std::array<std::string, 12> monthNames{};
    std::array<std::string, 12> abbreviatedMonthNames{};
    std::array<std::string, 12> monthGenitiveNames{};
    std::array<std::string, 12> abbreviatedMonthGenitiveNames{};
    // Sunday first.
    std::array<std::string, 7> dayNames{};
    std::array<std::string, 7> abbreviatedDayNames{};

    // The "G" pattern: short date, a space, long time.
    std::string GeneralLongTimePattern() const { return shortDatePattern + " " + longTimePattern; }
    // The "g" pattern: short date, a space, short time.
    std::string GeneralShortTimePattern() const { return shortDatePattern + " " + shortTimePattern; }

    // English names and the fixed patterns above: the invariant culture's values.
    static DateTimeFormatInfo Invariant();
};

struct DateParseTables;  // built on first use by the date parser (date_parse.cpp)

// One culture: a name ("en-US", "de-DE"; "" for the invariant culture) with its number and date
// conventions. Immutable once made; the objects handed out by Culture live for the whole process,
// so references to them stay valid (also across ProcessState::ResetAll).
class CultureInfo {
public:
    // Fills in the conventions; runs once, on the first NumberFormat() or DateTimeFormat().
    using Loader = std::function<void(NumberFormatInfo&, DateTimeFormatInfo&)>;

    CultureInfo(std::string name, NumberFormatInfo numberFormat, DateTimeFormatInfo dateTimeFormat);
    CultureInfo(std::string name, Loader loader);
    ~CultureInfo();
    CultureInfo(const CultureInfo&) = delete;
    CultureInfo& operator=(const CultureInfo&) = delete;

    const std::string& Name() const { return name; }
    bool IsInvariant() const { return name.empty(); }
    const NumberFormatInfo& NumberFormat() const {
        Load();
        return numberFormat;
    }
    const DateTimeFormatInfo& DateTimeFormat() const {
        Load();
        return dateTimeFormat;
    }

    // Lookup tables of the date parser; made on the first parse in this culture. Thread-safe.
    const DateParseTables& ParseTables() const;

private:
    void Load() const;

    std::string name;
    mutable std::once_flag loadOnce;
    mutable Loader loader;
    mutable NumberFormatInfo numberFormat;
    mutable DateTimeFormatInfo dateTimeFormat;
    mutable std::once_flag parseTablesOnce;
    mutable std::unique_ptr<DateParseTables> parseTables;
};

// The process's cultures. Every culture ICU has data for is available by name; their conventions
// come from ICU (separators, signs, date patterns, designators, names), the invariant culture's are
// fixed here. Objects are made on first request and cached for the process.
class Culture {
public:
    // The culture of "current culture" formatting. The invariant culture until SetCurrent
    // (the program sets it from the device language); ProcessState::ResetAll brings it back.
    static const CultureInfo& Current();
    // Unknown names log a warning and keep the current culture; returns whether it changed.
    static bool SetCurrent(std::string_view name);
    static const CultureInfo& Invariant();
    // The culture of that name, or nullptr. Names are matched without regard to case, with "-" or
    // "_" between the parts; a name that ICU completes to a known culture ("zh-CN" -> "zh-Hans-CN")
    // gives that culture. "" is the invariant culture.
    static const CultureInfo* Find(std::string_view name);
    // Every culture: the invariant culture first, then ICU's cultures in ICU's order. Built on the
    // first call, then the same list every time; each culture reads its conventions from ICU only
    // when first used, so going through the list stops paying once a culture fits.
    static const std::vector<const CultureInfo*>& All();
};

// ICU pattern texts in the pattern letters of FormatDate (used when deriving cultures; exposed for tests).
// Date patterns: a two-letter year of the short date becomes four letters only when asked
// (widenTwoDigitYear); "y" alone becomes "yyyy"; weekday and standalone letters are mapped;
// letters without an equivalent (time zones, quarters, ...) are dropped.
std::string ConvertIcuDatePattern(std::string_view icuPattern, bool widenTwoDigitYear);
// Time patterns keep hours, minutes, seconds, separators and one AM/PM field; other fields are
// dropped and the no-break spaces ICU puts before AM/PM become plain spaces.
std::string ConvertIcuTimePattern(std::string_view icuPattern);

}  // namespace engine
