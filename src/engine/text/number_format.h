#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/culture.h"

namespace engine {

// Number to text in a culture's conventions. Never throws; NaN and the infinities always give the
// culture's symbols.
//
// How digits are chosen: a double is first reduced to its 15 significant decimal digits (a float to
// 7), correctly rounded from the binary value; custom formats and "F"/"N"/"E" then round that decimal
// number half away from zero. So 1.005 -> "1.01" and 2.5 -> "3" with "0", although the double
// nearest to 1.005 lies a little below it. Digits that would round up past the type's largest value
// are cut instead, so the general text of the largest double reads back ("1.79769313486231E+308").
// A result that rounds to zero has no minus sign ("0.00" of
// -0.001 is "0.00"), and -0 formats as "0".
//
// Formats:
//   custom  "0.00", "0.##", ".##", "##.###", "#,##0.0", "0.0E+00", "0%", ';'-sections, quoted
//           literals and '\' escapes: digit placeholders 0 (always a digit) and # (a digit if there is
//           one), '.' (the culture's decimal separator), ',' (group separator between placeholders,
//           scaling by 1000 right before the decimal point).
//   "G"/"Gn" general: n significant digits (15 for doubles, 7 for floats without n), scientific
//           ("1E+21", "1.5E-05") when the exponent is below -5 or not below n.
//   "R"     the shortest text that reads back as the same value, else as "G".
//   "Fn"    fixed, n decimals (the culture's default count without n).   "Nn" the same with groups.
//   "En"    scientific with n decimals (6 without n) and a three-digit exponent.
// Any other standard letter logs a warning and gives the general format.
std::string FormatNumber(double value, std::string_view format, const CultureInfo& culture);
std::string FormatNumberFloat(float value, std::string_view format, const CultureInfo& culture);

// The general format ("G"): how doubles are saved as text. 0.1 -> "0.1", 1e21 -> "1E+21",
// 1234.5 in de-DE -> "1234,5", 1/3 -> "0.333333333333333" (15 digits, so not every double
// reads back exactly).
std::string FormatGeneral(double value, const CultureInfo& culture);
// The general format of a float (7 significant digits): 0.1f -> "0.1".
std::string FormatGeneralFloat(float value, const CultureInfo& culture);

// Integers as the standard conversion writes them: ASCII digits and '-', no groups, in every culture.
std::string FormatInt(int64_t value);

}  // namespace engine
