/*
 * Turns the argument list into a CommandLine or a one-line error. Parse fills a local copy and
 * hands it over only after the checks across options, so a failed parse leaves the caller's struct
 * as it was. Numbers and instants must match a strict text form before they are converted, and
 * ParseInstant builds its result from the digit helpers and DaysFromCivil. Text quoted in an error
 * goes through Shown first.
 */
#include "engine/app/command_line.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
// An argument as it may stand inside the one-line error: control characters as \xNN.
std::string Shown(const std::string& arg) {
    // A newline in an argument becomes \x0a, which keeps the error on one line. Bytes from 0x80 up
    // pass unchanged, so UTF-8 text stays readable; the loop variable is unsigned because as
    // negative chars they would fall under the 0x20 test.
    std::string out;
    for (unsigned char ch : arg) {
        if (ch < 0x20 || ch == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: byte 0x1b is written as 1b.
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// A range running past the end is false, so callers may probe without checking the length. A count
// of 0 is true, so an empty string has to be ruled out elsewhere.
bool AllDigits(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Checks nothing itself: the range must have passed AllDigits. The callers read at most four
// digits, so the int cannot overflow.
int Digits(const std::string& s, size_t from, size_t count) {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last and
    // keeps it out of the month formula.
    y -= m <= 2;
    // A block of 400 years repeats exactly. The shift by 399 makes the division round down for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March as 0; 1 April gives (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves day 0 to 1970-01-01: that date
    // gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// A plain decimal number: digits with an optional fraction (no sign, exponent, hex or spaces).
bool IsDecimal(const std::string& v) {
    // Digits are needed on both sides of a point: "5" and "0.5" pass, while ".5" and "5." do not.
    size_t i = 0, digits = 0;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++digits;
    if (i < v.size() && v[i] == '.') {
        ++i;
        size_t frac = 0;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++frac;
        if (frac == 0) return false;
    }
    return digits > 0 && i == v.size();
}
}  // namespace

bool CommandLine::ParseInstant(const std::string& s, Clock& out) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() < 20 || !AllDigits(s, 0, 4) || s[4] != '-' || !AllDigits(s, 5, 2) || s[7] != '-' ||
        !AllDigits(s, 8, 2) || (s[10] != 'T' && s[10] != 't') || !AllDigits(s, 11, 2) || s[13] != ':' ||
        !AllDigits(s, 14, 2) || s[16] != ':' || !AllDigits(s, 17, 2))
        return false;
    const int year = Digits(s, 0, 4), month = Digits(s, 5, 2), day = Digits(s, 8, 2);
    const int hour = Digits(s, 11, 2), minute = Digits(s, 14, 2), second = Digits(s, 17, 2);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes kDays. 2024-02-29 passes and 2100-02-29 fails, and a
    // leap second written as 60 is refused.
    if (year < 1970 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0) || hour > 23 || minute > 59 || second > 59)
        return false;
    // The length test above guarantees a character here, directly after the seconds.
    size_t i = 19;
    int millis = 0;
    if (s[i] == '.') {
        size_t digits = 0;
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // Digits after the third are read but dropped, so .1239 counts as 123 ms.
            if (digits < 3) millis = millis * 10 + (s[i] - '0');
            ++digits, ++i;
        }
        if (digits == 0 || digits > 7) return false;
        // Short fractions are scaled up to milliseconds: .5 is read as 5 and becomes 500.
        for (size_t k = digits; k < 3; ++k) millis *= 10;
    }
    int offset = 0;
    // The zone must end the text, so anything after it is refused. The bounds test comes first
    // because a fraction may have run to the end.
    if (i < s.size() && (s[i] == 'Z' || s[i] == 'z') && i + 1 == s.size()) {
        offset = 0;
    } else if (i + 6 == s.size() && (s[i] == '+' || s[i] == '-') && AllDigits(s, i + 1, 2) && s[i + 3] == ':' &&
               AllDigits(s, i + 4, 2)) {
        const int h = Digits(s, i + 1, 2), m = Digits(s, i + 4, 2);
        if (h > 14 || m > 59) return false;
        // The sign covers the minutes too: -03:30 is -210.
        offset = (s[i] == '-' ? -1 : 1) * (h * 60 + m);
    } else {
        return false;
    }
    const int64_t localSeconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // Local time minus its offset is UTC, so 10:00 at +02:00 is stored as 08:00 UTC, with 120 kept
    // beside it.
    out.unixMilliseconds = (localSeconds - static_cast<int64_t>(offset) * 60) * 1000 + millis;
    out.offsetMinutes = offset;
    return true;
}

