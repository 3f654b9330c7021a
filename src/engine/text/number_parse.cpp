/*
 * Turns text into floating-point and integer values by two separate paths. Real numbers go through
 * ParseReal, which trims the text, tries the special words, then moves a Reader from left to right
 * over leading marks, digits, exponent and trailing marks. The digits it gathers are rebuilt as a
 * plain ASCII number for std::from_chars, so the culture's rules end before the conversion and its
 * rounding begin. Integers ignore the culture and are summed digit by digit in TryParseInt64,
 * whose result TryParseInt narrows.
 */
#include "engine/text/number_parse.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace engine {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only A to Z; other bytes, such as those of a UTF-8 symbol, must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";

// NaN and the infinities, in the culture's words or the invariant ones.
template <class T>
bool SpecialValue(std::string_view s, const NumberFormatInfo& nf, T& out) {
    // The joined words passed in below are temporaries that live only as long as the call, so the
    // views must not be kept.
    auto any = [&](std::initializer_list<std::string_view> words) {
        for (std::string_view w : words)
            if (!w.empty() && EqualsIgnoreAsciiCase(s, w)) return true;
        return false;
    };
    const std::string& inf = nf.positiveInfinitySymbol;
    if (any({nf.nanSymbol, "NaN", "-NaN", "+NaN", nf.negativeSign + nf.nanSymbol})) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (any({inf, nf.positiveSign + inf, "+" + inf, "Infinity", "+Infinity"})) {
        out = std::numeric_limits<T>::infinity();
        return true;
    }
    if (any({nf.negativeInfinitySymbol, nf.negativeSign + inf, "-" + inf, "-Infinity"})) {
        out = -std::numeric_limits<T>::infinity();
        return true;
    }
    return false;
}

// A cursor over the text. Skip may only follow a Peek that showed a character: Match needs a
// position no greater than the size, since compare throws beyond it.
class Reader {
public:
    explicit Reader(std::string_view text) : s(text) {}
    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void Skip() { ++i; }
    // Consumes the token only when it is there in full. An empty token never matches: an empty
    // group separator would otherwise count as found without moving on, and the digit loop would
    // not end.
    bool Match(std::string_view token) {
        if (token.empty() || s.compare(i, token.size(), token) != 0) return false;
        i += token.size();
        return true;
    }
    void SkipWhite() {
        while (!AtEnd() && IsWhite(s[i])) ++i;
    }
    size_t Position() const { return i; }
    void Rewind(size_t at) { i = at; }

private:
    std::string_view s;
    size_t i = 0;
};

// Returns +1 / -1 for a sign at the reader (consumed), 0 for none.
int MatchSign(Reader& r, const NumberFormatInfo& nf) {
    if (r.Match(nf.negativeSign) || r.Match("-")) return -1;
    if (r.Match(nf.positiveSign) || r.Match("+")) return 1;
    return 0;
}

bool MatchGroup(Reader& r, const NumberFormatInfo& nf) {
    if (r.Match(nf.groupSeparator)) return true;
    // Texts typed or converted elsewhere often carry a plain space for a no-break one.
    if (nf.groupSeparator == kNoBreakSpace || nf.groupSeparator == kNarrowNoBreakSpace)
        return r.Match(" ") || r.Match(kNoBreakSpace) || r.Match(kNarrowNoBreakSpace);
    return false;
}

