#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The program's options:
//   --headless            run without a window
//   --seconds S           stop after S seconds of game time (headless: required, 0 < S <= kMaxSeconds)
//   --data-dir DIR        the persistent data folder (default: XDG data home)
//   --settings FILE       deployment settings (default: assets/settings.json)
//   --screenshot FILE     (window) write a PNG of the frame after --seconds, then exit
//   --input FILE          play a file of timed input (JSON Lines; see input_script.h)
//   --seed N              seed the shared random source (0 <= N < 2^32)
//   --clock INSTANT       start the wall clock at an ISO 8601 instant (2026-03-01T10:00:00Z, or with an
//                         offset such as +02:00, which becomes the local offset) and advance it with
//                         game time
//   --help
struct CommandLine {
    static constexpr double kMaxSeconds = 1'000'000;

    // A wall-clock start: milliseconds since 1970-01-01 UTC and the local offset in minutes.
    struct Clock {
        int64_t unixMilliseconds = 0;
        int offsetMinutes = 0;
    };

    bool headless = false;
    bool help = false;
    std::optional<double> seconds;
    std::string dataDir;
    std::string settingsFile;
    std::string screenshotFile;
    std::string inputFile;
    std::optional<uint32_t> seed;
    std::optional<Clock> clock;

    // Parses argv[1..]. On failure returns false with one line in error.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    // Parses an ISO 8601 instant with seconds and a zone: YYYY-MM-DDTHH:MM:SS[.fff](Z|+HH:MM|-HH:MM).
    static bool ParseInstant(const std::string& text, Clock& out);
    static const char* Usage();
    // The options explained, for --help.
    static const char* Help();
};

}  // namespace engine
