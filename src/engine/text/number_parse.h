#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/culture.h"

namespace engine {

// What a number text may contain besides digits (combine with |).
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1 << 0,
    AllowTrailingWhite = 1 << 1,
    AllowLeadingSign = 1 << 2,
    AllowTrailingSign = 1 << 3,
    AllowParentheses = 1 << 4,
    AllowDecimalPoint = 1 << 5,
    AllowThousands = 1 << 6,
    AllowExponent = 1 << 7,
    AllowCurrencySymbol = 1 << 8,

    Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
    Float = Integer | AllowDecimalPoint | AllowExponent,
    FloatThousands = Float | AllowThousands,  // the default of the real-number parsers
    Any = FloatThousands | AllowTrailingSign | AllowParentheses | AllowCurrencySymbol,
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

// Text to number in a culture's conventions. The whole text must be a number: anything left over
// ("1.2abc", "1.2.3") fails, and so does an empty text. Never throws; out is written only on success.
//
// Real numbers: ASCII digits, the culture's decimal separator, its group separator anywhere in the
// integer part after the first digit (no check of group sizes, as when reading texts written
// elsewhere), an exponent "e"/"E" with optional sign. White space is space, tab and line breaks. Signs:
// the culture's, and also the plain "-" and "+", since several cultures use a minus character or
// direction marks that hand-written texts lack. Where the group separator is a no-break space, a plain
// space is accepted as well. The culture's NaN and infinity texts and the invariant "NaN",
// "Infinity", "-Infinity" parse (ignoring case). A value beyond the type's range fails; one too small
// for it gives zero. The result is the value nearest to the decimal text.
bool TryParseDouble(std::string_view text, const CultureInfo& culture, double& out,
                    NumberStyles styles = NumberStyles::FloatThousands);
bool TryParseFloat(std::string_view text, const CultureInfo& culture, float& out,
                   NumberStyles styles = NumberStyles::FloatThousands);

// Integers as the standard conversion writes them: surrounding white space, an optional '+' or '-',
// ASCII digits. Overflow fails.
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, int64_t& out);

}  // namespace engine
