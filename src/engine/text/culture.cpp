/*
 * Builds culture objects from ICU data and hands out references that stay valid for the process.
 * Culture::Find looks names up in one mutex-guarded Registry, which makes an ICU culture with just
 * a name and a loader; the costly ICU work waits in LoadFromIcu until the conventions are first
 * read. That loader starts the dates from invariant values, overwrites what ICU supplies, and
 * sends ICU's patterns through the two Convert functions, which split them into pieces and rewrite
 * each field in the program's own letters. The current culture is a separate pointer, outside the
 * registry and its lock.
 */
#include "engine/text/culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/text/date_parse_tables.h"

namespace engine {
namespace {

// Bytes of multi-byte UTF-8 characters are never letters here, so the pattern code can walk byte
// by byte and pass them on as literal text.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string ToUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Splits an ICU pattern into fields (runs of one ASCII letter) and literal text (quotes resolved).
struct PatternPiece {
    // Says which members count: letter and count for a field, literal for text.
    bool field = false;
    char letter = 0;
    int count = 0;
    std::string literal;
};

std::vector<PatternPiece> SplitIcuPattern(std::string_view p) {
    std::vector<PatternPiece> pieces;
    // Joins neighbouring text into one piece, so "d 'de' MMMM" splits into d, " de " and MMMM, and
    // AppendLiteral sees the whole run between two fields.
    auto addLiteral = [&](std::string_view text) {
        if (pieces.empty() || pieces.back().field) pieces.push_back({});
        pieces.back().literal += text;
    };
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        if (IsAsciiLetter(c)) {
            size_t j = i;
            while (j < p.size() && p[j] == c) ++j;
            pieces.push_back({true, c, static_cast<int>(j - i), {}});
            i = j;
        } else if (c == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {  // '' is one quote
                addLiteral("'");
                i += 2;
                continue;
            }
            size_t j = i + 1;
            std::string text;
            while (j < p.size()) {
                if (p[j] == '\'') {
                    if (j + 1 < p.size() && p[j + 1] == '\'') {
                        text += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += p[j++];
            }
            addLiteral(text);
            // j stands on the closing quote, or at the end of the pattern when the quote is never
            // closed; only in the first case is there a character to step over.
            i = j < p.size() ? j + 1 : j;
        } else {
            addLiteral(p.substr(i, 1));
            ++i;
        }
    }
    return pieces;
}

// Literal text in our pattern syntax: runs holding letters or syntax characters are quoted.
void AppendLiteral(std::string& out, std::string_view text) {
    bool needsQuote = false;
    for (char c : text)
        if (IsAsciiLetter(c) || c == '\'' || c == '"' || c == '\\' || c == '%') needsQuote = true;
    if (!needsQuote) {
        out += text;
        return;
    }
    // Quote from the first letter or syntax character to the last, so "' de '" reads " 'de' ".
    auto plain = [](char c) { return c == ' ' || c == '.' || c == ',' || c == '-'; };
    // needsQuote means at least one character is not plain, so first stops before last and the
    // quoted middle is never empty.
    size_t first = 0, last = text.size();
    while (first < last && plain(text[first])) ++first;
    while (last > first && plain(text[last - 1])) --last;
    out += text.substr(0, first);
    out += '\'';
    for (char c : text.substr(first, last - first)) {
        // Inside quotes our syntax escapes with a backslash where ICU doubles the quote: the text
        // o'clock is written as 'o\'clock'.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    out += '\'';
    out += text.substr(last);
}

// U+00A0 and U+202F (ICU's spaces around AM/PM and inside some date texts) become plain spaces.
std::string PlainSpaces(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The loop's own ++i takes one byte of a matched sequence, so the branches skip only the
        // others. compare shortens its range at the end of s, so a cut-off sequence does not match
        // and is copied as it is.
        if (s.compare(i, 2, "\xC2\xA0") == 0) {
            out += ' ';
            ++i;
        } else if (s.compare(i, 3, "\xE2\x80\xAF") == 0) {
            out += ' ';
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string CollapseSpaces(std::string_view s) {
    std::string out;
    for (char c : s) {
        // An empty out counts as a preceding space, which drops leading spaces as well; trailing
        // ones are left to the loop below.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Removes the direction marks (U+200E, U+200F, U+061C) that right-to-left patterns carry.
std::string StripDirectionMarks(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 3, "\xE2\x80\x8E") == 0 || s.compare(i, 3, "\xE2\x80\x8F") == 0) {
            i += 2;
        } else if (s.compare(i, 2, "\xD8\x9C") == 0) {
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The separator a pattern puts after its first field of `letters` ("M/d/yyyy" -> "/").
std::string DeriveSeparator(std::string_view pattern, std::string_view letters, char syntaxChar,
                            const std::string& fallback) {
    size_t i = pattern.find_first_of(letters);
    if (i == std::string_view::npos) return fallback;
    char c = pattern[i];
    while (i < pattern.size() && pattern[i] == c) ++i;
    std::string run;
    for (; i < pattern.size(); ++i) {
        char ch = pattern[i];
        // A quoted letter ends the run too: "HH 'h' mm" leaves one space, which gives the
        // fallback.
        if (IsAsciiLetter(ch)) break;
        if (ch == '\'' || ch == '\\') continue;
        run += ch;
    }
    run = StripDirectionMarks(run);
    // The syntax character wins even with other text around it. Otherwise the whole run is the
    // separator, spaces included: "d. M. yyyy" gives ". ".
    if (run.find(syntaxChar) != std::string::npos) return std::string(1, syntaxChar);
    // Only spaces ("15 h 04"): the words do the separating, not a separator character.
    return run.find_first_not_of(' ') == std::string::npos ? fallback : run;
}

const char* const kEnglishMonths[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
const char* const kEnglishDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Copies names into out, starting at index first of the ICU list. Weekdays use first = 1, so
// names[1], Sunday, lands in out[0]. A missing or empty name leaves its slot alone, which keeps
// the English name that LoadFromIcu put there beforehand.
template <size_t N>
void CopyNames(const icu::UnicodeString* names, int32_t count, int32_t first,
               std::array<std::string, N>& out) {
    if (names == nullptr) return;
    for (size_t i = 0; i < N; ++i) {
        int32_t at = first + static_cast<int32_t>(i);
        if (at < count && !names[at].isEmpty()) out[i] = ToUtf8(names[at]);
    }
}

// Takes ownership of format. A null pointer, or a format that is not pattern based, gives an empty
// string, which LoadFromIcu takes as a reason to keep the invariant pattern.
std::string IcuPattern(icu::DateFormat* format) {
    std::unique_ptr<icu::DateFormat> owned(format);
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(owned.get());
    if (simple == nullptr) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return ToUtf8(pattern);
}

// ICU ids join their parts with underscores: "zh_Hans_CN" becomes "zh-Hans-CN".
std::string CultureName(const char* icuId) {
    std::string name = icuId;
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// Fills nf and df for one locale. Each ICU step has its own status or null check, so a failing
// step leaves the defaults in its fields and the later steps still run.
void LoadFromIcu(const icu::Locale& locale, NumberFormatInfo& nf, DateTimeFormatInfo& df) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        auto sym = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol which, std::string& out) {
            std::string s = ToUtf8(symbols.getSymbol(which));
            if (!s.empty()) out = s;
        };
        sym(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, nf.decimalSeparator);
        sym(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, nf.groupSeparator);
        sym(icu::DecimalFormatSymbols::kMinusSignSymbol, nf.negativeSign);
        sym(icu::DecimalFormatSymbols::kPlusSignSymbol, nf.positiveSign);
        sym(icu::DecimalFormatSymbols::kNaNSymbol, nf.nanSymbol);
        sym(icu::DecimalFormatSymbols::kInfinitySymbol, nf.positiveInfinitySymbol);
        sym(icu::DecimalFormatSymbols::kPercentSymbol, nf.percentSymbol);
        sym(icu::DecimalFormatSymbols::kPerMillSymbol, nf.perMilleSymbol);
        sym(icu::DecimalFormatSymbols::kCurrencySymbol, nf.currencySymbol);
        // Composed after both symbols are read, so it carries the culture's own minus sign and
        // infinity text.
        nf.negativeInfinitySymbol = nf.negativeSign + nf.positiveInfinitySymbol;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> numberFormat(icu::NumberFormat::createInstance(locale, status));
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(numberFormat.get()); U_SUCCESS(status) && decimal) {
        int primary = decimal->getGroupingSize();
        int secondary = decimal->getSecondaryGroupingSize();
        // Sizes 3 and 2 give {3, 2}, which writes 12,34,567. A secondary size that is zero or
        // equal to the primary adds nothing, because the last entry repeats anyway. Without a
        // primary size the default {3} stays.
        if (primary > 0) {
            nf.groupSizes = {primary};
            if (secondary > 0 && secondary != primary) nf.groupSizes.push_back(secondary);
        }
    }

    // Our dates are Gregorian, also where the culture's own calendar is another one.
    icu::Locale gregorian(locale);
    status = U_ZERO_ERROR;
    gregorian.setKeywordValue("calendar", "gregorian", status);

    // Has to come before the ICU reads below: each of them overwrites its field only on success,
    // and the values set here fill the gaps.
    df = DateTimeFormatInfo::Invariant();
    std::string shortDate =
        IcuPattern(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, gregorian));
    std::string longDate = IcuPattern(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, gregorian));
    std::string shortTime =
        IcuPattern(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, gregorian));
    std::string longTime =
        IcuPattern(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, gregorian));
    // Only the short date asks for widening, so "M/d/yy" is stored as "M/d/yyyy".
    if (!shortDate.empty()) df.shortDatePattern = ConvertIcuDatePattern(shortDate, true);
    if (!longDate.empty()) df.longDatePattern = ConvertIcuDatePattern(longDate, false);
    if (!shortTime.empty()) df.shortTimePattern = ConvertIcuTimePattern(shortTime);
    if (!longTime.empty()) df.longTimePattern = ConvertIcuTimePattern(longTime);

    status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(gregorian, status));
    if (U_SUCCESS(status) && generator) {
        auto best = [&](const char* skeleton, std::string& out) {
            // A fresh status for each call, because ICU functions do nothing when handed a failed
            // one; a shared status would let one bad skeleton spoil the next.
            UErrorCode st = U_ZERO_ERROR;
            icu::UnicodeString p = generator->getBestPattern(icu::UnicodeString(skeleton), st);
            if (U_SUCCESS(st) && !p.isEmpty()) out = ConvertIcuDatePattern(ToUtf8(p), false);
        };
        best("MMMMd", df.monthDayPattern);
        best("yMMMM", df.yearMonthPattern);
    }
    // Read from the converted patterns, so both lines must follow the assignments above.
    // "dd.MM.yyyy" gives "." and "HH:mm:ss" gives ":".
    df.dateSeparator = DeriveSeparator(df.shortDatePattern, "dMy", '/', "/");
    df.timeSeparator = DeriveSeparator(df.longTimePattern, "Hh", ':', ":");

    status = U_ZERO_ERROR;
    icu::DateFormatSymbols names(gregorian, status);
    if (U_SUCCESS(status)) {
        using S = icu::DateFormatSymbols;
        int32_t count = 0;
        // Standalone forms are for a month named by itself, format forms for one inside a date.
        // Russian has "январь" for the first and "января" for the second, which goes into the
        // genitive arrays.
        const icu::UnicodeString* list = names.getMonths(count, S::STANDALONE, S::WIDE);
        CopyNames(list, count, 0, df.monthNames);
        list = names.getMonths(count, S::STANDALONE, S::ABBREVIATED);
        CopyNames(list, count, 0, df.abbreviatedMonthNames);
        list = names.getMonths(count, S::FORMAT, S::WIDE);
        CopyNames(list, count, 0, df.monthGenitiveNames);
        list = names.getMonths(count, S::FORMAT, S::ABBREVIATED);
        CopyNames(list, count, 0, df.abbreviatedMonthGenitiveNames);
        list = names.getWeekdays(count, S::FORMAT, S::WIDE);  // index 1 is Sunday
        CopyNames(list, count, 1, df.dayNames);
        list = names.getWeekdays(count, S::FORMAT, S::ABBREVIATED);
        CopyNames(list, count, 1, df.abbreviatedDayNames);
        list = names.getAmPmStrings(count);
        // The two texts are taken together or not at all, so a culture's AM never pairs with the
        // default PM.
        if (count >= 2) {
            df.amDesignator = ToUtf8(list[0]);
            df.pmDesignator = ToUtf8(list[1]);
        }
        list = names.getEras(count);
        // In the Gregorian calendar era 0 is the one before year 1, and era 1 is the present one.
        if (count >= 2 && !list[1].isEmpty()) df.eraName = ToUtf8(list[1]);
    }
}

// The lambda holds its own copy of the locale, since it runs at the first read of the conventions,
// when the argument may be long gone.
std::unique_ptr<CultureInfo> MakeIcuCulture(const icu::Locale& locale) {
    return std::make_unique<CultureInfo>(
        CultureName(locale.getName()),
        [locale](NumberFormatInfo& nf, DateTimeFormatInfo& df) { LoadFromIcu(locale, nf, df); });
}

std::unique_ptr<CultureInfo> MakeInvariant() {
    NumberFormatInfo nf;  // the defaults are the invariant values
    return std::make_unique<CultureInfo>("", nf, DateTimeFormatInfo::Invariant());
}

// The cache of cultures. Deliberately not reset by ProcessState::ResetAll: it holds only values
// derived from ICU that never change, and callers keep references to its objects.
struct Registry {
    // Taken by Culture::Find and Culture::All. LoadAvailable, Get and Complete do not lock and
    // expect the caller to hold it. The invariant pointer is set in the constructor and not
    // changed afterwards, so Culture::Invariant reads it without the lock.
    std::mutex mutex;
    // Held through pointers so that the objects keep their addresses when the vector grows;
    // byName, all and callers point at them.
    std::vector<std::unique_ptr<CultureInfo>> owned;
    // Several keys may lead to one object, because Culture::Find also stores the names that
    // Complete resolved.
    std::unordered_map<std::string, const CultureInfo*> byName;  // lower-case names, "-" separated
    const CultureInfo* invariant = nullptr;
    bool availableLoaded = false;
    std::vector<icu::Locale> available;
    // Gives the position in available, which is only appended to, so stored positions stay right.
    std::unordered_map<std::string, size_t> availableByName;
    std::vector<std::string> availableMaximized;  // made on the first name that needs completing
    std::vector<const CultureInfo*> all;
    bool allBuilt = false;

