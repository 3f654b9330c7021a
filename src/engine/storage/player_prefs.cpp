/*
 * Keeps typed preferences in a sorted map and stores them as one JSON document. Access goes
 * through Store(), which loads the file on first use and loads again when PersistentData::Path()
 * no longer matches the folder the entries came from. Setters and deletions touch only the map and
 * mark it dirty; saving serializes the whole map and swaps it in through a temporary file. Loading
 * runs the other way, turning each JSON element into a typed entry and skipping those it cannot
 * read.
 */
#include "engine/storage/player_prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/storage/json_mapping.h"
#include "engine/storage/persistent_data.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
using Json::Value;
using Entry = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.json";
constexpr const char* kTempPrefix = "prefs.json.tmp-";

struct PrefsState {
    bool loaded = false;
    std::string folder;  // the folder the entries were loaded from
    std::map<std::string, Entry> entries;
    // The map differs from the file. A failed save leaves this set, so the next one tries again.
    bool dirty = false;
    // Something other than a file stands at the file's place: said once at load, saves stay quiet.
    bool blocked = false;
    // The last save failure logged; the same failure again is not logged until a save succeeds.
    std::string lastFailure;
};
PrefsState& State() {
    static ResettableState<PrefsState> s;
    return s.Get();
}

// --- file format ---------------------------------------------------------------------------
// {"format": 1, "entries": [{"key": "Music", "int": 1}, {"key": "name", "string": "Ann"}, ...]}
// A key or text that is not valid UTF-8 (JSON strings cannot hold it) is stored as "keyHex" /
// "stringHex" instead, so every byte string comes back unchanged.

