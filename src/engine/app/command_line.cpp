#include "engine/app/command_line.h"

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
// An argument as it may stand inside the one-line error: control characters as \xNN.
std::string Shown(const std::string& arg) {
    std::string out;
    for (unsigned char ch : arg) {
        if (ch < 0x20 || ch == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: partyhouse [--headless] [--seconds S] [--data-dir DIR] [--settings FILE] [--screenshot FILE]";
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            cl.help = true;
        } else if (a == "--seconds") {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !std::isfinite(s) || s <= 0) {
                error = "option --seconds needs a positive number of seconds, not '" + Shown(v) + "'";
                return false;
            }
            cl.seconds = s;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return false;
        } else if (a == "--settings") {
            if (!value(cl.settingsFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshotFile)) return false;
        } else {
            error = "unknown option '" + Shown(a) + "'";
            return false;
        }
    }
    if (cl.headless && !cl.screenshotFile.empty()) {
        error = "--screenshot needs the window; it cannot be combined with --headless";
        return false;
    }
    if (!cl.screenshotFile.empty() && !cl.seconds) {
        error = "--screenshot needs --seconds";
        return false;
    }
    out = std::move(cl);
    return true;
}

}  // namespace engine
