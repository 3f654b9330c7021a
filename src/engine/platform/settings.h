#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Deployment settings: server addresses, network keys, digests, access texts. They come from a flat
// JSON object of text values (assets/settings.json unless the command line names another file) and
// never from code. Values may be secret, so this module never logs them; error texts name the file,
// a position and at most a key. Main thread only; ProcessState::ResetAll empties the settings and
// restores the assets root "assets".
class Settings {
public:
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // Reads a flat JSON object from a regular file of at most kMaxFileBytes. String values are
    // taken as they are, numbers as their text in the file ("1.50" stays "1.50"), booleans as
    // "true"/"false"; null, nested objects and arrays are refused, and so is a number or boolean for
    // one of the program's text settings (server addresses, bundle id, version, access texts, the
    // simulated ad networks' load and show behaviours). On success the file's values replace all
    // current values. On failure the current values stay, error gets one line (the program prints
    // it and exits 2) and the result is false.
    static bool LoadFile(const std::string& path, std::string& error);
    // LoadFile of DefaultPath().
    static bool LoadDefault(std::string& error);

    // The folder that holds the data files; "assets" (relative to the working folder) by default.
    static void SetAssetsRoot(const std::string& folder);
    static const std::string& AssetsRoot();
    static std::string DefaultPath();  // AssetsRoot() + "/settings.json"

    static std::string Get(const std::string& key, const std::string& defaultValue = "");
    static bool Has(const std::string& key);
    static void Set(const std::string& key, const std::string& value);
    static void Clear();
    // Key names only (sorted), for diagnostics that must not show values.
    static std::vector<std::string> Keys();
    // The file of the last successful load; empty if none.
    static const std::string& LoadedPath();
};

}  // namespace engine
