#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/text/culture.h"

namespace engine {

// Date and time to text. Never throws. Digits are ASCII in every culture; dates are Gregorian.
// Ticks before 0001-01-01 or after 9999-12-31 are written as those limits.

// The round-trip text ("O"): yyyy-MM-ddTHH:mm:ss.fffffff, then "Z" for Utc values, the offset
// "+hh:mm" / "-hh:mm" of Local values (their offsetMinutes), nothing for Unspecified ones. The same
// in every culture; TryParseDate and TryParseDateExact(..., "O", ...) read it back to the tick.
std::string FormatRoundTrip(const DateTime& value);

// The general date text ("G"): the culture's short date, a space, its long time.
// en-US "5/6/2024 3:04:05 PM", de-DE "06.05.2024 15:04:05", invariant "05/06/2024 15:04:05".
std::string FormatGeneralDate(const DateTime& value, const CultureInfo& culture);

// A pattern of one letter is a standard pattern:
//   d short date, D long date, t short time, T long time, f / F long date + short / long time,
//   g / G short date + short / long time, M / m month and day, Y / y year and month,
//   O / o round trip, s sortable "yyyy-MM-ddTHH:mm:ss", u "yyyy-MM-dd HH:mm:ssZ",
//   R / r "ddd, dd MMM yyyy HH:mm:ss GMT" (English names), U like F after conversion to UTC.
// Anything longer is a custom pattern:
//   yyyy year (yy two digits, y without leading zero), MMMM / MMM month name / abbreviation,
//   MM / M month number, dddd / ddd day name / abbreviation, dd / d day, HH / H 24-hour,
//   hh / h 12-hour, mm / m, ss / s, f... (up to 7) fraction digits, F... the same without trailing
//   zeros, tt / t AM-PM designator / its first letter, z / zz / zzz offset (+2, +02, +02:00; Local
//   values only, others +00:00), K ("Z", the offset or nothing), g era, ':' and '/' the culture's
//   separators, 'quoted' / "quoted" text, \ escapes one character, % makes one letter a pattern.
// An unknown standard letter logs a warning and gives the general date text.
std::string FormatDate(const DateTime& value, std::string_view pattern, const CultureInfo& culture);

// ---- shared with the parser ----

struct DatePatternToken {
    enum class Kind { Field, Literal, DateSeparator, TimeSeparator };
    Kind kind = Kind::Literal;
    char letter = 0;  // Field: d M y h H m s f F t z K g
    int count = 0;
    std::string literal;
};

// A custom pattern split into fields and literal text.
std::vector<DatePatternToken> TokenizeDatePattern(std::string_view pattern);

// The custom pattern behind a standard one-letter pattern. Returns false for unknown letters.
// useInvariant: the pattern writes English names whatever the culture (r, R). toUtc: U.
bool ExpandStandardDatePattern(char letter, const DateTimeFormatInfo& format, std::string& pattern,
                               bool& useInvariant, bool& toUtc);

}  // namespace engine
