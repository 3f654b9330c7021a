#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The program's options:
//   --headless            run without a window
//   --seconds S           stop after S seconds of game time (headless: required, S > 0)
//   --data-dir DIR        the persistent data folder (default: XDG data home)
//   --settings FILE       deployment settings (default: assets/settings.json)
//   --screenshot FILE     (window) write a PNG of the frame after --seconds, then exit
//   --help
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;
    std::string dataDir;
    std::string settingsFile;
    std::string screenshotFile;

    // Parses argv[1..]. On failure returns false with one line in error.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static const char* Usage();
};

}  // namespace engine