template <class T>
bool ParseReal(std::string_view text, const CultureInfo& culture, T& out, NumberStyles styles) {
    const NumberFormatInfo& nf = culture.NumberFormat();
    std::string_view s = text;
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
        while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
        while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    if (s.empty()) return false;
    // Tried before any sign is read, because signed forms such as "-Infinity" are compared as
    // complete words.
    if (T special; SpecialValue(s, nf, special)) {
        out = special;
        return true;
    }

    Reader r(s);
    int sign = 0;
    bool parenthesis = false, currency = false;
    // Takes sign, parenthesis and currency symbol in any order, each at most once, so "-$5" and
    // "$-5" both pass if '$' is the culture's symbol and the styles allow it. A sign and a
    // parenthesis exclude each other. White space is skipped only after the currency symbol, so "-
    // 5" fails.
    for (;;) {
        if (sign == 0 && !parenthesis && HasStyle(styles, NumberStyles::AllowLeadingSign) &&
            (sign = MatchSign(r, nf)) != 0)
            continue;
        if (sign == 0 && !parenthesis && HasStyle(styles, NumberStyles::AllowParentheses) && r.Match("(")) {
            parenthesis = true;
            continue;
        }
        if (!currency && HasStyle(styles, NumberStyles::AllowCurrencySymbol) && r.Match(nf.currencySymbol)) {
            currency = true;
            if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) r.SkipWhite();
            continue;
        }
        break;
    }

    std::string integer, fraction;
    bool decimal = false, anyDigit = false;
    // With ',' as group and '.' as decimal separator, "1,234.5" gives integer "1234" and fraction
    // "5". After the decimal separator neither one matches again, so a second is left over. "5."
    // and ".5" pass; a lone "." has no digit and fails.
    while (!r.AtEnd()) {
        char c = r.Peek();
        if (IsDigit(c)) {
            (decimal ? fraction : integer) += c;
            anyDigit = true;
            r.Skip();
            continue;
        }
        if (!decimal && HasStyle(styles, NumberStyles::AllowDecimalPoint) && r.Match(nf.decimalSeparator)) {
            decimal = true;
            continue;
        }
        if (!decimal && anyDigit && HasStyle(styles, NumberStyles::AllowThousands) && MatchGroup(r, nf))
            continue;
        break;
    }
    if (!anyDigit) return false;

    long exponent = 0;
    if (HasStyle(styles, NumberStyles::AllowExponent) && (r.Peek() == 'e' || r.Peek() == 'E')) {
        size_t at = r.Position();
        r.Skip();
        int expSign = MatchSign(r, nf);
        if (IsDigit(r.Peek())) {
            while (IsDigit(r.Peek())) {
                // Far beyond any range already; the value is decided by the sign of the exponent.
                if (exponent < 100000) exponent = exponent * 10 + (r.Peek() - '0');
                r.Skip();
            }
            if (expSign < 0) exponent = -exponent;
        } else {
            r.Rewind(at);  // not an exponent: left over, so the text fails below
        }
    }

    // Shares its flags with the leading loop, so a sign or currency symbol found in front is not
    // accepted again behind. A closing parenthesis makes the number negative: "(5)" gives -5.
    for (;;) {
        if (sign == 0 && !parenthesis && HasStyle(styles, NumberStyles::AllowTrailingSign) &&
            (sign = MatchSign(r, nf)) != 0)
            continue;
        if (!currency && HasStyle(styles, NumberStyles::AllowCurrencySymbol)) {
            // White space may stand before the symbol, but is given back when no symbol follows,
            // so that it counts as left over.
            size_t at = r.Position();
            if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) r.SkipWhite();
            if (r.Match(nf.currencySymbol)) {
                currency = true;
                continue;
            }
            r.Rewind(at);
        }
        if (parenthesis && r.Match(")")) {
            parenthesis = false;
            sign = -1;
            continue;
        }
        break;
    }
    if (parenthesis || !r.AtEnd()) return false;

    // Significant digits: leading zeros of the integer part do not count.
    size_t lead = integer.find_first_not_of('0');
    // "007" becomes "7" and "000" becomes empty, so the length of what remains gives the magnitude
    // used below.
    integer.erase(0, lead == std::string::npos ? integer.size() : lead);
    size_t fracLead = fraction.find_first_not_of('0');
    // Zero whatever the exponent, with its sign kept. Past this point fracLead is a real position
    // whenever integer is empty.
    if (integer.empty() && fracLead == std::string::npos) {
        out = sign < 0 ? -T(0) : T(0);
        return true;
    }
    // Appended piece by piece: "." + fraction style temporaries set off GCC 12's -Wrestrict.
    std::string number;
    number.reserve(integer.size() + fraction.size() + 16);
    if (sign < 0) number.push_back('-');
    if (integer.empty())
        number.push_back('0');
    else
        number.append(integer);
    if (!fraction.empty()) {
        number.push_back('.');
        number.append(fraction);
    }
    number.push_back('e');
    number.append(std::to_string(exponent));

    T value{};
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ptr != number.data() + number.size()) return false;
    // from_chars reports too large and too small alike and leaves value unchanged.
    if (result.ec == std::errc::result_out_of_range) {
        // Decimal position of the first significant digit tells overflow from underflow.
        long magnitude = integer.empty() ? exponent - static_cast<long>(fracLead)
                                         : exponent + static_cast<long>(integer.size());
        // "1e400" has magnitude 400 + 1 = 401 and fails; "0.001e-400" has -400 - 2 = -402 and
        // becomes zero.
        if (magnitude > 0) return false;
        value = sign < 0 ? -T(0) : T(0);
    } else if (result.ec != std::errc()) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool TryParseDouble(std::string_view text, const CultureInfo& culture, double& out, NumberStyles styles) {
    return ParseReal(text, culture, out, styles);
}

// Converted straight to float, so the text is rounded once; going by way of a double could round
// twice and miss the nearest float.
bool TryParseFloat(std::string_view text, const CultureInfo& culture, float& out, NumberStyles styles) {
    return ParseReal(text, culture, out, styles);
}

bool TryParseInt64(std::string_view text, int64_t& out) {
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    // Accumulate as a negative number so that the minimum value fits.
    int64_t value = 0;
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    for (char c : s) {
        if (!IsDigit(c)) return false;
        int digit = c - '0';
        // Tests value * 10 - digit against kMin without overflowing. Division cuts toward zero:
        // for value -922337203685477580, digit 8 gives that same bound and just fits, while 9
        // gives -922337203685477579 and fails.
        if (value < (kMin + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // Reached by 9223372036854775808 without a minus sign, whose negation would overflow.
        if (value == kMin) return false;
        value = -value;
    }
    out = value;
    return true;
}

bool TryParseInt(std::string_view text, int& out) {
    int64_t value = 0;
    if (!TryParseInt64(text, value)) return false;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace engine
