// The tolerant number readers (MathUtils) and the culture parsers behind them, with any text and
// any culture. Besides never crashing:
//   - a number written in a culture ("R", "G", "N2") reads back in that culture ("R" exactly);
//   - MathUtils reads "1.5" and "1,5" alike whatever the device culture, what the store writes
//     under the device's culture as that culture meant it, and a number with both signs as the
//     culture that wrote it meant it;
//   - a plain decimal text gives the nearest double / float (checked against the C library);
//   - a failed parse leaves the output untouched; ParseFloat never gives NaN;
//   - TryParseInt agrees with TryParseInt64 and reads FormatInt's text back.
// Input: bytes 0-1 pick the culture, bytes 2-9 are a double, the rest is a text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/text/number_parse.h"
#include "foundation/math_utils.h"

namespace {
using engine::CultureInfo;
using engine::NumberStyles;
using Kelvanto::MathUtils;

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// [+-]? digits [. digits] [(e|E) [+-]? digits], at least one digit in the mantissa, nothing else:
// the texts every culture's parser and strtod read alike in the invariant culture.
bool IsPlainDecimal(std::string_view s) {
    size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == s.size();
}

void CheckWrittenReadsBack(double v, const CultureInfo& culture) {
    double back = 12345;
    const std::string r = engine::FormatNumber(v, "R", culture);
    if (!engine::TryParseDouble(r, culture, back) || !Same(back, v)) std::abort();
    // The general text has 15 digits: it reads back to a value whose general text is the same.
    const std::string g = engine::FormatGeneral(v, culture);
    if (!engine::TryParseDouble(g, culture, back) || engine::FormatGeneral(back, culture) != g) std::abort();
    if (std::isfinite(v) && std::fabs(v) < 1e15) {
        // Grouped digits read back with the default styles.
        const std::string n = engine::FormatNumber(v, "N2", culture);
        if (!engine::TryParseDouble(n, culture, back)) std::abort();
    }
    const float f = static_cast<float>(v);
    float fback = 5;
    const std::string rf = engine::FormatNumberFloat(f, "R", culture);
    if (!engine::TryParseFloat(rf, culture, fback) || !Same(fback, f)) std::abort();
}

// With `culture` as the device's (the current culture) or not.
void CheckMathUtils(double v, const CultureInfo& culture, bool isCurrent) {
    if (!std::isfinite(v)) return;
    const CultureInfo& inv = engine::Culture::Invariant();
    // "1.5" and "1,5" are one number whatever the device culture.
    std::string pointed = engine::FormatNumber(v, "R", inv);
    if (!Same(MathUtils::ParseDouble(pointed, -7), v)) std::abort();
    std::string comma = pointed;
    for (char& c : comma)
        if (c == '.') c = ',';
    if (!Same(MathUtils::ParseDouble(comma, -7), v)) std::abort();
    // What the store writes on this device (the general text, positions as "0.00") reads back.
    if (isCurrent) {
        double written = 0;
        const std::string g = engine::FormatGeneral(v, culture);
        if (!engine::TryParseDouble(g, culture, written) || !Same(MathUtils::ParseDouble(g, -7), written))
            std::abort();
        const float f = static_cast<float>(v);
        if (std::isfinite(f) && std::fabs(f) < 1e30f) {
            const std::string position = engine::FormatNumberFloat(f, "0.00", culture);
            float expected = 0;
            if (!engine::TryParseFloat(position, culture, expected) ||
                MathUtils::ParseFloat(position, -7) != expected)
                std::abort();
        }
    }
    // A grouped text with both signs is read as its culture wrote it, whichever culture reads it.
    const auto& nf = culture.NumberFormat();
    const bool pointAndComma = (nf.decimalSeparator == "." && nf.groupSeparator == ",") ||
                               (nf.decimalSeparator == "," && nf.groupSeparator == ".");
    if (pointAndComma && std::fabs(v) >= 1000 && std::fabs(v) < 1e15) {
        const std::string n = engine::FormatNumber(v, "N2", culture);
        double expected = 0;
        if (!engine::TryParseDouble(n, culture, expected)) std::abort();
        if (!Same(MathUtils::ParseDouble(n, -7), expected)) std::abort();
    }
}

void CheckText(std::string_view text, const CultureInfo& culture) {
    for (NumberStyles styles : {NumberStyles::FloatThousands, NumberStyles::Any, NumberStyles::Integer}) {
        double d = 42;
        if (engine::TryParseDouble(text, culture, d, styles)) {
            double back = 0;
            if (!engine::TryParseDouble(engine::FormatNumber(d, "R", culture), culture, back) ||
                !Same(back, d))
                std::abort();
        } else if (d != 42) {
            std::abort();
        }
        float f = 42;
        if (!engine::TryParseFloat(text, culture, f, styles) && f != 42) std::abort();
    }

    if (IsPlainDecimal(text)) {
        const std::string z(text);
        const CultureInfo& inv = engine::Culture::Invariant();
        const double want = std::strtod(z.c_str(), nullptr);
        double got = 0;
        const bool ok = engine::TryParseDouble(text, inv, got);
        // Beyond the range fails; below it gives zero.
        if (std::isinf(want) ? ok : (!ok || got != want)) std::abort();
        const float wantF = std::strtof(z.c_str(), nullptr);
        float gotF = 0;
        const bool okF = engine::TryParseFloat(text, inv, gotF);
        if (std::isinf(wantF) ? okF : (!okF || gotF != wantF)) std::abort();
    }

    int i = 7;
    int64_t w = 7;
    const bool okI = engine::TryParseInt(text, i), okW = engine::TryParseInt64(text, w);
    const bool fits = okW && w >= std::numeric_limits<int>::min() && w <= std::numeric_limits<int>::max();
    if (okI != fits || (okI && i != w) || (!okI && i != 7)) std::abort();
    if (okW) {
        int64_t again = 0;
        if (!engine::TryParseInt64(engine::FormatInt(w), again) || again != w) std::abort();
    }

    const std::string s(text);
    (void)MathUtils::ParseDouble(s, 0);
    if (std::isnan(MathUtils::ParseFloat(s, 0))) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    if (size < 10) return 0;
    const auto& all = engine::Culture::All();
    const CultureInfo& culture = *all[(data[0] | data[1] << 8) % all.size()];
    double v = 0;
    std::memcpy(&v, data + 2, sizeof v);
    const std::string_view text(reinterpret_cast<const char*>(data + 10), size - 10);

    // The device culture is the invariant one, and nothing is cached from earlier inputs.
    engine::Culture::SetCurrent("");
    MathUtils::culture_info = nullptr;

    CheckWrittenReadsBack(v, culture);
    CheckMathUtils(v, culture, culture.IsInvariant());
    CheckText(text, culture);
    // And the same with that culture as the device's.
    MathUtils::culture_info = nullptr;
    engine::Culture::SetCurrent(culture.Name());
    CheckMathUtils(v, culture, true);
    (void)MathUtils::ParseDouble(std::string(text), 0);
    return 0;
}
