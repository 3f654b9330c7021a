/*
 * Settles which folder holds the game's lasting data and remembers whether it could be written.
 * The path is worked out lazily: the first Path() call fills a cached value from the environment
 * or the password database, and SetPath() replaces that value or clears it so that the next call
 * starts over. The write flag lives in the same state: ProbeWritable() sets it either way, while
 * SetPath() and NoteWritten() clear it. Nothing here locks.
 */
#include "engine/storage/persistent_data.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct PersistentDataState {
    std::optional<std::string> path;  // empty until first asked or set
    bool unwritable = false;          // the last probe failed, nothing written since
};
PersistentDataState& State() {
    static ResettableState<PersistentDataState> s;
    return s.Get();
}

// Works on the text alone, so symbolic links stay unresolved and the folder need not exist.
// lexically_normal() keeps a trailing slash, which the loop strips: "/data/x/../y/" becomes
// "/data/y", while "/" stays as it is.
std::string Normalize(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) abs = p;
    abs = abs.lexically_normal();
    std::string s = abs.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return Normalize(fs::path(xdg) / "partyhouse");
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    }
    if (homeDir.empty()) {
        Log::Warning("PersistentData: no home folder; using ./partyhouse-data");
        return Normalize("partyhouse-data");
    }
    return Normalize(fs::path(homeDir) / ".local" / "share" / "partyhouse");
}
}  // namespace

std::string PersistentData::Path() {
    auto& s = State();
    if (!s.path) s.path = DefaultPath();
    return *s.path;
}

void PersistentData::SetPath(const std::string& path) {
    auto& s = State();
    if (path.empty())
        s.path.reset();
    else
        s.path = Normalize(path);
    s.unwritable = false;
}

bool PersistentData::EnsureExists() {
    std::string p = Path();
    std::error_code ec;
    if (fs::is_directory(p, ec)) return true;
    fs::create_directories(p, ec);
    // A second error code, so that the check below cannot overwrite the reason
    // create_directories() gave before it is logged.
    std::error_code ec2;
    if (ec || !fs::is_directory(p, ec2)) {
        Log::Error("PersistentData: cannot create " + p + (ec ? ": " + ec.message() : ""));
        return false;
    }
    return true;
}

bool PersistentData::ProbeWritable(std::string& reason) {
    auto& s = State();
    // mkstemp() replaces the six X's in this very string, so unlink() below gets the real name.
    std::string scratch = Path() + "/.partyhouse-write-check-XXXXXX";
    int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        s.unwritable = true;
        return false;
    }
    ::close(fd);
    ::unlink(scratch.c_str());
    s.unwritable = false;
    return true;
}

bool PersistentData::KnownUnwritable() { return State().unwritable; }

void PersistentData::NoteWritten() { State().unwritable = false; }

}  // namespace engine
