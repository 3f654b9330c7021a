/*
 * Turns floating-point values into text in a culture's symbols, using either a standard letter
 * with an optional precision or a custom pattern of placeholders and literals. A finite value is
 * first converted to a string of decimal digits with a power-of-ten scale, and rounding, scaling
 * and layout then work on that string rather than on the binary number. NaN and infinities have to
 * be answered before this conversion, which expects ordinary digits. Custom patterns are read
 * twice, once to collect a layout and once to write the output, so both passes must skip quotes,
 * escapes and exponent fields in the same way. No state is shared between calls.
 */
#include "engine/text/number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Significant digits taken from each type before formatting. They also serve as the exponent at
// which the general format changes to exponent notation when no precision is given.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// A finite number as decimal digits: value = 0.digits x 10^scale; zero has no digits.
struct Decimal {
    // May be true for zero as well, because it comes from the sign bit. Code that writes a sign
    // therefore checks IsZero() too, so that "-0" does not appear.
    bool negative = false;
    // 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1. The rounding and exponent
    // arithmetic relies on the first digit being significant.
    std::string digits;  // no leading or trailing zeros
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the invariant after digits were cut or rounded. Scale returns to 0 when nothing is
// left, so that a number rounded away looks the same as a real zero to later code.
void StripTrailingZeros(Decimal& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

// Reads the "d.ddde+XX" text of std::to_chars (scientific).
Decimal FromScientific(const char* begin, const char* end, bool negative) {
    Decimal n;
    n.negative = negative;
    const char* p = begin;
    // The decimal point is skipped here; its place is known, since this notation has exactly one
    // digit before it.
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n.digits += *p;
    int exponent = 0;
    // std::from_chars rejects a leading '+', so it is stepped over, while a '-' is left for it to
    // parse.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    // One more than the written exponent, because the point moves in front of the first digit:
    // 1.5e+03 becomes "15" with scale 4.
    n.scale = exponent + 1;
    size_t lead = n.digits.find_first_not_of('0');
    if (lead == std::string::npos) return Decimal{negative, {}, 0};
    StripTrailingZeros(n);
    return n;
}

// `precision` significant digits, correctly rounded from the binary value; 0 asks for the shortest
// digits that read back as the same value.
template <class T>
Decimal ToDecimal(T value, int precision) {
    // signbit, unlike a comparison with zero, also sees the sign of -0.0.
    bool negative = std::signbit(value);
    T magnitude = std::fabs(value);
    if (magnitude == 0) return Decimal{negative, {}, 0};
    // Large enough for the longest request: 100 digits, a point and an exponent such as "e+308".
    char buf[128];
    // The precision argument of to_chars counts digits after the point, hence one less than the
    // significant digits wanted.
    std::to_chars_result r =
        precision > 0 ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                      std::min(precision, 100) - 1)
                      : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    if (precision > 0) {
        // Rounded up past the type's largest value (1.79769313486232E+308 from the largest double),
        // the text would read back as no number at all: there the digits are cut instead.
        T back{};
        if (std::from_chars(buf, r.ptr, back).ec == std::errc::result_out_of_range) {
            // Starts again from the shortest digits that read back. The largest double gives
            // 17976931348623157, which cut to 15 digits is 1.79769313486231E+308 and still in
            // range.
            r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
            Decimal n = FromScientific(buf, r.ptr, negative);
            if (n.digits.size() > static_cast<size_t>(precision))
                n.digits.resize(static_cast<size_t>(precision));
            StripTrailingZeros(n);
            return n;
        }
    }
    return FromScientific(buf, r.ptr, negative);
}

// Keeps `pos` digits, rounding the rest half away from zero (on the decimal digits).
void RoundDigits(Decimal& n, int pos) {
    // `pos` counts from the first significant digit, not from the decimal point, so callers add
    // the scale when they want a number of decimals.
    if (n.IsZero()) return;
    // The cut lies at least one place left of the first digit, so even a 9 there is less than half
    // a unit: 0.05 rounded to no decimals has pos -1 and becomes zero. With pos 0 the first digit
    // still decides, so 0.5 becomes 1.
    if (pos < 0) {
        n.digits.clear();
        n.scale = 0;
        return;
    }
    if (pos >= static_cast<int>(n.digits.size())) return;
    bool up = n.digits[pos] >= '5';
    n.digits.resize(pos);
    if (up) {
        // Nines that take the carry would become trailing zeros, so they are dropped: "1996" kept
        // to 3 digits turns "199" into "2" with the scale unchanged, meaning 2000.
        int i = pos - 1;
        while (i >= 0 && n.digits[i] == '9') --i;
        // Every kept digit was 9, or none was kept. The carry makes a new leading 1 and the number
        // grows by one place: 99.6 rounded to no decimals is "1" with scale 3, which is 100.
        if (i < 0) {
            n.digits.assign(1, '1');  // assign(): GCC 12 warns (-Wrestrict) on = "1" here
            n.scale += 1;
        } else {
            ++n.digits[i];
            n.digits.resize(i + 1);
        }
    }
    // Needed when rounding down too: "1003" kept to 3 digits leaves "100", stored as "1".
    StripTrailingZeros(n);
}

// Positions outside the stored digits read as '0', which supplies all zero padding. For 0.05 with
// two decimals, Fixed asks for indexes -1 and 0 and gets "05".
char DigitAt(const Decimal& n, int index) {
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[index] : '0';
}

// Positions (counted as digits to their right) after which an integer part gets a group separator.
std::vector<bool> GroupBoundaries(size_t integerDigits, const std::vector<int>& sizes) {
    std::vector<bool> boundary(integerDigits + 1, false);
    size_t at = 0;
    for (size_t i = 0;; ++i) {
        // The last size repeats for the remaining digits, and a size of 0 or less ends grouping.
        // Sizes {3, 2} on 1234567 mark 3 and 5, giving 12,34,567 with a comma as separator.
        int size = sizes.empty() ? 3 : sizes[std::min(i, sizes.size() - 1)];
        if (size <= 0) break;
        at += static_cast<size_t>(size);
        // A boundary at the full length would put a separator before the first digit.
        if (at >= integerDigits) break;
        boundary[at] = true;
    }
    return boundary;
}

// Pads with zeros up to the decimal point ("5" with scale 3 gives "500"). It is empty for values
// below 1, so callers add their own leading zero where one is wanted.
std::string IntegerPart(const Decimal& n) {
    std::string s;
    for (int i = 0; i < n.scale; ++i) s += DigitAt(n, i);
    return s;
}

void AppendGrouped(std::string& out, const std::string& integer, const NumberFormatInfo& nf) {
    std::vector<bool> boundary = GroupBoundaries(integer.size(), nf.groupSizes);
    for (size_t i = 0; i < integer.size(); ++i) {
        out += integer[i];
        size_t right = integer.size() - 1 - i;
        if (right > 0 && boundary[right]) out += nf.groupSeparator;
    }
}

// minDigits only pads; a longer exponent is written in full. With alwaysSign false, a positive
// exponent has no sign at all.
void AppendExponent(std::string& out, char letter, int exponent, int minDigits, bool alwaysSign,
                    const NumberFormatInfo& nf) {
    out += letter;
    if (exponent < 0)
        out += nf.negativeSign;
    else if (alwaysSign)
        out += nf.positiveSign;
    // Widened before negating, so that even the smallest int has a positive counterpart.
    std::string digits = std::to_string(exponent < 0 ? -static_cast<long long>(exponent) : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out += digits;
}

template <class T>
bool NonFinite(T value, const NumberFormatInfo& nf, std::string& out) {
    // Returns true when `out` holds the finished text; the requested format has no effect on these
    // values.
    if (std::isnan(value)) {
        out = nf.nanSymbol;
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? nf.positiveInfinitySymbol : nf.negativeInfinitySymbol;
        return true;
    }
    return false;
}

// "G": fixed unless the exponent is below -5 or reaches `threshold`.
std::string General(const Decimal& n, int threshold, char expLetter, const NumberFormatInfo& nf) {
    // Returns before the sign is written, so negative zero is also "0".
    if (n.IsZero()) return "0";
    std::string out;
    if (n.negative) out += nf.negativeSign;
    // The exponent with one digit before the point, while scale assumes none.
    int exponent = n.scale - 1;
    // 0.0001 has exponent -4 and stays fixed; 0.00001 has -5 and is written as 1E-05. At the upper
    // end, threshold 15 makes 1E+15 the first power of ten in exponent form.
    if (exponent > -5 && exponent < threshold) {
        if (n.scale <= 0) {
            out += '0';
            out += nf.decimalSeparator;
            // A scale of zero or less counts the zeros between the point and the first digit: "12"
            // with scale -3 is 0.00012.
            out.append(-n.scale, '0');
            out += n.digits;
        } else {
            out += IntegerPart(n);
            if (static_cast<int>(n.digits.size()) > n.scale) {
                out += nf.decimalSeparator;
                out += n.digits.substr(n.scale);
            }
        }
        return out;
    }
    out += n.digits[0];
    if (n.digits.size() > 1) {
        out += nf.decimalSeparator;
        out += n.digits.substr(1);
    }
    AppendExponent(out, expLetter, exponent, 2, true, nf);
    return out;
}

// Takes the number by value because rounding changes it. 1234.567 with two decimals keeps 4 + 2
// digits, giving 1234.57.
std::string Fixed(Decimal n, int decimals, bool grouped, const NumberFormatInfo& nf) {
    RoundDigits(n, n.scale + decimals);
    std::string out;
    // Tested after rounding, so -0.001 with two decimals is written as 0.00 without a sign.
    if (!n.IsZero() && n.negative) out += nf.negativeSign;
    std::string integer = n.scale > 0 ? IntegerPart(n) : "0";
    if (grouped)
        AppendGrouped(out, integer, nf);
    else
        out += integer;
    if (decimals > 0) {
        out += nf.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
    }
    return out;
}

std::string Scientific(Decimal n, int decimals, char letter, const NumberFormatInfo& nf) {
    // One digit stands before the point, hence decimals + 1. A carry also corrects the exponent
    // through the scale: 99.99 with one decimal becomes 1.0E+002.
    RoundDigits(n, decimals + 1);
    std::string out;
    if (!n.IsZero() && n.negative) out += nf.negativeSign;
    out += DigitAt(n, 0);
    if (decimals > 0) {
        out += nf.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) out += DigitAt(n, i);
    }
    // Zero has scale 0, which would otherwise show as exponent -1.
    AppendExponent(out, letter, n.IsZero() ? 0 : n.scale - 1, 3, true, nf);
    return out;
}

// ---- custom formats ----

const std::string_view kPerMille = "\u2030";

// Splits at ';' outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view format) {
    // The sections are views into `format`, so they are valid only while its text lives. At least
    // one is returned, possibly empty, which lets FormatCustom index the first without a check.
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            // An unclosed quote runs to the end of the text, so later semicolons are literals.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

// Whether an 'E'/'e' at i starts an exponent field ("E0", "E+0", "e-00").
bool ExponentAt(std::string_view s, size_t i) {
    if (i + 1 < s.size() && s[i + 1] == '0') return true;
    return i + 2 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-') && s[i + 2] == '0';
}

// What one pattern section asks for. Positions are counted in placeholders, not characters, so
// literals between them do not matter.
struct SectionLayout {
    int digitCount = 0;   // placeholders in all
    int decimalPos = -1;  // placeholders before the decimal point
    int firstZero = -1;   // index of the first '0' placeholder
    int lastZero = 0;     // one past the last '0' placeholder
    int scaleAdjust = 0;  // powers of ten from '%', per mille and thousands scaling
    bool grouping = false;
    bool scientific = false;
};

// Collects the layout without looking at the number, because scaling and rounding must be settled
// before the first digit can be written.
SectionLayout ReadLayout(std::string_view s) {
    SectionLayout l;
    int thousandPos = -1;
    int thousandCount = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
            case '#':
                ++l.digitCount;
                break;
            case '0':
                // Every placeholder from the first '0' to the decimal point is mandatory, even a
                // '#': "0##" writes 7 as 007.
                if (l.firstZero < 0) l.firstZero = l.digitCount;
                ++l.digitCount;
                l.lastZero = l.digitCount;
                break;
            case '.':
                if (l.decimalPos < 0) l.decimalPos = l.digitCount;
                break;
            case ',':
                // Commas between placeholders group; commas right before the decimal point scale.
                if (l.digitCount > 0 && l.decimalPos < 0) {
                    // A repeated comma at the same position adds to the run. If placeholders came
                    // in between, the earlier comma was a grouping one and a new run starts here,
                    // so "#,##0," both groups and divides by 1000.
                    if (thousandPos >= 0) {
                        if (thousandPos == l.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        l.grouping = true;
                    }
                    thousandPos = l.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                l.scaleAdjust += 2;
                break;
            case '\\':
                ++i;
                break;
            case '\'':
            case '"': {
                size_t close = s.find(c, i + 1);
                i = close == std::string_view::npos ? s.size() : close;
                break;
            }
            case 'E':
            case 'e':
                if (!l.scientific && ExponentAt(s, i)) {
                    l.scientific = true;
                    // Steps over the sign and zeros of the exponent field, which would otherwise
                    // count as digit placeholders and change the rounding.
                    ++i;
                    if (s[i] == '+' || s[i] == '-') ++i;
                    while (i + 1 < s.size() && s[i + 1] == '0') ++i;
                }
                break;
            default:
                if (s.compare(i, kPerMille.size(), kPerMille) == 0) {
                    l.scaleAdjust += 3;
                    // One byte less than the symbol, since the loop's own increment passes the
                    // last one.
                    i += kPerMille.size() - 1;
                }
                break;
        }
    }
    // Without a point all placeholders belong to the integer part. This must be settled before the
    // comma test below, which compares with this position: "0,," has its run at 1, equal to
    // decimalPos, and divides by a million.
    if (l.decimalPos < 0) l.decimalPos = l.digitCount;
    if (thousandPos >= 0) {
        if (thousandPos == l.decimalPos)
            l.scaleAdjust -= thousandCount * 3;
        else
            l.grouping = true;
    }
    return l;
}

// Expects `n` already scaled and rounded by PrepareForSection for this same layout. It only
// distributes digits over the placeholders and copies literals.
std::string FormatSection(const Decimal& n, std::string_view s, const SectionLayout& l, bool writeSign,
                          const NumberFormatInfo& nf) {
    const int intPlaceholders = l.decimalPos;
    const int fracPlaceholders = l.digitCount - l.decimalPos;
    // Digits that must appear even as zeros. "0.0#" gives minInt 1 and minFrac 1, so 5 is written
    // as 5.0 and 5.25 in full.
    const int minInt = l.firstZero >= 0 && l.firstZero < l.decimalPos ? l.decimalPos - l.firstZero : 0;
    const int minFrac = l.lastZero > l.decimalPos ? l.lastZero - l.decimalPos : 0;

    std::string integer, fraction;
    int exponent = 0;
    if (l.scientific) {
        // The leading digits fill the integer placeholders whatever the size of the number, and
        // the exponent makes up the difference: 1234 in "00.0E+0" takes 12 and 3, with exponent 4
        // - 2, giving 12.3E+2.
        for (int i = 0; i < intPlaceholders; ++i) integer += DigitAt(n, i);
        for (int i = 0; i < fracPlaceholders; ++i) fraction += DigitAt(n, intPlaceholders + i);
        exponent = n.IsZero() ? 0 : n.scale - l.decimalPos;
        size_t lead = 0;  // leading zeros of an all-'#' integer part are not written
        while (lead < integer.size() && integer[lead] == '0' &&
               static_cast<int>(integer.size() - lead) > minInt)
            ++lead;
        integer.erase(0, lead);
    } else {
        integer = IntegerPart(n);
        if (static_cast<int>(integer.size()) < minInt) integer.insert(0, minInt - integer.size(), '0');
        // Filled for every fraction placeholder first; zeros at the end beyond minFrac are then
        // removed, which is how '#' leaves them out.
        for (int i = 0; i < fracPlaceholders; ++i) fraction += DigitAt(n, n.scale + i);
    }
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();

    const int L = static_cast<int>(integer.size());
    const int extra = L - intPlaceholders;  // > 0: more digits than placeholders
    std::vector<bool> boundary;
    const bool grouped = l.grouping && !l.scientific;
    if (grouped) boundary = GroupBoundaries(integer.size(), nf.groupSizes);

    std::string out;
    // The sign precedes the whole section, including any literal text before the first digit.
    if (writeSign) out += nf.negativeSign;
    int intIndex = 0, fracIndex = 0;
    // Without integer placeholders the integer digits go before the first '.' or fraction digit.
    bool integerWritten = intPlaceholders > 0 || L == 0;
    bool decimalSeen = false;
    bool exponentWritten = false;
    // Separators depend on the digits still to come, not on the pattern position, so they stay
    // correct when one placeholder writes several digits.
    auto emitDigit = [&](int idx) {
        out += integer[idx];
        int right = L - 1 - idx;
        if (grouped && right > 0 && boundary[right]) out += nf.groupSeparator;
    };
    // For patterns such as ".00": 12.5 still shows its integer digits, giving 12.50.
    auto emitAllInteger = [&] {
        for (int i = 0; i < L; ++i) emitDigit(i);
        integerWritten = true;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
            case '#':
            case '0':
                if (intIndex < intPlaceholders) {
                    // The first placeholder takes all surplus digits. In "##0", 12345 has extra 2,
                    // so the placeholders write 123, 4 and 5. For 7 extra is -2, so the first two
                    // have a negative index and write nothing, and the third writes 7.
                    int last = intIndex + extra;
                    int first = intIndex == 0 ? 0 : last;
                    for (int idx = std::max(first, 0); idx <= last; ++idx) emitDigit(idx);
                    ++intIndex;
                } else {
                    if (!integerWritten) emitAllInteger();
                    // Removed trailing zeros leave `fraction` shorter than its placeholders; the
                    // remaining ones write nothing.
                    if (fracIndex < static_cast<int>(fraction.size())) out += fraction[fracIndex];
                    ++fracIndex;
                }
                break;
            case '.':
                if (!integerWritten) emitAllInteger();
                // With no fraction digits left the separator goes as well, so "0.##" writes 5 as
                // 5.
                if (!decimalSeen && !fraction.empty()) out += nf.decimalSeparator;
                decimalSeen = true;
                break;
            // Commas already took effect through the layout and leave no text.
            case ',':
                break;
            case '%':
                out += nf.percentSymbol;
                break;
            case '\\':
                // Skips the escaped character so that it is not read as a placeholder; a backslash
                // at the very end writes nothing.
                if (i + 1 < s.size()) out += s[++i];
                break;
            case '\'':
            case '"': {
                size_t close = s.find(c, i + 1);
                size_t end = close == std::string_view::npos ? s.size() : close;
                out += s.substr(i + 1, end - i - 1);
                i = end;
                break;
            }
            case 'E':
            case 'e':
                // Only the first exponent field counts, as in ReadLayout. A later 'E' is plain
                // text, and its zeros are ordinary placeholders in both passes.
                if (l.scientific && !exponentWritten && ExponentAt(s, i)) {
                    exponentWritten = true;
                    bool alwaysSign = s[i + 1] == '+';
                    ++i;
                    if (s[i] == '+' || s[i] == '-') ++i;
                    // `i` is already on the first zero. The number of zeros is the minimum
                    // exponent width.
                    int zeros = 1;
                    while (i + 1 < s.size() && s[i + 1] == '0') {
                        ++i;
                        ++zeros;
                    }
                    AppendExponent(out, c, exponent, std::min(zeros, 10), alwaysSign, nf);
                } else {
                    out += c;
                }
                break;
            default:
                if (s.compare(i, kPerMille.size(), kPerMille) == 0) {
                    out += nf.perMilleSymbol;
                    i += kPerMille.size() - 1;
                } else {
                    out += c;
                }
                break;
        }
    }
    return out;
}

