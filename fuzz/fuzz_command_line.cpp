// Arbitrary argument lists (NUL-separated) are parsed or refused with one printable line; never a
// crash. What is accepted holds together: seconds in range, a screenshot only in the window and
// with its seconds, and every --clock instant (and the whole input as one instant) at the same
// moment the C library's calendar gives for its fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/app/command_line.h"

namespace {
using engine::CommandLine;

bool Digits(const std::string& s, size_t from, size_t count, int& out) {
    if (from + count > s.size()) return false;
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// An accepted instant against timegm: the fields as written, less the offset.
void CheckInstant(const std::string& s) {
    CommandLine::Clock c;
    if (!CommandLine::ParseInstant(s, c)) return;
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(s, 0, 4, year) || !Digits(s, 5, 2, month) || !Digits(s, 8, 2, day) ||
        !Digits(s, 11, 2, hour) || !Digits(s, 14, 2, minute) || !Digits(s, 17, 2, second))
        std::abort();
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const int64_t local = static_cast<int64_t>(timegm(&tm));
    // timegm moves an impossible date on (31 April -> 1 May): the parser must have refused it.
    if (tm.tm_mday != day || tm.tm_mon != month - 1) std::abort();
    int millis = 0;
    if (s[19] == '.') {
        for (size_t i = 20, n = 0; i < s.size() && n < 3 && s[i] >= '0' && s[i] <= '9'; ++i, ++n)
            millis += (s[i] - '0') * (n == 0 ? 100 : n == 1 ? 10 : 1);
    }
    if (c.offsetMinutes < -14 * 60 || c.offsetMinutes > 14 * 60) std::abort();
    if (c.unixMilliseconds != (local - int64_t{c.offsetMinutes} * 60) * 1000 + millis) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(cur);
    CheckInstant(std::string(reinterpret_cast<const char*>(data), size));

    CommandLine cl;
    std::string error;
    if (!CommandLine::Parse(args, cl, error)) {
        if (error.empty()) std::abort();
        for (unsigned char ch : error)
            if (ch < 0x20 || ch == 0x7f) std::abort();
        return 0;
    }
    if (cl.seconds && !(*cl.seconds > 0 && *cl.seconds <= CommandLine::kMaxSeconds)) std::abort();
    if (!cl.screenshotFile.empty() && (cl.headless || !cl.seconds)) std::abort();
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--clock") CheckInstant(args[i + 1]);
    return 0;
}
