/*
 * Turns a DateTime into text through a pattern, and holds the pattern splitter and the table of
 * one-letter patterns that the parser uses too. FormatDate swaps a one-letter pattern for its
 * custom pattern, clamps the ticks, splits the pattern into tokens and appends the text of one
 * token after another. Names, separators and designators come from a DateTimeFormatInfo, which is
 * the invariant one for patterns that must read the same in every culture. FormatRoundTrip needs
 * neither pattern nor culture and writes its fixed layout directly. Nothing is kept between calls.
 */
#include "engine/text/date_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

// strchr also finds the zero that ends its string, so without the first test a NUL byte in a
// pattern would count as a field letter.
bool IsPatternLetter(char c) { return c != 0 && std::strchr("dMyhHmsfFtzKg", c) != nullptr; }

// Length of the UTF-8 sequence starting with byte c (1 for stray bytes).
size_t Utf8Length(unsigned char c) {
    // The highest bound has to be tested first. Continuation bytes (0x80-0xBF) fall through to 1
    // like ASCII, so a caller that steps by the result moves forward on malformed text too.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Fills up with zeros on the left but never cuts: 5 at width 2 gives "05", 2024 at width 2 stays
// "2024".
void Pad(std::string& out, long long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The sign is taken from the whole offset before it is split, because -30 / 60 is 0 and would lose
// it. -330 gives "-5" for count 1, "-05" for count 2 and "-05:30" from count 3 on.
void AppendOffset(std::string& out, int minutes, int count) {
    out += minutes < 0 ? '-' : '+';
    int a = std::abs(minutes);
    if (count == 1) {
        out += std::to_string(a / 60);
    } else {
        Pad(out, a / 60, 2);
        if (count >= 3) {
            out += ':';
            Pad(out, a % 60, 2);
        }
    }
}

// Ticks outside 0001-01-01 .. 9999-12-31 (a conversion past either end) are written as that end.
DateTime InRange(DateTime value) {
    value.ticks = std::clamp<int64_t>(value.ticks, 0, DateTime::MaxTicks);
    return value;
}

// Utc and Unspecified values count as offset 0, whatever their offsetMinutes holds.
int OffsetOf(const DateTime& value) { return value.kind == DateTimeKind::Local ? value.offsetMinutes : 0; }

std::string FirstCharacter(const std::string& s) {
    return s.empty() ? s : s.substr(0, Utf8Length(static_cast<unsigned char>(s[0])));
}

}  // namespace

std::vector<DatePatternToken> TokenizeDatePattern(std::string_view p) {
    std::vector<DatePatternToken> tokens;
    // Neighbouring pieces of literal text join the last token. This also puts multi-byte
    // characters back together, since unquoted text arrives here one byte at a time. "d 'de' MMMM"
    // becomes the field d, the single literal " de " and the field MMMM.
    auto literal = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().kind != DatePatternToken::Kind::Literal)
            tokens.push_back({DatePatternToken::Kind::Literal, 0, 0, {}});
        tokens.back().literal += text;
    };
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        if (IsPatternLetter(c)) {
            size_t j = i;
            while (j < p.size() && p[j] == c) ++j;
            tokens.push_back({DatePatternToken::Kind::Field, c, static_cast<int>(j - i), {}});
            i = j;
        } else if (c == ':') {
            tokens.push_back({DatePatternToken::Kind::TimeSeparator, 0, 0, {}});
            ++i;
        } else if (c == '/') {
            tokens.push_back({DatePatternToken::Kind::DateSeparator, 0, 0, {}});
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string text;
            size_t j = i + 1;
            // A backslash inside quotes takes the next byte as it stands, so an escaped quote does
            // not end the text. A quote that is never closed takes the rest of the pattern.
            for (; j < p.size() && p[j] != c; ++j) {
                if (p[j] == '\\' && j + 1 < p.size()) ++j;
                text += p[j];
            }
            literal(text);
            i = j < p.size() ? j + 1 : j;
        } else if (c == '\\') {
            if (i + 1 >= p.size()) {
                ++i;
                continue;
            }
            size_t n = Utf8Length(static_cast<unsigned char>(p[i + 1]));
            // substr stops at the end of the pattern when the character is cut short; i then lies
            // past the end, which simply ends the loop.
            literal(p.substr(i + 1, n));
            i += 1 + n;
        } else if (c == '%') {
            // "%d": the one letter is a field, not a standard pattern.
            if (i + 1 < p.size() && IsPatternLetter(p[i + 1])) {
                tokens.push_back({DatePatternToken::Kind::Field, p[i + 1], 1, {}});
                i += 2;
            } else {
                ++i;
            }
        } else {
            literal(p.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

bool ExpandStandardDatePattern(char letter, const DateTimeFormatInfo& f, std::string& pattern,
                               bool& useInvariant, bool& toUtc) {
    // Both flags are set before the switch, so they are defined for an unknown letter too; pattern
    // keeps its old content in that case.
    useInvariant = false;
    toUtc = false;
    switch (letter) {
        case 'd':
            pattern = f.shortDatePattern;
            return true;
        case 'D':
            pattern = f.longDatePattern;
            return true;
        case 't':
            pattern = f.shortTimePattern;
            return true;
        case 'T':
            pattern = f.longTimePattern;
            return true;
        case 'f':
            pattern = f.longDatePattern + " " + f.shortTimePattern;
            return true;
        case 'F':
            pattern = f.longDatePattern + " " + f.longTimePattern;
            return true;
        case 'U':
            pattern = f.longDatePattern + " " + f.longTimePattern;
            // The pattern is the one of F; the flag alone tells the caller to convert the value
            // first.
            toUtc = true;
            return true;
        case 'g':
            pattern = f.GeneralShortTimePattern();
            return true;
        case 'G':
            pattern = f.GeneralLongTimePattern();
            return true;
        case 'm':
        case 'M':
            pattern = f.monthDayPattern;
            return true;
        case 'y':
        case 'Y':
            pattern = f.yearMonthPattern;
            return true;
        case 'o':
        case 'O':
            // Quoting keeps each ':' fixed, as a bare one would turn into the culture's separator.
            // FormatDate answers both letters through FormatRoundTrip before it gets here, so this
            // entry serves exact parsing.
            pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
            useInvariant = true;
            return true;
        case 's':
            pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
            useInvariant = true;
            return true;
        case 'u':
            pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
            useInvariant = true;
            return true;
        case 'r':
        case 'R':
            pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
            useInvariant = true;
            return true;
        default:
            return false;
    }
}

std::string FormatRoundTrip(const DateTime& input) {
    const DateTime value = InRange(input);
    std::string out;
    Pad(out, value.Year(), 4);
    out += '-';
    Pad(out, value.Month(), 2);
    out += '-';
    Pad(out, value.Day(), 2);
    out += 'T';
    Pad(out, value.Hour(), 2);
    out += ':';
    Pad(out, value.Minute(), 2);
    out += ':';
    Pad(out, value.Second(), 2);
    out += '.';
    // A tick is a ten-millionth of a second, hence seven digits. 500000 ticks must give "0500000";
    // unpadded they would read as half a second.
    Pad(out, value.FractionTicks(), 7);
    if (value.kind == DateTimeKind::Utc)
        out += 'Z';
    else if (value.kind == DateTimeKind::Local)
        AppendOffset(out, value.offsetMinutes, 3);
    return out;
}

std::string FormatGeneralDate(const DateTime& value, const CultureInfo& culture) {
    return FormatDate(value, culture.DateTimeFormat().GeneralLongTimePattern(), culture);
}

std::string FormatDate(const DateTime& input, std::string_view pattern, const CultureInfo& culture) {
    DateTime value = input;
    const CultureInfo* names = &culture;
    std::string expanded;
    if (pattern.empty()) pattern = "G";
    if (pattern.size() == 1) {
        if (pattern[0] == 'o' || pattern[0] == 'O') return FormatRoundTrip(value);
        bool useInvariant = false, toUtc = false;
        if (!ExpandStandardDatePattern(pattern[0], culture.DateTimeFormat(), expanded, useInvariant, toUtc)) {
            Log::Warning("FormatDate: unknown standard pattern \"" + std::string(pattern) +
                         "\", using the general date");
            expanded = culture.DateTimeFormat().GeneralLongTimePattern();
        }
        if (useInvariant) names = &Culture::Invariant();
        // The conversion comes before the clamp below, because shifting a time close to either end
        // of the range can carry it past that end.
        if (toUtc) value = value.ToUniversalTime();
        // pattern is only a view, so expanded is declared at function level to stay alive while
        // the tokens are read.
        pattern = expanded;
    }
    value = InRange(value);
    const DateTimeFormatInfo& f = names->DateTimeFormat();
    std::vector<DatePatternToken> tokens = TokenizeDatePattern(pattern);
    // Month names take their genitive form next to a day number.
    bool genitive = false;
    // Only d and dd are day numbers; ddd and dddd are weekday names. "d MMMM" takes the genitive
    // list, "MMMM yyyy" does not. All tokens are scanned beforehand because the month may stand
    // before the day.
    for (const auto& t : tokens)
        if (t.kind == DatePatternToken::Kind::Field && t.letter == 'd' && t.count <= 2) genitive = true;

    std::string out;
    for (const auto& t : tokens) {
        // Literals and separators end in continue, which goes on to the next token; a field breaks
        // out to the letter switch below.
        switch (t.kind) {
            case DatePatternToken::Kind::Literal:
                out += t.literal;
                continue;
            case DatePatternToken::Kind::DateSeparator:
                out += f.dateSeparator;
                continue;
            case DatePatternToken::Kind::TimeSeparator:
                out += f.timeSeparator;
                continue;
            case DatePatternToken::Kind::Field:
                break;
        }
        int n = t.count;
        switch (t.letter) {
            case 'y':
                // 2005 gives "5" for y and "05" for yy. Longer fields write the full year, so year
                // 33 under yyyy is "0033".
                if (n <= 2)
                    Pad(out, value.Year() % 100, n);
                else
                    Pad(out, value.Year(), n);
                break;
            case 'M':
                if (n <= 2)
                    Pad(out, value.Month(), n);
                else if (n == 3)
                    out += (genitive ? f.abbreviatedMonthGenitiveNames
                                     : f.abbreviatedMonthNames)[value.Month() - 1];
                else
                    out += (genitive ? f.monthGenitiveNames : f.monthNames)[value.Month() - 1];
                break;
            case 'd':
                if (n <= 2)
                    Pad(out, value.Day(), n);
                else
                    out += (n == 3 ? f.abbreviatedDayNames : f.dayNames)[value.DayOfWeek()];
                break;
            case 'h': {
                // The remainder is 0 at midnight and at noon, and both are written as 12; 15
                // becomes 3.
                int h = value.Hour() % 12;
                Pad(out, h == 0 ? 12 : h, std::min(n, 2));
                break;
            }
            case 'H':
                Pad(out, value.Hour(), std::min(n, 2));
                break;
            case 'm':
                Pad(out, value.Minute(), std::min(n, 2));
                break;
            case 's':
                Pad(out, value.Second(), std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                int digits = std::min(n, 7);
                std::string fraction;
                // Padding to seven digits before the cut keeps leading zeros. The cut truncates
                // and does not round: 1239999 ticks under fff give "123". With 1200000 ticks, fff
                // gives "120" and FFF gives "12".
                Pad(fraction, value.FractionTicks(), 7);
                fraction.resize(digits);
                if (t.letter == 'F') {
                    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
                    // No fraction at all: the separator written just before it goes too.
                    if (fraction.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += fraction;
                break;
            }
            case 't': {
                const std::string& d = value.Hour() < 12 ? f.amDesignator : f.pmDesignator;
                // Takes a whole UTF-8 character, not a byte, so a non-ASCII designator is not
                // split.
                out += n == 1 ? FirstCharacter(d) : d;
                break;
            }
            case 'z':
                AppendOffset(out, OffsetOf(value), std::min(n, 3));
                break;
            case 'K':
                if (value.kind == DateTimeKind::Utc)
                    out += 'Z';
                else if (value.kind == DateTimeKind::Local)
                    AppendOffset(out, value.offsetMinutes, 3);
                break;
            case 'g':
                out += f.eraName;
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace engine