// Works on a copy, so FormatCustom can prepare the original value again for another section.
Decimal PrepareForSection(Decimal n, const SectionLayout& l) {
    if (n.IsZero()) return n;
    if (l.scientific) {
        RoundDigits(n, l.digitCount);
    } else {
        // Scaling comes before rounding so that the decimals apply to the number as displayed:
        // 0.1234 in "0.0%" gets scale 2, keeps 3 digits and shows 12.3 before the percent symbol.
        n.scale += l.scaleAdjust;
        RoundDigits(n, n.scale + l.digitCount - l.decimalPos);
    }
    return n;
}

std::string FormatCustom(const Decimal& value, std::string_view format, const NumberFormatInfo& nf) {
    std::vector<std::string_view> sections = SplitSections(format);
    // A missing or empty section falls back to the first.
    auto section = [&](size_t index) -> size_t {
        return index < sections.size() && !sections[index].empty() ? index : 0;
    };
    size_t chosen = section(value.IsZero() ? 2 : value.negative ? 1 : 0);
    SectionLayout layout = ReadLayout(sections[chosen]);
    Decimal rounded = PrepareForSection(value, layout);
    if (rounded.IsZero() && !value.IsZero() && section(2) != chosen) {
        // Rounded away to zero: the zero section applies (or the first one, without a sign).
        chosen = section(2);
        layout = ReadLayout(sections[chosen]);
        // Starts again from the unrounded value, because this section may show more decimals: 0.3
        // in "0;(0);0.00" rounds to zero in the first section and ends as 0.30.
        rounded = PrepareForSection(value, layout);
    }
    // The sign is added only for the first section, since a negative section brings its own marks:
    // -5 in "0;(0)" is (5).
    bool writeSign = chosen == 0 && rounded.negative && !rounded.IsZero();
    return FormatSection(rounded, sections[chosen], layout, writeSign, nf);
}