    Registry() {
        owned.push_back(MakeInvariant());
        invariant = owned.back().get();
        byName[""] = invariant;
    }

    void LoadAvailable() {
        if (availableLoaded) return;
        availableLoaded = true;
        int32_t count = 0;
        const icu::Locale* list = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            std::string key = AsciiLower(CultureName(list[i].getName()));
            // The first locale with a given key wins; later duplicates are left out of both
            // containers.
            if (key.empty() || availableByName.count(key)) continue;
            availableByName[key] = available.size();
            available.push_back(list[i]);
        }
    }

    // Returns the one object for available[index], making it on the first request. LoadAvailable
    // must have run and index must be in range. Making it is cheap, as the loader is only stored.
    const CultureInfo* Get(size_t index) {
        std::string key = AsciiLower(CultureName(available[index].getName()));
        auto it = byName.find(key);
        if (it != byName.end()) return it->second;
        owned.push_back(MakeIcuCulture(available[index]));
        byName[key] = owned.back().get();
        return owned.back().get();
    }

    // The most specific known culture that ICU's likely-subtags completion makes equal to name.
    const CultureInfo* Complete(const std::string& key) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale wanted = icu::Locale::forLanguageTag(key, status);
        // A name that is no well-formed language tag ends here, and Culture::Find reports it as
        // unknown.
        if (U_FAILURE(status) || wanted.isBogus()) return nullptr;
        wanted.addLikelySubtags(status);
        if (U_FAILURE(status)) return nullptr;
        std::string target = wanted.getName();
        // Completing every locale is done once and kept. The list runs parallel to available, so a
        // locale that fails still gets an entry to keep the positions matched.
        if (availableMaximized.empty()) {
            for (const auto& loc : available) {
                icu::Locale m(loc);
                UErrorCode st = U_ZERO_ERROR;
                m.addLikelySubtags(st);
                availableMaximized.push_back(U_SUCCESS(st) ? m.getName() : "");
            }
        }
        // best equal to the size means nothing found yet. "zh", "zh_Hans" and "zh_Hans_CN" all
        // complete to "zh_Hans_CN"; the longest name wins, and on equal length the earlier one.
        size_t best = available.size();
        for (size_t i = 0; i < available.size(); ++i) {
            if (availableMaximized[i] != target) continue;
            if (best == available.size() ||
                std::strlen(available[i].getName()) > std::strlen(available[best].getName()))
                best = i;
        }
        return best == available.size() ? nullptr : Get(best);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Null stands for the invariant culture, as Culture::Current reads it. Returning a reference to
// the pointer lets SetCurrent assign through it.
const CultureInfo*& CurrentCulture() {
    static ResettableState<const CultureInfo*> current;
    return current.Get();
}

}  // namespace

DateTimeFormatInfo DateTimeFormatInfo::Invariant() {
    DateTimeFormatInfo df;
    for (int i = 0; i < 12; ++i) {
        df.monthNames[i] = kEnglishMonths[i];
        // The first three letters: "September" gives "Sep", and "May", the shortest name, is kept
        // whole.
        df.abbreviatedMonthNames[i] = std::string(kEnglishMonths[i], 3);
    }
    // English uses the same form beside a day number, so the genitive arrays are plain copies.
    df.monthGenitiveNames = df.monthNames;
    df.abbreviatedMonthGenitiveNames = df.abbreviatedMonthNames;
    for (int i = 0; i < 7; ++i) {
        df.dayNames[i] = kEnglishDays[i];
        df.abbreviatedDayNames[i] = std::string(kEnglishDays[i], 3);
    }
    return df;
}

CultureInfo::CultureInfo(std::string name_, NumberFormatInfo numberFormat_,
                         DateTimeFormatInfo dateTimeFormat_)
    : name(std::move(name_)),
      numberFormat(std::move(numberFormat_)),
      dateTimeFormat(std::move(dateTimeFormat_)) {}

// Only stores the loader; Load runs it when the conventions are first read.
CultureInfo::CultureInfo(std::string name_, Loader loader_)
    : name(std::move(name_)), loader(std::move(loader_)) {}

// Defined here because the header only forward-declares DateParseTables, and unique_ptr needs the
// complete type to delete it.
CultureInfo::~CultureInfo() = default;

void CultureInfo::Load() const {
    // Threads that arrive during the first load wait for it to finish. Should the loader throw,
    // the flag stays unset and the next reader tries again.
    std::call_once(loadOnce, [this] {
        // Cultures constructed with ready values, such as the invariant one, have no loader.
        if (!loader) return;
        loader(numberFormat, dateTimeFormat);
        // Frees what the loader captured, here a copy of the ICU locale.
        loader = nullptr;
    });
}

const DateParseTables& CultureInfo::ParseTables() const {
    // Uses a flag apart from loadOnce, because the builder receives this culture and may read its
    // conventions, which enters Load during this call. Sharing one flag would make that nested
    // call wait on itself.
    std::call_once(parseTablesOnce, [this] { parseTables = BuildDateParseTables(*this); });
    return *parseTables;
}

std::string ConvertIcuDatePattern(std::string_view icuPattern, bool widenTwoDigitYear) {
    std::string out;
    bool yearSeen = false;
    bool designatorSeen = false;
    for (const PatternPiece& piece : SplitIcuPattern(icuPattern)) {
        if (!piece.field) {
            AppendLiteral(out, piece.literal);
            continue;
        }
        int n = piece.count;
        std::string mapped;
        switch (piece.letter) {
            case 'G':
                mapped = n >= 4 ? "gg" : "g";
                break;
            case 'y':
            case 'u':
            case 'Y':
                // A bare "y" is the full year in ICU and the short year in ours; only the short date's
                // first two-letter year is widened, as the texts the game reads back expect.
                mapped = n == 2 && !(widenTwoDigitYear && !yearSeen) ? "yy" : "yyyy";
                // Set by any year field, so a two-letter year that follows another year stays "yy"
                // even when widening is on.
                yearSeen = true;
                break;
            case 'M':
            case 'L':
                // One or two letters stay a number and four give the full name. Three and the
                // narrow five-letter form both become the abbreviated name.
                mapped = n <= 2 ? std::string(n, 'M') : n == 4 ? "MMMM" : "MMM";
                break;
            case 'd':
                mapped = n == 1 ? "d" : "dd";
                break;
            case 'E':
                mapped = n == 4 ? "dddd" : "ddd";
                break;
            case 'c':
            case 'e':
                // One or two letters mean a weekday number in ICU; mapped stays empty then and the
                // field is dropped.
                if (n >= 3) mapped = n == 4 ? "dddd" : "ddd";
                break;
            // ICU's day periods, such as "noon" or "in the morning", are reduced to AM/PM, and a
            // second such field is dropped.
            case 'a':
            case 'b':
            case 'B':
                if (!designatorSeen) mapped = "tt";
                designatorSeen = true;
                break;
            // K counts hours from 0 to 11 and h from 1 to 12; both end up as the 12-hour letter.
            // Likewise k and H share the 24-hour letter below.
            case 'h':
            case 'K':
                mapped = n == 1 ? "h" : "hh";
                break;
            case 'H':
            case 'k':
                mapped = n == 1 ? "H" : "HH";
                break;
            case 'm':
                mapped = n == 1 ? "m" : "mm";
                break;
            case 's':
                mapped = n == 1 ? "s" : "ss";
                break;
            case 'S':
                mapped = std::string(std::min(n, 7), 'f');
                break;
            default:
                break;  // zones, quarters, weeks, ...: no equivalent
        }
        if (mapped.empty()) {
            // A dropped field takes along the one space written before it, so "y QQQ" becomes
            // "yyyy". When the dropped field comes first, as in "QQQ y", the space after it is
            // removed by CollapseSpaces.
            if (!out.empty() && out.back() == ' ') out.pop_back();
            continue;
        }
        out += mapped;
    }
    return CollapseSpaces(out);
}

std::string ConvertIcuTimePattern(std::string_view icuPattern) {
    std::string out;
    bool designatorSeen = false;
    for (const PatternPiece& piece : SplitIcuPattern(icuPattern)) {
        if (!piece.field) {
            // The spaces are made plain before CollapseSpaces runs, since that knows only ' '. An
            // "h:mm a" pattern with a no-break space before the a comes out as "h:mm tt".
            AppendLiteral(out, PlainSpaces(piece.literal));
            continue;
        }
        int n = piece.count;
        switch (piece.letter) {
            case 'h':
            case 'K':
                out += n == 1 ? "h" : "hh";
                break;
            case 'H':
            case 'k':
                out += n == 1 ? "H" : "HH";
                break;
            case 'm':
                out += n == 1 ? "m" : "mm";
                break;
            case 's':
                out += n == 1 ? "s" : "ss";
                break;
            case 'a':
            case 'b':
            case 'B':
                if (!designatorSeen) out += "tt";
                designatorSeen = true;
                break;
            // Fractions, zones and other fields write nothing. "H:mm:ss zzzz" leaves "H:mm:ss "
            // with a trailing space, which CollapseSpaces removes.
            default:
                break;
        }
    }
    // Dropped fields leave their spacing behind.
    std::string trimmed = CollapseSpaces(out);
    size_t start = trimmed.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : trimmed.substr(start);
}

const CultureInfo& Culture::Current() {
    const CultureInfo* current = CurrentCulture();
    return current ? *current : Invariant();
}

bool Culture::SetCurrent(std::string_view name) {
    // Find has released the registry lock by the time it returns, and a failed lookup leaves the
    // current pointer untouched.
    const CultureInfo* culture = Find(name);
    if (culture == nullptr) {
        Log::Warning("Culture: unknown culture \"" + std::string(name) + "\", keeping \"" + Current().Name() +
                     "\"");
        return false;
    }
    CurrentCulture() = culture;
    return true;
}

const CultureInfo& Culture::Invariant() {
    Registry& r = TheRegistry();
    return *r.invariant;
}

const CultureInfo* Culture::Find(std::string_view name) {
    // Brings the name into the form of the registry's keys: "EN_us" becomes "en-us".
    std::string key = AsciiLower(name);
    std::replace(key.begin(), key.end(), '_', '-');
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Answers repeated names and "", which the constructor registered, without loading ICU's
    // locale list.
    if (auto it = r.byName.find(key); it != r.byName.end()) return it->second;
    r.LoadAvailable();
    const CultureInfo* found = nullptr;
    if (auto it = r.availableByName.find(key); it != r.availableByName.end()) {
        found = r.Get(it->second);
    } else {
        found = r.Complete(key);
        // Remembers the completed culture under the name asked for, so the search through all
        // locales runs once for it. Unknown names are not remembered and are searched again each
        // time.
        if (found) r.byName[key] = found;
    }
    return found;
}

const std::vector<const CultureInfo*>& Culture::All() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The list is filled once under the lock and not changed after that, so callers may go on
    // reading the returned reference without it.
    if (!r.allBuilt) {
        r.LoadAvailable();
        r.all.push_back(r.invariant);
        // Get reuses objects that Find already made, so both hand out the same pointer for one
        // culture.
        for (size_t i = 0; i < r.available.size(); ++i) r.all.push_back(r.Get(i));
        r.allBuilt = true;
    }
    return r.all;
}

}  // namespace engine
