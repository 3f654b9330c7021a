#include "foundation/saved_data.h"

#include <climits>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/text/number_parse.h"
#include "foundation/durable_file.h"
#include "foundation/math_utils.h"
#include "foundation/saved_data_internal.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

std::string SavedData::player_id;
bool SavedData::first_run = false;
int SavedData::session_num = 0;
double SavedData::total_play_time = 0;
double SavedData::first_launch_timestamp = 0;
int SavedData::first_launch_version_code = 0;
bool SavedData::initialized = false;
bool SavedData::has_modifications = false;
double SavedData::time_since_first_modification = 0;
int SavedData::error_counter = 0;

namespace {
using engine::PlayerPrefs;

constexpr const char* kIdentityKeys[] = {"player_id", "session_num", "total_play_time",
                                         "first_launch_timestamp", "first_launch_version_code"};

bool IsIdentityKey(const std::string& key) {
    for (const char* k : kIdentityKeys)
        if (key == k) return true;
    return false;
}

// Keys in the order they were first added, with lookup by key.
class OrderedPairs {
public:
    const std::string* Find(const std::string& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    void Set(const std::string& key, const std::string& value) {
        auto [it, added] = index.try_emplace(key, entries.size());
        if (added)
            entries.emplace_back(key, value);
        else
            entries[it->second].second = value;
    }
    void Clear() {
        entries.clear();
        index.clear();
    }
    bool empty() const { return entries.empty(); }
    const std::vector<std::pair<std::string, std::string>>& all() const { return entries; }

private:
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_map<std::string, size_t> index;
};

struct StoreState {
    bool present = false;  // the dictionary exists (from Init on)
    OrderedPairs pairs;
    std::set<std::string> mirrorKeys;
    bool mirrorKeysChanged = false;
    bool mirrorKeysRead = false;  // the list of mirrored keys was in the preferences and readable
};
StoreState& S() {
    static engine::ResettableState<StoreState> s;
    return s.Get();
}

void ResetStatics() {
    SavedData::player_id.clear();
    SavedData::first_run = false;
    SavedData::session_num = 0;
    SavedData::total_play_time = 0;
    SavedData::first_launch_timestamp = 0;
    SavedData::first_launch_version_code = 0;
    SavedData::initialized = false;
    SavedData::has_modifications = false;
    SavedData::time_since_first_modification = 0;
    SavedData::error_counter = 0;
}
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

void LoadMirrorKeys() {
    auto& s = S();
    s.mirrorKeys.clear();
    s.mirrorKeysChanged = false;
    s.mirrorKeysRead = false;
    std::string text = PlayerPrefs::GetString(SavedData::PREF_MIRROR_KEYS, "");
    if (text.empty()) return;
    auto list = engine::Json::Parse(text);
    if (!list || !list->is_array()) {
        engine::Log::Warning("SavedData::Init: the list of mirrored keys is damaged; starting a new one");
        s.mirrorKeysChanged = true;
        return;
    }
    s.mirrorKeysRead = true;
    for (const auto& key : *list)
        if (key.is_string()) s.mirrorKeys.insert(key.get<std::string>());
}

void NoteMirrored(const std::string& key) {
    auto& s = S();
    if (s.mirrorKeys.insert(key).second) s.mirrorKeysChanged = true;
}

bool IsPreferencesOnlyKey(const std::string& key) {
    return key == SavedData::PREF_DATA_PATH || key == SavedData::PREF_HAS_BACKUP ||
           key == SavedData::PREF_MIRROR_KEYS;
}

// Every mirrored value the dictionary lacks goes into it, so the next save writes it to the file
// again: after a recovery from the mirror (both files unusable) the file would otherwise shrink to
// the identity keys and a later loss of the preferences would take every other value with it.
// The file's own values stay. The identity keys come first, as in a file the store writes. Without
// a readable list of mirrored keys, every text entry of the preferences store but the store's own
// is taken (other code keeps only numbers there). Returns how many values were taken.
size_t TakeMissingFromMirror() {
    auto& s = S();
    std::vector<std::string> keys;
    for (const char* k : kIdentityKeys) keys.emplace_back(k);
    if (s.mirrorKeysRead) {
        keys.insert(keys.end(), s.mirrorKeys.begin(), s.mirrorKeys.end());
    } else {
        for (const auto& key : PlayerPrefs::Keys())
            if (!IsPreferencesOnlyKey(key)) keys.push_back(key);
    }
    size_t taken = 0;
    for (const auto& key : keys) {
        if (s.pairs.Find(key)) continue;
        std::optional<std::string> value = PlayerPrefs::FindString(key);
        if (!value) continue;
        s.pairs.Set(key, *value);
        NoteMirrored(key);
        ++taken;
    }
    return taken;
}

void WriteMirrorKeys() {
    auto& s = S();
    if (!s.mirrorKeysChanged) return;
    engine::Json::Value list = engine::Json::Value::array();
    for (const auto& key : s.mirrorKeys) list.push_back(key);
    PlayerPrefs::SetString(SavedData::PREF_MIRROR_KEYS, engine::Json::Dump(list));
    s.mirrorKeysChanged = false;
}

// Into the dictionary and the preferences mirror; nothing while the dictionary is absent.
void Store(const std::string& key, const std::string& text) {
    auto& s = S();
    if (!s.present) return;
    s.pairs.Set(key, text);
    PlayerPrefs::SetString(key, text);
    NoteMirrored(key);
}

int ParseInt(const std::string& key, const std::string& text) {
    int value = 0;
    if (!engine::TryParseInt(text, value))
        throw FormatError("Input string was not in a correct format: '" + saved_data_internal::Quoted(text) +
                          "' (key '" + saved_data_internal::Quoted(key) + "')");
    return value;
}

// An identity value that is not a number must not stop the launch: its default instead.
int ReadIdentityInt(const std::string& key, int defaultValue) {
    try {
        return SavedData::GetInt(key, defaultValue);
    } catch (const std::exception& e) {
        engine::Log::Error("SavedData::Init: Failed to read " + key + " " + e.what());
        return defaultValue;
    }
}

std::string NewPlayerId(const engine::DateTime& now) {
    std::string id = fmt::format("{:03}", now.Millisecond());
    for (int i = 0; i < 13; ++i) {
        int code = engine::Random::Range(48, 84);  // "0".."9" then, shifted by 7, "A".."Z"
        id.push_back(static_cast<char>(code < 58 ? code : code + 7));
    }
    return id;
}

int RoundedPlayTime(double seconds) {
    double rounded = engine::Mathf::Round(seconds);  // halves to the even neighbour
    if (!(rounded >= 0)) return 0;
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(rounded);
}
}  // namespace

void SavedData::Init() {
    auto& s = S();
    s.present = true;
    s.pairs.Clear();
    player_id.clear();
    first_run = false;
    has_modifications = false;
    time_since_first_modification = 0;
    session_num = 1;
    total_play_time = 0;
    first_launch_timestamp = 0;
    first_launch_version_code = 0;
    error_counter = 0;
    {
        std::string reason;
        if (!engine::PersistentData::ProbeWritable(reason))
            engine::Log::Warning(
                engine::PrintableText("SavedData::Init: the data folder " + engine::PersistentData::Path() +
                                      " cannot be written (" + reason + "); progress will not be saved"));
    }
    LoadMirrorKeys();

    SavedDataParserPairs loaded;
    const bool mainExists = saved_data_internal::LoadFiles(loaded);
    for (const auto& pair : loaded.pairs) {
        // A key twice in one file (never written so): its first place, its last value.
        s.pairs.Set(pair.k, pair.v);
        NoteMirrored(pair.k);
    }

    const bool hasMirror = PlayerPrefs::GetString(PREF_HAS_BACKUP, "0") != "0";
    const bool fromFile = !s.pairs.empty();
    if (!fromFile && !hasMirror) {
        first_run = true;
        engine::DateTime now = engine::WallClock::UtcNow();
        first_launch_timestamp = now.ToUnixSeconds();
        first_launch_version_code = SystemUtils::ConvertVersionStringToCode(engine::Device::AppVersion());
        engine::Log::Info("SavedData doesn't exist, creating new.");
        player_id = NewPlayerId(now);
        PlayerPrefs::SetString(PREF_DATA_PATH, engine::PersistentData::Path());
    } else {
        first_run = false;
        const size_t taken = hasMirror ? TakeMissingFromMirror() : 0;
        player_id = GetString("player_id", "");
        int previous = ReadIdentityInt("session_num", 0);
        session_num = previous < INT_MAX ? previous + 1 : INT_MAX;
        total_play_time = ReadIdentityInt("total_play_time", 0);
        first_launch_timestamp = GetDouble("first_launch_timestamp", 0);
        first_launch_version_code = ReadIdentityInt("first_launch_version_code", 0);
        if (!fromFile) {
            const char* cause = mainExists ? "file_parse_failed" : "file_does_not_exist";
            engine::Log::Warning(std::string("SavedData::Init: continuing from the preferences mirror (") +
                                 cause + "); its " + std::to_string(taken) +
                                 " values go back into the save file");
            saved_data_internal::SendRecoveryEvent(cause);
        } else if (taken > 0) {
            engine::Log::Info("SavedData::Init: " + std::to_string(taken) +
                              " values missing from the save file were taken from the preferences mirror");
        } else if (!hasMirror) {
            // A save from before the mirror existed: mirror it now.
            for (const auto& [key, value] : s.pairs.all()) {
                PlayerPrefs::SetString(key, value);
                NoteMirrored(key);
            }
        }
    }
    // Set before the save flushes the preferences store, so the mirror and its flag reach the disk
    // together.
    PlayerPrefs::SetString(PREF_HAS_BACKUP, "1");
    Save();
    initialized = true;
}

void SavedData::Update() {
    if (!S().present) return;
    double dt = engine::Time::deltaTime();
    total_play_time += dt;
    if (!has_modifications) return;
    time_since_first_modification += dt;
    if (time_since_first_modification >= AUTOSAVE_TIMEOUT) Save();
}

bool SavedData::Save() {
    if (!S().present) {
        engine::Log::Error("SavedData::Save: called before Init; nothing saved");
        return false;
    }
    SetString("player_id", player_id);
    SetInt("session_num", session_num);
    SetInt("total_play_time", RoundedPlayTime(total_play_time));
    SetDouble("first_launch_timestamp", first_launch_timestamp);
    SetInt("first_launch_version_code", first_launch_version_code);

    std::string text = BuildFileText();
    const bool saved = SaveToFile(text);
    WriteMirrorKeys();
    PlayerPrefs::Save();
    if (saved) {
        has_modifications = false;
    } else {
        // Still unsaved: the autosave tries again a second from now.
        has_modifications = true;
        time_since_first_modification = 0;
    }
    return saved;
}

bool SavedData::HasKey(const std::string& key) {
    if (!initialized) Init();
    return S().pairs.Find(key) != nullptr || PlayerPrefs::HasKey(key);
}

int SavedData::GetInt(const std::string& key, int default_val) {
    if (const std::string* v = S().pairs.Find(key)) return ParseInt(key, *v);
    if (PlayerPrefs::HasKey(key))
        return ParseInt(key, PlayerPrefs::GetString(key, engine::FormatInt(default_val)));
    return default_val;
}

void SavedData::SetInt(const std::string& key, int val) {
    Store(key, engine::FormatInt(val));
    SetModified();
}

double SavedData::GetDouble(const std::string& key, double default_val) {
    if (const std::string* v = S().pairs.Find(key)) return MathUtils::ParseDouble(*v, default_val);
    if (PlayerPrefs::HasKey(key))
        return MathUtils::ParseDouble(
            PlayerPrefs::GetString(key, engine::FormatGeneral(default_val, engine::Culture::Current())),
            default_val);
    return default_val;
}

void SavedData::SetDouble(const std::string& key, double val) {
    Store(key, engine::FormatGeneral(val, engine::Culture::Current()));
    SetModified();
}

std::string SavedData::GetString(const std::string& key, const std::string& default_val) {
    if (const std::string* v = S().pairs.Find(key)) return *v;
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetString(key, default_val);
    return default_val;
}

void SavedData::SetString(const std::string& key, const std::string& val) {
    if (!S().present) return;
    Store(key, val);
    SetModified();
}

void SavedData::SetJSON(const std::string& key, const std::string& val) {
    std::string escaped;
    escaped.reserve(val.size() + val.size() / 8);
    for (char c : val) {
        if (c == '"') escaped.push_back('\\');
        escaped.push_back(c);
    }
    SetString(key, escaped);
}

std::string SavedData::GetJSON(const std::string& key, const std::string& default_val) {
    std::string text = GetString(key, default_val);
    // Already plain: removing backslashes would break quotes escaped inside its strings.
    if (!IsEscapedJson(text)) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') continue;
        out.push_back(text[i]);
    }
    return out;
}