// "X" or "Xnn": a standard format with an optional precision (-1 when absent).
bool ReadStandard(std::string_view format, char& letter, int& precision) {
    // At most nine digits can follow the letter, so the precision fits in an int. Returning false
    // sends the text to the custom formatter.
    if (format.empty() || format.size() > 10) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        int p = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') return false;
            p = p * 10 + (d - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

template <class T>
std::string Format(T value, std::string_view format, const CultureInfo& culture, int digits) {
    const NumberFormatInfo& nf = culture.NumberFormat();
    std::string out;
    // Must come first: "inf" or "nan" from to_chars has no digits and would be read as zero.
    if (NonFinite(value, nf, out)) return out;
    char letter = 'G';
    int precision = -1;
    // An empty format keeps the preset 'G' and precision -1.
    if (format.empty() || ReadStandard(format, letter, precision)) {
        switch (letter) {
            case 'G':
            case 'g': {
                // G0 is treated like plain G. The precision is both the number of digits and the
                // exponent threshold, so 1234 with G2 is 1.2E+03.
                int p = precision > 0 ? precision : digits;
                return General(ToDecimal(value, p), p, letter == 'g' ? 'e' : 'E', nf);
            }
            case 'R':
            case 'r':
                // Precision 0 requests digits that read back exactly, so 0.1 + 0.2 shows
                // 0.30000000000000004 here but 0.3 with G. A precision after the letter is
                // ignored.
                return General(ToDecimal(value, 0), digits, 'E', nf);
            case 'F':
            case 'f':
            case 'N':
            case 'n':
                // Reducing to the type's digits first hides binary noise: the double nearest 2.675
                // lies slightly below it, becomes 2.675 at 15 digits and then rounds to 2.68.
                return Fixed(ToDecimal(value, digits), precision >= 0 ? precision : nf.numberDecimalDigits,
                             letter == 'N' || letter == 'n', nf);
            case 'E':
            case 'e':
                return Scientific(ToDecimal(value, digits), precision >= 0 ? precision : 6, letter, nf);
            default:
                // A lone letter or letter with digits is never taken as a custom pattern, so an
                // unknown one is logged and the value is still shown.
                Log::Warning("FormatNumber: unsupported format \"" + std::string(format) +
                             "\", using the general format");
                return General(ToDecimal(value, digits), digits, 'E', nf);
        }
    }
    return FormatCustom(ToDecimal(value, digits), format, nf);
}

}  // namespace

std::string FormatNumber(double value, std::string_view format, const CultureInfo& culture) {
    return Format(value, format, culture, kDoubleDigits);
}

// Kept apart from the double version because widening exposes the float's error: 0.1f at 15 digits
// would read 0.100000001490116, at 7 it is 0.1.
std::string FormatNumberFloat(float value, std::string_view format, const CultureInfo& culture) {
    return Format(value, format, culture, kFloatDigits);
}

std::string FormatGeneral(double value, const CultureInfo& culture) {
    return FormatNumber(value, "G", culture);
}

std::string FormatGeneralFloat(float value, const CultureInfo& culture) {
    return FormatNumberFloat(value, "G", culture);
}

// Takes no culture, so a negative number has a plain '-' rather than the culture's sign.
std::string FormatInt(int64_t value) { return std::to_string(value); }

}  // namespace engine
