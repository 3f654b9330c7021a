#pragma once

#include <string_view>

#include "engine/core/date_time.h"
#include "engine/text/culture.h"

namespace engine {

// Text to date. Never throws; out is written only on success. There is no wall clock here, so a text
// without a date (a time alone, a day and month without a year) fails instead of meaning "today".
//
// Kinds: a text ending in "Z" (or "UTC", "GMT") gives a Utc value; one ending in an offset
// ("+02:00", "-0530", "+02") gives a Local value holding the wall time as written and that offset in
// offsetMinutes (the same instant the writer meant; convert with ToUniversalTime / ToLocalTime to
// another offset); anything else gives an Unspecified value. So FormatRoundTrip texts of all three
// kinds read back to the same value and offset.

// Tolerant reading of what people and programs write:
//   - ISO texts: 2024-05-06, 2024-05-06T15:04, 2024-05-06 15:04:05.1234567+02:00, the "O" text;
//   - the culture's general date text (short date and long time), also without seconds, with or
//     without AM/PM, with a short (two-digit) year, with month names or day names in the culture's
//     language or in English, and long dates such as "Monday, May 6, 2024".
// Day, month and year are taken in the order of the culture's short date pattern; a number of three
// or more digits is the year wherever it stands (so 2024/05/06 is read as year-month-day in every
// culture). A two-digit year yy means 20yy below 50 and 19yy from 50. AM/PM designators of the
// culture or "AM"/"PM" may stand before or after the time. Day and month are never exchanged to make
// a text valid: 13/05/2024 fails in en-US.
bool TryParseDate(std::string_view text, const CultureInfo& culture, DateTime& out);

// The text must match the pattern (FormatDate's letters and standard patterns) exactly, apart from
// letter case in names and designators. Single-letter numeric fields take one or two digits, doubled
// ones exactly two, yyyy four, f... exactly as many digits as letters, F... up to as many. Date fields
// the pattern lacks default to 0001-01-01.
bool TryParseDateExact(std::string_view text, std::string_view pattern, const CultureInfo& culture,
                       DateTime& out);

}  // namespace engine