void SavedData::SetModified() {
    if (has_modifications) return;
    has_modifications = true;
    time_since_first_modification = 0;
}

void SavedData::Clear() {
    auto& s = S();
    const std::string folder = engine::PersistentData::Path();
    std::string error;
    if (DurableFile::Exists(folder + "/" + SAVED_DATA_FILE)) {
        if (!DurableFile::Remove(folder + "/" + SAVED_DATA_FILE, error) ||
            !DurableFile::SyncFolder(folder, error))
            engine::Log::Error("SavedData::Clear: " + error);
    }
    s.pairs.Clear();
    saved_data_internal::File().mainVerified = false;

    // The mirror would bring every cleared value back through the getters and on the next launch.
    // The identity stays: the next save writes it again anyway, and a launch before that save
    // (no main file any more) continues from it.
    std::set<std::string> kept;
    for (const auto& key : s.mirrorKeys) {
        if (IsIdentityKey(key))
            kept.insert(key);
        else
            PlayerPrefs::DeleteKey(key);
    }
    s.mirrorKeys = std::move(kept);
    s.mirrorKeysChanged = true;
    WriteMirrorKeys();
    PlayerPrefs::Save();
}

const std::vector<std::pair<std::string, std::string>>& SavedData::pairs() { return S().pairs.all(); }

}  // namespace Kelvanto
