/*
 * Reads dates and times from UTF-8 text in two ways that share their last step. The tolerant way
 * cuts the text into numbers, words and separators, takes the first three numbers or month names
 * as the date and reads the rest as time, designator and zone. The exact way walks the tokens of a
 * pattern and consumes the text that fits each. Both first normalise spaces and direction marks,
 * look names up in the culture's DateParseTables, fill a Parts and hand it to Build, which writes
 * the result. BuildDateParseTables derives those tables from the culture's format data.
 */
#include "engine/text/date_parse.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

#include "engine/text/date_format.h"
#include "engine/text/date_parse_tables.h"

namespace engine {
namespace {

using icu::UnicodeString;
using WordKind = DateWord::Kind;

UnicodeString FromUtf8(std::string_view s) {
    // The length is passed along, so the view needs no terminating zero. Malformed UTF-8 turns
    // into U+FFFD instead of failing here.
    return UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Covers ASCII whitespace and the no-break, figure, thin, hair, narrow no-break and ideographic
// spaces. NormalizeDateText maps them all to ' ', so the parsing code has to test for that one
// character only.
bool IsSpaceLike(UChar32 c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x200A ||
           c == 0x202F || c == 0x3000;
}
// Left-to-right, right-to-left and Arabic letter marks are invisible, yet one between a digit and
// a separator would stop a match.
bool IsDirectionMark(UChar32 c) { return c == 0x200E || c == 0x200F || c == 0x061C; }
bool IsDigit(UChar c) { return c >= '0' && c <= '9'; }

UnicodeString Trimmed(const UnicodeString& s) {
    // trim() changes the string it is called on, hence the copy.
    UnicodeString copy(s);
    return copy.trim();
}

// Two-digit years: 00-49 are 2000-2049, 50-99 are 1950-1999.
int ExpandYear(int year, int digits) {
    // The number of digits decides, not the value: "24" is 2024, while "0024" stays the year 24.
    if (digits > 2) return year;
    return year + (year < 50 ? 2000 : 1900);
}

// Hours of a 12-hour clock with a designator (1 AM, 2 PM) to 0..23; -1 when they do not fit.
int ApplyDesignator(int hour, int designator) {
    // The designator is 0 for none, 1 for AM and 2 for PM. 12 AM gives 0, 12 PM gives 12, 3 PM
    // gives 15, and 15 PM gives -1.
    if (designator == 0) return hour;
    if (hour > 12) return -1;
    if (designator == 1) return hour == 12 ? 0 : hour;
    return hour == 12 ? 12 : hour + 12;
}

int64_t FractionTicks(const UnicodeString& s, int32_t start, int32_t length) {
    int64_t ticks = 0;
    // Runs over seven places whatever the length, so missing digits count as zeros and further
    // ones are dropped: "5" gives 5000000, "123456789" gives 1234567. The caller must make sure
    // that length digits really stand at start.
    for (int i = 0; i < 7; ++i) ticks = ticks * 10 + (i < length ? s[start + i] - '0' : 0);
    return ticks;
}

// What a text has gathered so far. The defaults stand for whatever it does not mention, so an
// exact pattern of "HH:mm" yields that time on 0001-01-01. A dayOfWeek of -1 means no weekday was
// given, and offsetMinutes counts only together with the Local kind.
struct Parts {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;  // ticks
    int dayOfWeek = -1;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offsetMinutes = 0;
};

bool Build(const Parts& p, DateTime& out) {
    DateTime d;
    // The parsers pass day, minute and second on without a range check of their own; a false from
    // FromParts fails the whole parse.
    if (!DateTime::FromParts(p.year, p.month, p.day, p.hour, p.minute, p.second, 0, p.kind, d)) return false;
    // The fraction is already in ticks and is added on top of the whole second. The clock time
    // stays as written, with the offset stored beside it and not subtracted.
    d.ticks += p.fraction;
    d.offsetMinutes = p.kind == DateTimeKind::Local ? p.offsetMinutes : 0;
    // A weekday in the text is only a check: "Tue, 6 May 2024" fails, since that day was a Monday.
    // out is assigned after this test, so a failed parse leaves the caller's value alone.
    if (p.dayOfWeek >= 0 && d.DayOfWeek() != p.dayOfWeek) return false;
    out = d;
    return true;
}

// ---- tolerant parsing ----

struct Token {
    enum class Kind { Number, Word, Separator } kind = Kind::Separator;
    int value = 0;  // number value (capped) or word value
    // Where the digits stand in the text and how many there are. A fraction is read again from
    // there, because the number value loses leading zeros: ".05" and ".5" both have the value 5.
    int32_t start = 0, digits = 0;
    WordKind word = WordKind::Ignored;
    UChar32 separator = 0;
};

const DateWord* MatchWord(const UnicodeString& s, int32_t at, const DateParseTables& tables) {
    // The first hit is the longest one, so "March" is found before "Mar". What follows the word is
    // not looked at; it has to pass as a token of its own.
    for (const DateWord& w : tables.words) {  // longest first
        int32_t n = w.text.length();
        if (n <= s.length() - at && s.caseCompare(at, n, w.text, U_FOLD_CASE_DEFAULT) == 0) return &w;
    }
    return nullptr;
}

bool Tokenize(const UnicodeString& s, const DateParseTables& tables, std::vector<Token>& tokens) {
    for (int32_t i = 0; i < s.length();) {
        if (IsDigit(s[i])) {
            Token t;
            t.kind = Token::Kind::Number;
            t.start = i;
            while (i < s.length() && IsDigit(s[i])) {
                // Nine digits always fit an int. The count goes on past them, so later length
                // checks and FractionTicks see the true length.
                if (t.digits < 9) t.value = t.value * 10 + (s[i] - '0');
                ++t.digits;
                ++i;
            }
            tokens.push_back(t);
            continue;
        }
        UChar32 c = s.char32At(i);
        // The "T" of an ISO text between a date and a time (2024-05-06T15:04) is never a name, though
        // a culture may spell one so (Tuesday in Estonian).
        if ((c == 'T' || c == 't') && i > 0 && IsDigit(s[i - 1]) && i + 1 < s.length() && IsDigit(s[i + 1])) {
            Token t;
            t.kind = Token::Kind::Word;
            t.word = WordKind::TimeMarker;
            tokens.push_back(t);
            ++i;
            continue;
        }
        if (u_isalpha(c)) {
            // A single unknown word fails the whole text. Table words are never empty, so i moves
            // forward on every match.
            const DateWord* w = MatchWord(s, i, tables);
            if (w == nullptr) return false;
            Token t;
            t.kind = Token::Kind::Word;
            t.word = w->kind;
            t.value = w->value;
            tokens.push_back(t);
            i += w->text.length();
            continue;
        }
        i = s.moveIndex32(i, 1);
        if (c == ' ' && !tokens.empty() && tokens.back().kind == Token::Kind::Separator &&
            tokens.back().separator == ' ')
            continue;
        Token t;
        t.separator = c;
        tokens.push_back(t);
    }
    return true;
}

struct DateComponent {
    bool name = false;  // a month name
    int value = 0;
    int digits = 0;
};

int IndexOf(const std::array<DateField, 3>& order, DateField f) {
    return static_cast<int>(std::find(order.begin(), order.end(), f) - order.begin());
}

// Day, month and year from three components in text order.
bool AssignDate(const std::vector<DateComponent>& c, const std::array<DateField, 3>& order, Parts& p) {
    int names = 0, nameAt = -1;
    for (int i = 0; i < 3; ++i)
        if (c[i].name) {
            ++names;
            nameAt = i;
        }
    if (names > 1) return false;
    int yearAt = -1, dayAt = -1, monthAt = -1;
    if (names == 1) {
        monthAt = nameAt;
        // a and b are the two components besides the name, in text order. Three digits or a value
        // above 31 mark the year, otherwise the culture's order decides. In "6 May 2024" a is 6
        // and b is 2024, so b is the year. In "May 6 24" neither stands out; with month-day-year
        // order the year comes after the day, so 24 is the year and 6 the day.
        int a = nameAt == 0 ? 1 : 0;
        int b = nameAt == 2 ? 1 : 2;
        if (c[a].digits >= 3 || c[a].value > 31)
            yearAt = a;
        else if (c[b].digits >= 3 || c[b].value > 31)
            yearAt = b;
        else
            yearAt = IndexOf(order, DateField::Year) < IndexOf(order, DateField::Day) ? a : b;
        dayAt = yearAt == a ? b : a;
    } else {
        // The first number with three or more digits is the year; with none, the year sits where
        // the culture puts it. "06.05.2024" in day-month-year order has its year at 2, so first is
        // 0 and second is 1; the month is the second of these, 5, and the day is 6. "2024-05-06"
        // in the same culture has a leading year and is read month first, again 6 May.
        for (int i = 0; i < 3 && yearAt < 0; ++i)
            if (c[i].digits >= 3) yearAt = i;
        if (yearAt < 0) yearAt = IndexOf(order, DateField::Year);
        int first = yearAt == 0 ? 1 : 0;
        int second = yearAt == 2 ? 1 : 2;
        // A leading year is followed by month then day in every culture's writing.
        bool monthFirst = yearAt == 0 || IndexOf(order, DateField::Month) < IndexOf(order, DateField::Day);
        monthAt = monthFirst ? first : second;
        dayAt = monthFirst ? second : first;
        if (c[monthAt].digits > 2) return false;
    }
    if (c[dayAt].digits > 2 || c[yearAt].digits > 4 || c[yearAt].digits == 0) return false;
    p.year = ExpandYear(c[yearAt].value, c[yearAt].digits);
    p.month = c[monthAt].value;
    p.day = c[dayAt].value;
    return true;
}

// p is filled during the scan, so after a false return it may hold half a date and must be
// dropped.
bool ParseTolerant(const UnicodeString& text, const CultureInfo& culture, Parts& p) {
    const DateParseTables& tables = culture.ParseTables();
    std::vector<Token> tokens;
    if (!Tokenize(text, tables, tokens)) return false;
    using K = Token::Kind;
    const size_t n = tokens.size();
    size_t k = 0;

    // The date: the first three numbers or month names.
    std::vector<DateComponent> components;
    // The separators between the components are not compared with the culture's, so "6/5/2024",
    // "6-5-2024" and "6.5.2024" read alike. The loop stops right after the third component and
    // leaves k on the token behind it.
    while (components.size() < 3) {
        if (k >= n) return false;
        const Token& t = tokens[k++];
        if (t.kind == K::Number) {
            components.push_back({false, t.value, t.digits});
        } else if (t.kind == K::Word) {
            if (t.word == WordKind::Month)
                components.push_back({true, t.value, 0});
            else if (t.word == WordKind::DayName)
                p.dayOfWeek = t.value;
            else if (t.word != WordKind::Ignored && t.word != WordKind::TimeSeparator)
                return false;
        } else if (t.separator == ':') {
            return false;  // a time before any date
        }
    }
    if (!AssignDate(components, tables.order, p)) return false;

    // The time, its designator and zone.
    UChar32 timeSep = tables.timeSeparator.length() == 1 ? tables.timeSeparator.char32At(0) : ':';
    // Only a separator of one unit can be compared with a separator token; an empty or longer one
    // falls back to '.'.
    UChar32 decimalSep = tables.decimalSeparator.length() == 1 ? tables.decimalSeparator.char32At(0) : '.';
    auto isSpace = [&](size_t at) {
        return at < n && tokens[at].kind == K::Separator && tokens[at].separator == ' ';
    };
    // A time separator at `at` (spaces around it allowed): ':', '.', the culture's, or a word of its
    // time pattern ("15 h 04"). Returns the index after it, or 0.
    auto timeSeparatorAt = [&](size_t at) -> size_t {
        while (isSpace(at)) ++at;
        if (at >= n) return 0;
        const Token& t = tokens[at];
        bool sep = t.kind == K::Separator ? t.separator == ':' || t.separator == '.' || t.separator == timeSep
                                          : t.kind == K::Word && t.word == WordKind::TimeSeparator;
        // 0 is free to mean "none", because the three date components come first and a real index
        // is larger. Callers move k only if a number follows, so a failed look ahead consumes
        // nothing.
        if (!sep) return 0;
        ++at;
        while (isSpace(at)) ++at;
        return at;
    };
    auto isNumber = [&](size_t at, int maxDigits) {
        return at < n && tokens[at].kind == K::Number && tokens[at].digits <= maxDigits;
    };
    int hour = -1;
    bool minutes = false, marker = false, utc = false, offset = false;
    int designator = 0;
    while (k < n) {
        const Token& t = tokens[k];
        if (t.kind == K::Number) {
            // Only one number may start a time; its minutes, seconds and fraction are consumed
            // below, so a second one reaching this point is left over.
            if (hour >= 0 || t.digits > 2) return false;
            hour = t.value;
            ++k;
            // Seconds are tried only after minutes, and a fraction only after seconds.
            // "15:04:05.25" sets hour 15, minute 4, second 5 and 2500000 ticks. A separator
            // without a number behind it stays for the main loop, which is why "15:04:" ends in
            // the return false at its bottom.
            if (size_t m = timeSeparatorAt(k); m && isNumber(m, 2)) {
                p.minute = tokens[m].value;
                minutes = true;
                k = m + 1;
                if (size_t sec = timeSeparatorAt(k); sec && isNumber(sec, 2)) {
                    p.second = tokens[sec].value;
                    k = sec + 1;
                    if (k + 1 < n && tokens[k].kind == K::Separator &&
                        (tokens[k].separator == '.' || tokens[k].separator == ',' ||
                         tokens[k].separator == decimalSep) &&
                        tokens[k + 1].kind == K::Number) {
                        p.fraction = FractionTicks(text, tokens[k + 1].start, tokens[k + 1].digits);
                        k += 2;
                    }
                }
            }
            continue;
        }
        if (t.kind == K::Word) {
            switch (t.word) {
                case WordKind::Am:
                case WordKind::Pm:
                    // One designator is allowed, before or after the hour. It is therefore applied
                    // after the loop, when the hour is known.
                    if (designator != 0) return false;
                    designator = t.word == WordKind::Am ? 1 : 2;
                    break;
                case WordKind::TimeMarker:
                    if (hour >= 0 || marker) return false;
                    marker = true;
                    break;
                case WordKind::Utc:
                    // A zone word needs an hour before it and cannot follow an offset. The
                    // reverse, "15:04 UTC+2", is accepted.
                    if (hour < 0 || utc || offset) return false;
                    utc = true;
                    break;
                case WordKind::DayName:
                    p.dayOfWeek = t.value;
                    break;
                case WordKind::Ignored:
                case WordKind::TimeSeparator:
                    break;
                case WordKind::Month:
                    return false;
            }
            ++k;
            continue;
        }
        UChar32 c = t.separator;
        // The sign counts as an offset only once an hour was read; until then a hyphen is an
        // ordinary separator, as in "2024-05-06 - 15:04". U+2212 is the typographic minus sign.
        if (hour >= 0 && !offset && (c == '+' || c == '-' || c == 0x2212) && isNumber(k + 1, 4)) {
            const Token& h = tokens[k + 1];
            int oh = h.value, om = 0;
            k += 2;
            // Three or four digits hold hours and minutes together: "+0530" and "+530" both split
            // into 5 and 30. One or two digits are hours, which ":30" may follow.
            if (h.digits == 4 || h.digits == 3) {
                oh = h.value / 100;
                om = h.value % 100;
            } else if (k + 1 < n && tokens[k].kind == K::Separator && tokens[k].separator == ':' &&
                       isNumber(k + 1, 2)) {
                om = tokens[k + 1].value;
                k += 2;
            }
            if (oh > 14 || om > 59 || oh * 60 + om > 14 * 60) return false;  // offsets reach 14:00 at most
            p.offsetMinutes = (c == '+' ? 1 : -1) * (oh * 60 + om);
            offset = true;
            continue;
        }
        // Before the hour nearly any separator is skipped, after it only spaces and commas. That
        // is what rejects trailing punctuation behind a time.
        if (c == ' ' || c == ',' || (hour < 0 && c != ':' && c != '+')) {
            ++k;
            continue;
        }
        return false;
    }
    if (hour < 0) {
        // A date alone means midnight, but not when the text also holds a part that only makes
        // sense with a time.
        if (designator != 0 || marker || utc || offset) return false;
        p.hour = 0;
    } else {
        if (!minutes && designator == 0) return false;  // "6/5/2024 15" is not a time
        p.hour = ApplyDesignator(hour, designator);
        if (p.hour < 0) return false;
    }
    // Tested before utc, so that "GMT+2" becomes a Local value with 120 minutes and not a Utc one.
    if (offset) {
        p.kind = DateTimeKind::Local;
    } else if (utc) {
        p.kind = DateTimeKind::Utc;
    }
    return true;
}

// ---- exact parsing ----

class ExactReader {
public:
    // Only a reference is kept, so the text must outlive the reader. i marks the next unread unit.
    // Digits and Offset may leave it moved after a failure, so a caller has to give up on false
    // and not try another reading.
    explicit ExactReader(const UnicodeString& text) : s(text) {}
    bool AtEnd() const { return i >= s.length(); }
    UChar Peek() const { return AtEnd() ? 0 : s[i]; }

    bool Match(const UnicodeString& token) {
        // An empty token never matches, which lets the separator cases of ParseExact fall through
        // to the plain character. The comparison respects case, unlike the one in MatchName.
        if (token.isEmpty() || s.compare(i, token.length(), token) != 0) return false;
        i += token.length();
        return true;
    }
    bool MatchChar(UChar c) {
        // Peek returns 0 at the end, so the second test keeps a zero character from matching
        // there.
        if (Peek() != c || AtEnd()) return false;
        ++i;
        return true;
    }
    // Longest of the names, ignoring case; returns the index in the list or -1.
    template <class List>
    int MatchName(const List& names) {
        int best = -1;
        int32_t bestLength = 0;
        for (size_t k = 0; k < names.size(); ++k) {
            for (const UnicodeString& name : names[k]) {
                int32_t n = name.length();
                // The strict comparison skips empty names and lets the earlier entry win a tie.
                // Without any hit bestLength stays 0 and the position does not move.
                if (n > bestLength && n <= s.length() - i &&
                    s.caseCompare(i, n, name, U_FOLD_CASE_DEFAULT) == 0) {
                    best = static_cast<int>(k);
                    bestLength = n;
                }
            }
        }
        i += bestLength;
        return best;
    }
    // Between minDigits and maxDigits ASCII digits.
    bool Digits(int minDigits, int maxDigits, int& value, int32_t* start = nullptr, int* count = nullptr) {
        int n = 0;
        value = 0;
        if (start) *start = i;
        // Stopping at maxDigits lets fields stand without separators: "yyyyMMdd" splits "20240506"
        // into 2024, 05 and 06.
        while (n < maxDigits && IsDigit(Peek())) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (count) *count = n;
        return n >= minDigits;
    }
    bool Offset(int count, int& minutes) {
        UChar sign = Peek();
        if (sign != '+' && sign != '-') return false;
        ++i;
        int h = 0, m = 0;
        // z takes one or two digits for the hours, zz exactly two, and zzz adds a colon and two
        // digits of minutes: "-05:30" gives -330.
        if (!Digits(count == 1 ? 1 : 2, 2, h)) return false;
        if (count >= 3) {
            if (!MatchChar(':') || !Digits(2, 2, m)) return false;
        }
        if (h > 14 || m > 59 || h * 60 + m > 14 * 60) return false;  // offsets reach 14:00 at most
        minutes = (sign == '+' ? 1 : -1) * (h * 60 + m);
        return true;
    }

private:
    const UnicodeString& s;
    int32_t i = 0;
};

// Follows the pattern token by token and stops at the first misfit. Hour and designator are only
// collected in the loop and combined after it, because either may come first in the pattern.
bool ParseExact(const UnicodeString& text, std::string_view pattern, const CultureInfo& names, Parts& p) {
    const DateParseTables& t = names.ParseTables();
    ExactReader r(text);
    int hour = 0, designator = 0;
    bool twelveHour = false;
    for (const DatePatternToken& tok : TokenizeDatePattern(pattern)) {
        switch (tok.kind) {
            case DatePatternToken::Kind::Literal: {
                // Direction marks are normalised away on both sides, which may leave nothing to match.
                UnicodeString literal = NormalizeDateText(FromUtf8(tok.literal));
                if (!literal.isEmpty() && !r.Match(literal)) return false;
                continue;
            }
            case DatePatternToken::Kind::DateSeparator:
                // The plain '/' is accepted besides the culture's own separator, and ':' likewise
                // for times.
                if (!r.Match(t.dateSeparator) && !r.MatchChar('/')) return false;
                continue;
            case DatePatternToken::Kind::TimeSeparator:
                if (!r.Match(t.timeSeparator) && !r.MatchChar(':')) return false;
                continue;
            case DatePatternToken::Kind::Field:
                break;
        }
        const int n = tok.count;
        // A single letter takes one or two digits, a longer field exactly two, even at count 3 or
        // more; FormatDate caps these widths at two as well.
        auto number = [&](int& v) { return n == 1 ? r.Digits(1, 2, v) : r.Digits(2, 2, v); };
        switch (tok.letter) {
            case 'y': {
                int v = 0;
                if (n <= 2) {
                    if (!r.Digits(n, 2, v)) return false;
                    // Passing 2 makes even a one-digit year count as short: "6" under y is 2006.
                    p.year = ExpandYear(v, 2);
                } else {
                    // yyy asks for four digits like yyyy; longer fields ask for their full length,
                    // as the formatter pads to it.
                    int want = std::max(n, 4);
                    if (!r.Digits(want, want, v)) return false;
                    p.year = v;
                }
                break;
            }
            case 'M':
                if (n <= 2) {
                    if (!number(p.month)) return false;
                } else {
                    // MMM and MMMM use separate lists, so a full name does not satisfy MMM as a
                    // whole: the rest of the word is left for the next token. The index counts
                    // from 0, the month from 1.
                    int m = r.MatchName(n == 3 ? t.abbreviatedMonthNames : t.monthNames);
                    if (m < 0) return false;
                    p.month = m + 1;
                }
                break;
            case 'd':
                if (n <= 2) {
                    if (!number(p.day)) return false;
                } else {
                    p.dayOfWeek = r.MatchName(n == 3 ? t.abbreviatedDayNames : t.dayNames);
                    if (p.dayOfWeek < 0) return false;
                }
                break;
            case 'h':
                if (!number(hour)) return false;
                twelveHour = true;
                break;
            case 'H':
                if (!number(hour)) return false;
                break;
            case 'm':
                if (!number(p.minute)) return false;
                break;
            case 's':
                if (!number(p.second)) return false;
                break;
            case 'f':
            case 'F': {
                int digits = std::min(n, 7), v = 0, got = 0;
                int32_t start = 0;
                // f wants exactly its number of digits, F takes from none up to that many. start
                // and got tell FractionTicks where the digits lie, so ".05" keeps its zero.
                if (!r.Digits(tok.letter == 'f' ? digits : 0, digits, v, &start, &got)) return false;
                p.fraction = FractionTicks(text, start, got);
                break;
            }
            case 't': {
                std::array<std::vector<UnicodeString>, 2> designators{t.amDesignators, t.pmDesignators};
                if (n == 1) {
                    // Cuts each designator to its first code point, "PM" to "P", to match what a
                    // single t writes. The lists were copied above so that the culture's tables
                    // stay whole.
                    for (auto& list : designators)
                        for (auto& d : list) d.truncate(d.moveIndex32(0, 1));
                }
                int d = r.MatchName(designators);
                if (d < 0) return false;
                designator = d + 1;
                break;
            }
            case 'z':
                if (!r.Offset(n, p.offsetMinutes)) return false;
                p.kind = DateTimeKind::Local;
                break;
            case 'K':
                // With neither Z nor a sign next, the field consumes nothing and the kind stays
                // Unspecified, which mirrors how K is written.
                if (r.MatchChar('Z') || r.MatchChar('z')) {
                    p.kind = DateTimeKind::Utc;
                } else if (r.Peek() == '+' || r.Peek() == '-') {
                    if (!r.Offset(3, p.offsetMinutes)) return false;
                    p.kind = DateTimeKind::Local;
                }
                break;
            case 'g': {
                // The era only has to be present; its value is dropped. The two English spellings
                // are accepted in every culture.
                std::array<std::vector<UnicodeString>, 1> eras{{{t.eraName, "A.D.", "AD"}}};
                if (r.MatchName(eras) < 0) return false;
                break;
            }
            default:
                return false;
        }
    }
    // Text left over behind the pattern is an error, trailing spaces included.
    if (!r.AtEnd()) return false;
    if (twelveHour && designator == 0 && hour == 12) hour = 0;  // "h" alone reads as AM
    // ApplyDesignator tests this limit only when a designator is present; here "13:00" under
    // "h:mm" is refused without one.
    if (twelveHour && hour > 12) return false;
    p.hour = ApplyDesignator(hour, designator);
    return p.hour >= 0;
}

}  // namespace

UnicodeString NormalizeDateText(const UnicodeString& text) {
    UnicodeString out;
    // Steps by code point, so a character outside the basic plane is copied whole and not as two
    // halves.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 c = text.char32At(i);
        if (IsDirectionMark(c)) continue;
        out.append(IsSpaceLike(c) ? UChar32(' ') : c);
    }
    return out;
}

std::unique_ptr<DateParseTables> BuildDateParseTables(const CultureInfo& culture) {
    auto t = std::make_unique<DateParseTables>();
    const DateTimeFormatInfo& f = culture.DateTimeFormat();
    const DateTimeFormatInfo english = DateTimeFormatInfo::Invariant();

    // The order in which the short date pattern first names day, month and year: "M/d/yyyy" gives
    // month, day, year. ddd and dddd are skipped as weekday names. Unless all three turn up, the
    // order that t already holds stays.
    std::vector<DateField> order;
    for (const DatePatternToken& tok : TokenizeDatePattern(f.shortDatePattern)) {
        if (tok.kind != DatePatternToken::Kind::Field) continue;
        DateField field;
        if (tok.letter == 'd' && tok.count <= 2)
            field = DateField::Day;
        else if (tok.letter == 'M')
            field = DateField::Month;
        else if (tok.letter == 'y')
            field = DateField::Year;
        else
            continue;
        if (std::find(order.begin(), order.end(), field) == order.end()) order.push_back(field);
    }
    if (order.size() == 3) std::copy(order.begin(), order.end(), t->order.begin());

    // Each name also without a final dot ("janv." and "janv") and without inner spaces ("a. m.", "a.m.").
    auto variants = [](const std::string& utf8) {
        std::vector<UnicodeString> out;
        UnicodeString u = Trimmed(NormalizeDateText(FromUtf8(utf8)));
        // An empty name must not become a word: it would match anywhere with length 0, and
        // Tokenize would then stay on the same character forever.
        if (u.isEmpty()) return out;
        out.push_back(u);
        // "a. m." yields three forms: "a. m.", "a. m" and, with the space removed, "a.m.".
        if (u.length() > 1 && u.endsWith(UnicodeString(u'.')))
            out.push_back(UnicodeString(u, 0, u.length() - 1));
        UnicodeString joined(u);
        joined.findAndReplace(UnicodeString(u' '), UnicodeString());
        if (joined != u) out.push_back(joined);
        return out;
    };
    auto add = [&](const std::string& utf8, WordKind kind, int value) {
        for (UnicodeString& v : variants(utf8)) t->words.push_back({v, kind, value});
    };
    auto addTo = [&](std::vector<UnicodeString>& list, const std::string& utf8) {
        for (UnicodeString& v : variants(utf8)) list.push_back(v);
    };
    // words mixes full, abbreviated, genitive and English names for tolerant parsing. The lists
    // per month keep full and abbreviated names apart for MMMM and MMM and hold no added English
    // ones.
    for (int i = 0; i < 12; ++i) {
        for (const std::string* s :
             {&f.monthNames[i], &f.monthGenitiveNames[i], &f.abbreviatedMonthNames[i],
              &f.abbreviatedMonthGenitiveNames[i], &english.monthNames[i], &english.abbreviatedMonthNames[i]})
            add(*s, WordKind::Month, i + 1);
        addTo(t->monthNames[i], f.monthNames[i]);
        addTo(t->monthNames[i], f.monthGenitiveNames[i]);
        addTo(t->abbreviatedMonthNames[i], f.abbreviatedMonthNames[i]);
        addTo(t->abbreviatedMonthNames[i], f.abbreviatedMonthGenitiveNames[i]);
    }
    for (int i = 0; i < 7; ++i) {
        for (const std::string* s : {&f.dayNames[i], &f.abbreviatedDayNames[i], &english.dayNames[i],
                                     &english.abbreviatedDayNames[i]})
            add(*s, WordKind::DayName, i);
        addTo(t->dayNames[i], f.dayNames[i]);
        addTo(t->abbreviatedDayNames[i], f.abbreviatedDayNames[i]);
    }
    add(f.amDesignator, WordKind::Am, 0);
    add(f.pmDesignator, WordKind::Pm, 0);
    add("AM", WordKind::Am, 0);
    add("PM", WordKind::Pm, 0);
    addTo(t->amDesignators, f.amDesignator);
    addTo(t->pmDesignators, f.pmDesignator);
    // Reached when the T does not stand between two digits, which Tokenize settles by itself. A
    // culture's own name "T" was added earlier and wins the tie.
    add("T", WordKind::TimeMarker, 0);
    for (const char* zone : {"Z", "UTC", "GMT"}) add(zone, WordKind::Utc, 0);
    add(f.eraName, WordKind::Ignored, 0);
    add("A.D.", WordKind::Ignored, 0);
    std::vector<DateWord> literals;
    // Words the culture's own patterns spell out ("de" in "d 'de' MMMM", the CJK year and month marks,
    // "h" and "min" between the numbers of a time), each also with a dot that follows it ("г.").
    for (const std::string* pattern : {&f.shortDatePattern, &f.longDatePattern, &f.shortTimePattern,
                                       &f.longTimePattern, &f.monthDayPattern, &f.yearMonthPattern}) {
        // Words of the time patterns may stand between hour, minute and second, so they get a kind
        // that timeSeparatorAt accepts; words of the date patterns are merely skipped.
        const WordKind kind = pattern == &f.shortTimePattern || pattern == &f.longTimePattern
                                  ? WordKind::TimeSeparator
                                  : WordKind::Ignored;
        for (const DatePatternToken& tok : TokenizeDatePattern(*pattern)) {
            if (tok.kind != DatePatternToken::Kind::Literal) continue;
            UnicodeString lit = NormalizeDateText(FromUtf8(tok.literal));
            int32_t i = 0;
            while (i < lit.length()) {
                if (!u_isalpha(lit.char32At(i))) {
                    i = lit.moveIndex32(i, 1);
                    continue;
                }
                int32_t j = i;
                // Combining marks belong to the word although u_isalpha rejects them. Cutting a
                // word at a mark would leave the mark behind as a stray separator, which fails
                // after an hour.
                while (j < lit.length() &&
                       (u_isalpha(lit.char32At(j)) || u_charType(lit.char32At(j)) == U_NON_SPACING_MARK ||
                        u_charType(lit.char32At(j)) == U_COMBINING_SPACING_MARK))
                    j = lit.moveIndex32(j, 1);
                literals.push_back({UnicodeString(lit, i, j - i), kind, 0});
                if (j < lit.length() && lit[j] == '.')
                    literals.push_back({UnicodeString(lit, i, j + 1 - i), kind, 0});
                i = j;
            }
        }
    }
    // Ties go to the pattern's own words: the "日" after a day number is not the Sunday "日".
    t->words.insert(t->words.begin(), literals.begin(), literals.end());
    // MatchWord relies on longest first. The sort must be stable, because entries of equal length
    // have to keep the order of insertion that settles ties.
    std::stable_sort(t->words.begin(), t->words.end(),
                     [](const DateWord& a, const DateWord& b) { return a.text.length() > b.text.length(); });

    t->eraName = Trimmed(NormalizeDateText(FromUtf8(f.eraName)));
    t->dateSeparator = NormalizeDateText(FromUtf8(f.dateSeparator));
    t->timeSeparator = NormalizeDateText(FromUtf8(f.timeSeparator));
    t->decimalSeparator = NormalizeDateText(FromUtf8(culture.NumberFormat().decimalSeparator));
    return t;
}

bool TryParseDate(std::string_view text, const CultureInfo& culture, DateTime& out) {
    // Spaces around the text are ignored here; exact parsing keeps them, and its pattern has to
    // account for them.
    UnicodeString s = Trimmed(NormalizeDateText(FromUtf8(text)));
    if (s.isEmpty()) return false;
    Parts p;
    if (!ParseTolerant(s, culture, p)) return false;
    return Build(p, out);
}

bool TryParseDateExact(std::string_view text, std::string_view pattern, const CultureInfo& culture,
                       DateTime& out) {
    // An empty pattern is refused, whereas FormatDate takes it as "G".
    if (pattern.empty()) return false;
    const CultureInfo* names = &culture;
    std::string expanded;
    bool toUtc = false;
    if (pattern.size() == 1) {
        bool useInvariant = false;
        if (!ExpandStandardDatePattern(pattern[0], culture.DateTimeFormat(), expanded, useInvariant, toUtc))
            return false;
        // Names and separators are then matched against the invariant tables, the same data
        // FormatDate writes these patterns with.
        if (useInvariant) names = &Culture::Invariant();
        pattern = expanded;
    }
    Parts p;
    if (!ParseExact(NormalizeDateText(FromUtf8(text)), pattern, *names, p)) return false;
    // U text was converted to UTC before it was written, so the clock time is kept and only the
    // kind is set.
    if (toUtc) p.kind = DateTimeKind::Utc;
    return Build(p, out);
}

}  // namespace engine
