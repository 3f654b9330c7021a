#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Read-only data files shipped with the game (skeleton timelines, tables, settings), addressed by
// paths relative to the assets folder. The folder defaults to the one the build was configured
// with (PARTYHOUSE_ASSETS_DIR), else "assets" in the current folder; the program or a test may
// point it elsewhere.
//
// Loads never throw: a missing file, a path that would leave the assets folder (absolute, or with
// a ".." part) or text that is not JSON gives nullopt and a log line ("Resources: ...").
// Main thread only.
class Resources {
public:
    static void SetRoot(const std::string& path);  // empty: back to the default
    static std::string Root();

    // True if relativePath names a readable file under the root (no log line when it does not).
    static bool Exists(const std::string& relativePath);
    static std::optional<std::string> LoadText(const std::string& relativePath);
    static std::optional<nlohmann::ordered_json> LoadJson(const std::string& relativePath);
};

}  // namespace engine
