/*
 * Turns a caller's relative path into text or parsed JSON from below one root folder. Exists and
 * LoadText both go through Resolve, which judges the path by its parts before the disk is touched.
 * LoadJson builds on LoadText, so a refused or unreadable path is logged once, there, and LoadJson
 * itself logs only parse errors. The root sits in process-wide state and is filled in when first
 * asked for.
 */
#include "engine/storage/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/storage/json_mapping.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct ResourcesState {
    // Without a value until Root() stores the default here, and again after SetRoot("").
    std::optional<std::string> root;
};
ResourcesState& State() {
    static ResettableState<ResourcesState> s;
    return s.Get();
}

std::string DefaultRoot() {
#ifdef PARTYHOUSE_ASSETS_DIR
    return PARTYHOUSE_ASSETS_DIR;
#else
    return "assets";
#endif
}

// The file's full path, or nullopt (with the reason) for a path that could leave the root.
std::optional<fs::path> Resolve(const std::string& relativePath, std::string& reason) {
    if (relativePath.empty()) {
        reason = "empty path";
        return std::nullopt;
    }
    if (relativePath.find('\0') != std::string::npos) {
        reason = "path contains a NUL character";
        return std::nullopt;
    }
    fs::path rel(relativePath);
    // On Windows "C:x" and "\x" are not absolute, yet joining them with operator/ can replace the
    // root or its folder part, so any root name or root directory is refused too.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        reason = "absolute path";
        return std::nullopt;
    }
    // Whole parts are compared: "a..b/c.json" passes, while "a/../b" is refused although it would
    // stay inside.
    for (const auto& part : rel) {
        if (part == "..") {
            reason = "path leaves the assets folder";
            return std::nullopt;
        }
    }
    return fs::path(Resources::Root()) / rel;
}
}  // namespace

void Resources::SetRoot(const std::string& path) {
    if (path.empty())
        State().root.reset();
    else
        State().root = path;
}

std::string Resources::Root() {
    auto& s = State();
    if (!s.root) s.root = DefaultRoot();
    return *s.root;
}

bool Resources::Exists(const std::string& relativePath) {
    std::string reason;
    auto path = Resolve(relativePath, reason);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> Resources::LoadText(const std::string& relativePath) {
    std::string reason;
    auto path = Resolve(relativePath, reason);
    if (!path) {
        Log::Error("Resources: refused \"" + relativePath + "\": " + reason);
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        Log::Warning("Resources: no file " + path->string());
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("Resources: cannot read " + path->string());
        return std::nullopt;
    }
    std::stringstream buf;
    // An empty file inserts nothing, which sets the fail bit on buf and not on in, so the result
    // is an empty string and not nullopt.
    buf << in.rdbuf();
    if (in.bad()) {
        Log::Error("Resources: cannot read " + path->string());
        return std::nullopt;
    }
    return buf.str();
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& relativePath) {
    auto text = LoadText(relativePath);
    if (!text) return std::nullopt;
    std::string error;
    auto value = Json::Parse(*text, &error);
    if (!value) Log::Error("Resources: " + relativePath + " is not valid JSON: " + error);
    return value;
}

}  // namespace engine