const char* CommandLine::Usage() {
    return "usage: partyhouse [--headless] [--seconds S] [--data-dir DIR] [--settings FILE] [--screenshot FILE] "
           "[--input FILE] [--seed N] [--clock INSTANT]";
}

// The limit for --seconds is written out here and in Parse's error, so a change to kMaxSeconds has
// to be made in all three places.
const char* CommandLine::Help() {
    return "Options:\n"
           "  --headless         run without a window (needs --seconds)\n"
           "  --seconds S        stop after S seconds of game time (a decimal number, at most 1000000)\n"
           "  --data-dir DIR     the folder for saved progress (default: $XDG_DATA_HOME/partyhouse)\n"
           "  --settings FILE    deployment settings (default: assets/settings.json)\n"
           "  --screenshot FILE  (window) write a PNG of the frame after --seconds and exit\n"
           "  --input FILE       play timed input from a JSON Lines file, one event a line, in time order;\n"
           "                     coordinates are window pixels of the 1280x720 picture, origin top left:\n"
           "                       {\"t\":1.5,\"touch\":\"down\",\"id\":0,\"x\":640,\"y\":396}  (down|move|up|cancel)\n"
           "                       {\"t\":2,\"click\":[640,396]}\n"
           "                       {\"t\":3,\"drag\":[x0,y0,x1,y1],\"frames\":20}\n"
           "                       {\"t\":4,\"pinch\":[cx,cy,span0,span1],\"frames\":20}\n"
           "                       {\"t\":5,\"key\":\"Escape\"}   {\"t\":6,\"text\":\"abc\"}\n"
           "                       {\"t\":7,\"wheel\":[640,396,3]}   (mouse wheel notches, > 0 away)\n"
           "                     a bad line stops the program with its line number (exit code 2);\n"
           "                     in the window, frames then step a fixed 1/60 s without waiting\n"
           "  --seed N           seed the random source (0 to 4294967295), so a run repeats\n"
           "  --clock INSTANT    start the device clock at INSTANT (2026-03-01T10:00:00Z, or with an\n"
           "                     offset such as +02:00 as the local time zone) and move it with game time\n"
           "  --help             this text";
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // An empty value or one starting with "--" counts as missing: "--data-dir --headless" is
        // an error, not a folder name.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + Shown(a) + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument elsewhere still fails the whole line.
            cl.help = true;
        } else if (a == "--seconds") {
            std::string v;
            if (!value(v)) return false;
            // Decimal only: strtod alone would take hex ("0x10") and exponents ("1e300").
            const double s = IsDecimal(v) && v.size() <= 32 ? std::strtod(v.c_str(), nullptr) : -1;
            // The -1 set for refused text fails this test as well, so one message covers bad form
            // and bad range.
            if (!(s > 0 && s <= kMaxSeconds)) {
                error = "option --seconds needs a decimal number of seconds above 0 and at most 1000000, not '" +
                        Shown(v) + "'";
                return false;
            }
            cl.seconds = s;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return false;
        } else if (a == "--settings") {
            if (!value(cl.settingsFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshotFile)) return false;
        } else if (a == "--input") {
            if (!value(cl.inputFile)) return false;
        } else if (a == "--seed") {
            std::string v;
            if (!value(v)) return false;
            // The largest seed has ten digits, and the length cap keeps strtoull far from overflow
            // before the comparison. Leading zeros count towards the ten.
            const bool ok = v.size() <= 10 && AllDigits(v, 0, v.size()) && std::strtoull(v.c_str(), nullptr, 10) <= 0xffffffffull;
            if (!ok) {
                error = "option --seed needs a whole number from 0 to 4294967295, not '" + Shown(v) + "'";
                return false;
            }
            cl.seed = static_cast<uint32_t>(std::strtoull(v.c_str(), nullptr, 10));
        } else if (a == "--clock") {
            std::string v;
            if (!value(v)) return false;
            Clock c;
            if (!ParseInstant(v, c)) {
                error = "option --clock needs an instant such as 2026-03-01T10:00:00Z, not '" + Shown(v) + "'";
                return false;
            }
            cl.clock = c;
        } else {
            error = "unknown option '" + Shown(a) + "'";
            return false;
        }
    }
    // Rules that join two options wait until the whole list is read, so their order does not
    // matter.
    if (cl.headless && !cl.screenshotFile.empty()) {
        error = "--screenshot needs the window; it cannot be combined with --headless";
        return false;
    }
    // This tests whether a value was given, not whether it is zero.
    if (!cl.screenshotFile.empty() && !cl.seconds) {
        error = "--screenshot needs --seconds";
        return false;
    }
    out = std::move(cl);
    return true;
}

}  // namespace engine
