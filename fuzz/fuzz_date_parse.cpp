// The tolerant date reader (SystemUtils::DateTimeParse, GetValidatedDate) and the culture parsers
// behind it, with any text, pattern and culture. Besides never crashing:
//   - a date the parser gives is a valid value whose round-trip text reads back to it exactly;
//   - a failed parse leaves the output untouched;
//   - a date written in a culture (round-trip, general and full texts, and the exact patterns
//     "O", "G", "F", "s") reads back in that culture (the full text by its pattern only where the
//     culture's names are ambiguous, see NamesAreAmbiguous);
//   - DateTimeParse and GetValidatedDate give the default or a date less than seven days ahead;
//   - a version text a.b.c of small parts gives a*1000000 + b*1000 + c, and the code's text a_b_c.
// Input: bytes 0-1 pick the culture (the top bit of byte 1 set: SystemUtils too, whose reading of
// a text that is no date tries every culture and is slow), 2-9 ticks, 10-11 kind and offset, then
// the text, then after a NUL byte an exact pattern for the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/platform/wall_clock.h"
#include "engine/text/culture.h"
#include "engine/text/date_format.h"
#include "engine/text/date_parse.h"
#include "foundation/system_utils.h"

namespace {
using engine::CultureInfo;
using engine::DateTime;
using engine::DateTimeKind;
using Kelvanto::SystemUtils;

constexpr int kMaxOffset = 14 * 60;
constexpr int64_t kSevenDays =
    static_cast<int64_t>(SystemUtils::MAX_DATE_DIFF_SECONDS) * DateTime::TicksPerSecond;

bool Valid(const DateTime& d) {
    if (d.ticks < 0 || d.ticks > DateTime::MaxTicks) return false;
    if (d.kind != DateTimeKind::Unspecified && d.kind != DateTimeKind::Utc && d.kind != DateTimeKind::Local)
        return false;
    return d.kind != DateTimeKind::Local || (d.offsetMinutes >= -kMaxOffset && d.offsetMinutes <= kMaxOffset);
}

bool SameValue(const DateTime& a, const DateTime& b) {
    return a.ticks == b.ticks && a.kind == b.kind &&
           (a.kind != DateTimeKind::Local || a.offsetMinutes == b.offsetMinutes);
}

void CheckRoundTrip(const DateTime& d, const CultureInfo& culture) {
    const std::string text = engine::FormatRoundTrip(d);
    DateTime back;
    if (!engine::TryParseDate(text, culture, back) || !SameValue(back, d)) std::abort();
    if (!engine::TryParseDateExact(text, "O", culture, back) || !SameValue(back, d)) std::abort();
}

// A date text the parser read, in full: valid, and its round-trip text reads back to it.
void CheckParsed(bool ok, const DateTime& out, const CultureInfo& culture) {
    if (!ok) {
        if (out.ticks != 123 || out.kind != DateTimeKind::Utc) std::abort();  // untouched
        return;
    }
    if (!Valid(out)) std::abort();
    CheckRoundTrip(out, culture);
}

// Dates of two-digit-year cultures read back only near now: 1951 to 2049.
DateTime Recent(uint64_t bits) {
    DateTime start;
    DateTime::FromParts(1951, 1, 1, 0, 0, 0, 0, DateTimeKind::Unspecified, start);
    DateTime end;
    DateTime::FromParts(2049, 12, 31, 0, 0, 0, 0, DateTimeKind::Unspecified, end);
    const uint64_t seconds =
        bits % static_cast<uint64_t>((end.ticks - start.ticks) / DateTime::TicksPerSecond);
    return start.AddTicks(static_cast<int64_t>(seconds) * DateTime::TicksPerSecond);
}

// Names the tolerant reader cannot tell apart: a month name with digits ("4-Kysã" in Kaingang) or
// one spelled like a day name (Tuesday and March are both "Meurzh" in Breton). The full text of such
// a culture is read by its exact pattern only; the game writes none.
bool NamesAreAmbiguous(const CultureInfo& culture) {
    const auto& f = culture.DateTimeFormat();
    for (const auto* months : {&f.monthNames, &f.abbreviatedMonthNames, &f.monthGenitiveNames}) {
        for (const std::string& m : *months) {
            if (m.find_first_of("0123456789") != std::string::npos) return true;
            for (const auto* days : {&f.dayNames, &f.abbreviatedDayNames})
                for (const std::string& d : *days)
                    if (!m.empty() && d == m) return true;
        }
    }
    return false;
}

void CheckWrittenReadsBack(const DateTime& recent, const CultureInfo& culture) {
    for (const char* pattern : {"G", "F", "s"}) {
        const std::string text = engine::FormatDate(recent, pattern, culture);
        DateTime tolerant, exact;
        if (!engine::TryParseDateExact(text, pattern, culture, exact) || exact.ticks != recent.ticks)
            std::abort();
        if (pattern[0] == 's' || (pattern[0] == 'F' && NamesAreAmbiguous(culture))) continue;
        if (!engine::TryParseDate(text, culture, tolerant) || tolerant.ticks != recent.ticks) std::abort();
    }
}

bool AheadLessThanSevenDays(const DateTime& d) {
    // SystemUtils compares wall times of this device.
    DateTime local = d;
    if (d.kind != DateTimeKind::Unspecified) {
        const DateTime utc = d.ToUniversalTime();
        local = utc.ToLocalTime(engine::WallClock::Source()->LocalOffsetMinutesAt(utc));
    }
    return local.ticks - engine::WallClock::Now().ticks < kSevenDays;
}

void CheckSystemUtils(const std::string& text, const DateTime& value, const CultureInfo& culture) {
    DateTime fallback;
    DateTime::FromParts(2000, 1, 1, 11, 0, 0, 0, DateTimeKind::Unspecified, fallback);
    SystemUtils::current_culture = nullptr;
    const DateTime got = SystemUtils::DateTimeParse(text, fallback);
    if (!Valid(got) || (!SameValue(got, fallback) && !AheadLessThanSevenDays(got))) std::abort();
    // The culture the first text taught is tried on the second.
    (void)SystemUtils::DateTimeParse(engine::FormatGeneralDate(value, culture), fallback);

    const DateTime validated = SystemUtils::GetValidatedDate(value, fallback);
    if (!Valid(validated)) std::abort();
    if (!SameValue(validated, fallback)) {
        if (!AheadLessThanSevenDays(validated)) std::abort();
        // The date itself, or the same date with day and month exchanged.
        const bool same = validated.ticks == value.ticks;
        const bool exchanged = validated.Year() == value.Year() && validated.Month() == value.Day() &&
                               validated.Day() == value.Month() &&
                               validated.ticks % DateTime::TicksPerDay == value.ticks % DateTime::TicksPerDay;
        if (!same && !exchanged) std::abort();
    }
}

void CheckVersion(const std::string& text) {
    const int code = SystemUtils::ConvertVersionStringToCode(text);
    if (code < -1 && text.find('-') == std::string::npos) std::abort();
    // Three plain parts of up to three digits.
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            parts[p] = parts[p] * 10 + (text[at] - '0');
            ++at, ++digits;
        }
        if (digits == 0 || digits > 3) return;
        if (p < 2) {
            if (at >= text.size() || text[at] != '.') return;
            ++at;
        }
    }
    if (at != text.size()) return;
    if (code != parts[0] * 1000000 + parts[1] * 1000 + parts[2]) std::abort();
    if (SystemUtils::ConvertVersionCodeToString(code) !=
        std::to_string(parts[0]) + "_" + std::to_string(parts[1]) + "_" + std::to_string(parts[2]))
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        engine::Log::SetEchoToStderr(false);
        DateTime now;
        DateTime::FromParts(2026, 1, 15, 10, 0, 0, 0, DateTimeKind::Utc, now);
        engine::WallClock::SetSource(std::make_shared<engine::FakeWallClock>(now, 60));
        return true;
    }();
    (void)setUp;
    if (size < 12) return 0;
    const auto& all = engine::Culture::All();
    const CultureInfo& culture = *all[(data[0] | (data[1] & 0x7f) << 8) % all.size()];
    const bool systemUtils = (data[1] & 0x80) != 0;
    uint64_t bits = 0;
    std::memcpy(&bits, data + 2, sizeof bits);
    DateTime value;
    value.ticks = static_cast<int64_t>(bits % static_cast<uint64_t>(DateTime::MaxTicks + 1));
    value.kind = static_cast<DateTimeKind>(data[10] % 3);
    if (value.kind == DateTimeKind::Local)
        value.offsetMinutes = (data[10] / 3 * 256 + data[11]) % (2 * kMaxOffset + 1) - kMaxOffset;
    const std::string_view rest(reinterpret_cast<const char*>(data + 12), size - 12);
    const size_t nul = rest.find('\0');
    const std::string text(rest.substr(0, nul));
    const std::string pattern(nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));

    engine::Culture::SetCurrent(culture.Name());

    CheckRoundTrip(value, culture);
    CheckWrittenReadsBack(Recent(bits), culture);

    DateTime out{123, DateTimeKind::Utc, 0};
    CheckParsed(engine::TryParseDate(text, culture, out), out, culture);
    out = DateTime{123, DateTimeKind::Utc, 0};
    CheckParsed(engine::TryParseDate(text, engine::Culture::Invariant(), out), out, culture);
    if (!pattern.empty()) {
        out = DateTime{123, DateTimeKind::Utc, 0};
        const bool ok = engine::TryParseDateExact(text, pattern, culture, out);
        if (ok ? !Valid(out) : out.ticks != 123) std::abort();
        (void)engine::FormatDate(value, pattern, culture);
    }

    if (systemUtils) {
        CheckSystemUtils(text, value, culture);
        CheckVersion(text);
    }
    return 0;
}