bool IsValidUtf8(const std::string& s) {
    // The JSON writer's own check, so the two never disagree.
    try {
        (void)Value(s).dump(-1, ' ', false, Value::error_handler_t::strict);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ToHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // The unsigned type matters: a plain char may be negative for bytes above 127 and would index
    // before the table. Byte 0xE9 gives digits[14] and digits[9], "e9".
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Undoes ToHex(), also accepting capital digits. An odd length or any other character refuses the
// whole text, and an empty string gives an empty text. "4a" becomes 4 * 16 + 10 = 74, the letter
// J.
std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

void PutText(Value& obj, const char* name, const char* hexName, const std::string& text) {
    if (IsValidUtf8(text))
        obj[name] = text;
    else
        obj[hexName] = ToHex(text);
}

// The plain name wins when both are present. If it holds something other than a string, the text
// is refused without trying the hex name.
std::optional<std::string> GetText(const Value& obj, const char* name, const char* hexName) {
    if (auto it = obj.find(name); it != obj.end()) {
        if (it->is_string()) return it->get<std::string>();
        return std::nullopt;
    }
    if (auto it = obj.find(hexName); it != obj.end() && it->is_string()) return FromHex(it->get<std::string>());
    return std::nullopt;
}

// JSON numbers have no infinities or NaN; those are kept as words.
Value FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return Json::FloatValue(f);
}

std::optional<float> FloatFromJson(const Value& v) {
    if (v.is_string()) {
        const auto& w = v.get_ref<const std::string&>();
        // These words must stay the same as those FloatToJson() writes; any other string makes the
        // entry count as damaged.
        if (w == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (w == "inf") return std::numeric_limits<float>::infinity();
        if (w == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    float f = 0;
    if (!Json::FromJsonValue(v, f)) return std::nullopt;
    return f;
}

// The map is walked in key order, so equal contents give the same text whatever order the keys
// were set in.
std::string Serialize(const std::map<std::string, Entry>& entries) {
    Value list = Value::array();
    for (const auto& [key, entry] : entries) {
        Value e = Value::object();
        PutText(e, "key", "keyHex", key);
        // The last branch takes whatever is neither int nor float to be a string. A fourth type in
        // Entry needs its own branch here, or std::get would throw.
        if (auto* i = std::get_if<int>(&entry))
            e["int"] = *i;
        else if (auto* f = std::get_if<float>(&entry))
            e["float"] = FloatToJson(*f);
        else
            PutText(e, "string", "stringHex", std::get<std::string>(entry));
        list.push_back(std::move(e));
    }
    Value doc = Value::object();
    doc["format"] = 1;
    doc["entries"] = std::move(list);
    return Json::Dump(doc, true) + "\n";
}

// The type comes from the first field found, in the order int, float, text. An "int" that does not
// convert refuses the entry even if a usable "string" stands beside it.
std::optional<std::pair<std::string, Entry>> ParseEntry(const Value& e) {
    if (!e.is_object()) return std::nullopt;
    auto key = GetText(e, "key", "keyHex");
    if (!key) return std::nullopt;
    if (auto it = e.find("int"); it != e.end()) {
        int v = 0;
        if (!Json::FromJsonValue(*it, v)) return std::nullopt;
        return std::pair{*key, Entry{v}};
    }
    if (auto it = e.find("float"); it != e.end()) {
        auto v = FloatFromJson(*it);
        if (!v) return std::nullopt;
        return std::pair{*key, Entry{*v}};
    }
    if (auto text = GetText(e, "string", "stringHex")) return std::pair{*key, Entry{*text}};
    return std::nullopt;
}

// --- disk ------------------------------------------------------------------------------------

std::string FilePath(const std::string& folder) { return (fs::path(folder) / kFileName).string(); }

// Copies rather than moves, so the damaged file stays in place until a save replaces it. An
// earlier copy is overwritten: only the latest is kept.
void KeepCorruptCopy(const std::string& path) {
    std::error_code ec;
    fs::copy_file(path, path + ".corrupt", fs::copy_options::overwrite_existing, ec);
    if (ec) Log::Error("PlayerPrefs: cannot keep a copy of " + path + ": " + ec.message());
}

void RemoveStaleTempFiles(const std::string& folder) {
    // Left by a save that was cut off between creating and renaming its file.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // rfind() from position 0 can match only at the start, which makes this a prefix test.
        // "prefs.json" and "prefs.json.corrupt" do not match and are left alone.
        if (it->path().filename().string().rfind(kTempPrefix, 0) == 0) {
            // Separate from ec, which the loop condition reads: a file that cannot be removed must
            // not end the sweep.
            std::error_code rmEc;
            fs::remove(it->path(), rmEc);
        }
    }
}

void Load(PrefsState& s, const std::string& folder) {
    // Set before anything can fail, so a missing or unreadable file counts as an empty store and
    // Store() does not go back to the disk, and the log, at every access.
    s.loaded = true;
    s.folder = folder;
    s.entries.clear();
    s.dirty = false;
    s.blocked = false;
    s.lastFailure.clear();

    std::string path = FilePath(folder);
    std::error_code ec;
    // No file is the normal state before the first save, so nothing is logged.
    if (!fs::exists(path, ec)) return;
    RemoveStaleTempFiles(folder);
    if (!fs::is_regular_file(path, ec)) {
        s.blocked = true;
        Log::Error("PlayerPrefs: " + PrintableText(path) + " is " +
                   (fs::is_directory(path, ec) ? "a folder" : "not a file") +
                   ", not the preferences file; the preferences start empty and are not kept");
        return;
    }

    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("PlayerPrefs: cannot read " + path + "; starting empty");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string error;
    auto doc = Json::Parse(buf.str(), &error);
    // Points into doc, which must outlive the loop below. It stays null when the text does not
    // parse, the top level is not an object, or "entries" is missing or not an array.
    const Value* list = nullptr;
    if (doc && doc->is_object()) {
        if (auto it = doc->find("entries"); it != doc->end() && it->is_array()) list = &*it;
    }
    if (!list) {
        // Text that parses but has the wrong shape may come with no parser message.
        if (error.empty()) error = "not a preferences document";
        Log::Error("PlayerPrefs: " + PrintableText(path) + " is corrupt (" + PrintableText(error) +
                   "); kept as " + kFileName + ".corrupt, starting empty");
        KeepCorruptCopy(path);
        return;
    }
    int bad = 0;
    // If a key occurs twice, the later entry wins. Loading does not set dirty, so the file is not
    // rewritten until something changes the store.
    for (const auto& e : *list) {
        if (auto entry = ParseEntry(e))
            s.entries.insert_or_assign(std::move(entry->first), std::move(entry->second));
        else
            ++bad;
    }
    if (bad > 0) {
        // Keep the good entries (they include the save mirror); the damaged file stays aside.
        Log::Error("PlayerPrefs: " + PrintableText(path) + " has " + std::to_string(bad) +
                   " damaged entries, skipped; kept as " + kFileName + ".corrupt");
        KeepCorruptCopy(path);
    }
}

// write() may take only part of the data, so the loop goes on from what was accepted: of 10 bytes
// with 6 taken, the next call starts at offset 6 and asks for 4. An interrupted call is repeated.
// On false, errno still holds the reason for the caller.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// On failure, error gets the line to log.
bool WriteFileAtomically(const std::string& folder, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        error = "PlayerPrefs: cannot save, folder " + folder + " cannot be created" +
                (ec ? ": " + ec.message() : "");
        return false;
    }
    std::string target = FilePath(folder);
    // The temporary file has to be in the target's own folder, because rename() cannot cross file
    // systems. The prefix is what RemoveStaleTempFiles() looks for.
    std::string temp = (fs::path(folder) / (std::string(kTempPrefix) + "XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "PlayerPrefs: cannot save " + target + ": " + std::strerror(errno);
        return false;
    }
    // The contents must be flushed before the rename; otherwise a power cut could leave the real
    // name pointing at an empty or partial file.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Taken at once because close() and unlink() may change errno. It means something only when ok
    // is false, and later steps replace it only if nothing failed before them, so the first cause
    // is the one reported.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = "PlayerPrefs: cannot save " + target + ": " + std::strerror(err);
        return false;
    }
    // The rename is only durable once the folder's own entry list reaches the disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Only a warning: the new file is already in place under its real name, so the save counts as
    // done.
    if (dir < 0 || ::fsync(dir) != 0)
        Log::Warning("PlayerPrefs: saved " + target + " but could not flush its folder: " + std::strerror(errno));
    if (dir >= 0) ::close(dir);
    return true;
}

// Writes to s.folder, not to the current PersistentData::Path(). Store() depends on this to save
// pending changes into the folder they belong to.
bool SaveState(PrefsState& s) {
    if (!s.dirty) return true;
    std::string error;
    if (!WriteFileAtomically(s.folder, Serialize(s.entries), error)) {
        // Said once: a full disk or a blocked file would otherwise give a line at every save.
        if (!s.blocked && !PersistentData::KnownUnwritable() && error != s.lastFailure)
            Log::Error(PrintableText(error));
        // Recorded even when the line was held back, so the same failure stays quiet afterwards
        // too.
        s.lastFailure = error;
        return false;
    }
    s.dirty = false;
    s.lastFailure.clear();
    PersistentData::NoteWritten();
    return true;
}

// The store for the current persistent data folder, loaded on first use.
PrefsState& Store() {
    auto& s = State();
    // Asked at every access, so a SetPath() made in between takes effect at the next call.
    std::string folder = PersistentData::Path();
    if (s.loaded && s.folder == folder) return s;
    // Must come before Load(), which clears the entries and the dirty flag.
    if (s.loaded && s.dirty) {
        Log::Info("PlayerPrefs: data folder changed to " + folder + "; saving pending changes to " + s.folder);
        SaveState(s);
    }
    Load(s, folder);
    return s;
}

// Replaces the old value together with its type, so a key that held text can become an int. The
// store turns dirty even if the value is the same as before.
void Set(const std::string& key, Entry value) {
    auto& s = Store();
    s.entries.insert_or_assign(key, std::move(value));
    s.dirty = true;
}

// T must be exactly one of Entry's types. Nothing is converted: a key set to the int 3 gives
// GetFloat() its default, not 3.0.
template <class T>
T Get(const std::string& key, const T& defaultValue) {
    auto& s = Store();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Store().entries.count(key) > 0; }

// Unlike GetString(), this tells a stored empty text from an absent key.
std::optional<std::string> PlayerPrefs::FindString(const std::string& key) {
    auto& s = Store();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

// Returns copies, so the caller may delete keys while going through the list.
std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : Store().entries) keys.push_back(key);
    return keys;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = Store();
    // Deleting an absent key leaves the store clean, so it causes no write.
    if (s.entries.erase(key) > 0) s.dirty = true;
}

// The file is not removed: the next save writes a document with an empty "entries" array.
void PlayerPrefs::DeleteAll() {
    auto& s = Store();
    s.entries.clear();
    s.dirty = true;
}

// On a store not loaded yet, this reads the file, finds nothing dirty and returns true without
// writing.
bool PlayerPrefs::Save() { return SaveState(Store()); }

}  // namespace engine
