// The save file of SavedData: its text, writing it safely, reading it back with fallbacks, and the
// reports of what went wrong.
//
// Text, exactly (\n line feed, \t tab):
//   {\n\t"pairs":[   then per pair, comma-separated in dictionary order:
//   \n\t\t{\n\t\t\t"k":"<key>",\n\t\t\t"v":"<value>"\n\t\t}   then   \n\t]\n}
// padded with a line feed and spaces to exactly FILE_PADDED_SIZE bytes when shorter (a longer text
// is not padded); UTF-8 without a byte-order mark. Keys and values are written as JSON string
// content (see AppendFileText), so every text the store holds gives a file that parses.
//
// Replacing (a main file exists at every instant, the old one or the new one):
//   1. the text goes to saved_data_temp.json and is flushed to the disk;
//   2. the temp file is read back and checked to hold a whole save text (a form that parses); if
//      it does not, the save stops here;
//   3. the main file gets a second name, saved_data_backup.json (replacing the old backup in one
//      step) — unless it is not known to parse, since a damaged main file must not push out a
//      good backup;
//   4. the temp file is renamed over the main file, and the folder is flushed.
// With no main file yet, the text is written to saved_data.json as well and the temp file stays.
//
// When a save fails, its temp file is removed (a partial one would keep a full disk full), the
// store stays modified and the same failure is logged once until a save succeeds. A backup that
// cannot be replaced does not stop the save: the new main file goes in all the same (one line).
// A folder (or anything but a file) at the main file's place is said once; meanwhile each save
// goes to saved_data_backup.json, which the next start reads, since the main file cannot be.
//
// Reading is tolerant of damage inside a file that parses: a value that is a JSON number or
// true/false is read as its JSON text; an entry that is no key and value, or whose value is null, a
// list or an object, is skipped with a line naming it. A main file read with skipped entries never
// becomes the backup. A text without a "pairs" list is no save file (the next copy is tried).
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/settings.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/player_prefs.h"
#include "foundation/app_analytics_sdk.h"
#include "foundation/durable_file.h"
#include "foundation/saved_data.h"
#include "foundation/saved_data_internal.h"
#include "foundation/system_utils.h"

namespace Kelvanto {
namespace {
std::string Join(const std::string& folder, const char* name) { return folder + "/" + name; }
}  // namespace

namespace saved_data_internal {

FileState& File() {
    static engine::ResettableState<FileState> s;
    return s.Get();
}

void SendRecoveryEvent(const std::string& cause) {
    AppAnalyticsSdk::Get().LogEvent("saved_data_recovered", {{"error_cause", cause}});
}

std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 64;
    if (text.size() <= kShown) return engine::PrintableText(text);
    return engine::PrintableText(std::string_view(text).substr(0, kShown)) + "... (" +
           std::to_string(text.size()) + " bytes)";
}

void Fail(const std::string& message) {
    // The message may quote a damaged file's bytes.
    const std::string line = engine::PrintableText(message);
    engine::Log::Error(line);
    SavedData::SendError(line);
}

void NoteMainBlocked(const std::string& main) {
    if (File().mainBlockedLogged) return;
    File().mainBlockedLogged = true;
    Fail("SavedData: " + main + " is " + (DurableFile::IsFolder(main) ? "a folder" : "not a file") +
         ", not the save file; the save is kept in " + SavedData::SAVED_DATA_FILE_BACKUP +
         " and the preferences until it is removed");
}

bool LoadFiles(SavedDataParserPairs& out) {
    const std::string current = engine::PersistentData::Path();
    std::string recorded = engine::PlayerPrefs::GetString(SavedData::PREF_DATA_PATH, current);
    if (recorded.empty()) recorded = current;
    std::string folder = current;
    if (recorded != current) {
        SendRecoveryEvent("data_path_changed");
        // The save is still where it was made: read it from there. Saves from now on go to the
        // current folder.
        folder = recorded;
        engine::PlayerPrefs::SetString(SavedData::PREF_DATA_PATH, current);
    }
    File().mainVerified = false;
    File().mainLossy = false;
    const std::string main = Join(folder, SavedData::SAVED_DATA_FILE);
    const bool blocked = DurableFile::OccupiedByOther(main);
    if (!blocked && !DurableFile::Exists(main)) return false;
    // A main file that cannot be read because something else stands in its place counts as an
    // unreadable one: the temp file and the backup are read instead.
    if (blocked) NoteMainBlocked(main);
    bool mainParsed = false;
    out = SavedData::GetSavedData(folder, &mainParsed);
    File().mainVerified = mainParsed && folder == current;
    File().mainLossy = mainParsed && File().lastReadSkipped > 0;
    return true;
}

}  // namespace saved_data_internal

namespace {
using saved_data_internal::File;

// Damaged entries of one file named one by one up to this many, then counted in one line.
constexpr size_t kDamageLinesPerFile = 5;

// Text scalars of a save file: a string as it is, a number or true/false as its JSON text.
bool ScalarText(const engine::Json::Value& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (v.is_number() || v.is_boolean()) {
        out = engine::Json::Dump(v);
        return true;
    }
    return false;
}

// The pairs of a save text, read tolerantly (see the header). False, with the reason, when the text
// is no save file at all. skipped counts the entries left out.
bool ReadPairs(const std::string& path, const std::string& text, SavedDataParserPairs& out,
               std::string& error, size_t& skipped, bool quiet = false) {
    skipped = 0;
    auto doc = engine::Json::Parse(text, &error);
    if (!doc) return false;
    if (!doc->is_object()) {
        error = std::string("the text is a JSON ") + doc->type_name() + ", not a save file";
        return false;
    }
    auto list = doc->find("pairs");
    if (list == doc->end() || !list->is_array()) {
        error = list == doc->end()
                    ? std::string("the text has no \"pairs\" list")
                    : std::string("its \"pairs\" is a JSON ") + list->type_name() + ", not a list";
        return false;
    }
    size_t noted = 0;
    auto note = [&](const std::string& what) {
        if (++noted <= kDamageLinesPerFile && !quiet)
            engine::Log::Warning(engine::PrintableText("SavedData::GetSavedData: " + path + ": " + what));
    };
    SavedDataParserPairs result;
    result.pairs.reserve(list->size());
    size_t index = 0;
    for (const auto& entry : *list) {
        ++index;
        const std::string where = "entry " + std::to_string(index);
        if (!entry.is_object()) {
            ++skipped;
            note(where + " is a JSON " + entry.type_name() + ", not a key and a value; skipped");
            continue;
        }
        std::string key;
        auto k = entry.find("k");
        if (k == entry.end() || !ScalarText(*k, key)) {
            ++skipped;
            note(where +
                 (k == entry.end() ? std::string(" has no key")
                                   : std::string(" has a JSON ") + k->type_name() + " for its key") +
                 "; skipped");
            continue;
        }
        if (!k->is_string())
            note(where + " has a JSON " + k->type_name() + " for its key, read as the text \"" + key + "\"");
        const std::string name = saved_data_internal::Quoted(key);
        auto v = entry.find("v");
        if (v == entry.end()) {
            ++skipped;
            note("\"" + name + "\" has no value; skipped");
            continue;
        }
        std::string value;
        if (v->is_string()) {
            value = v->get<std::string>();
        } else if (ScalarText(*v, value)) {
            note("the value of \"" + name + "\" is a JSON " + v->type_name() + ", read as the text \"" +
                 value + "\"");
        } else {
            ++skipped;
            note("the value of \"" + name + "\" is a JSON " + v->type_name() + ", not a text; skipped");
            continue;
        }
        result.pairs.push_back({std::move(key), std::move(value)});
    }
    if (noted > kDamageLinesPerFile && !quiet)
        engine::Log::Warning(engine::PrintableText("SavedData::GetSavedData: " + path + ": " +
                                                   std::to_string(noted - kDamageLinesPerFile) +
                                                   " more damaged entries"));
    out = std::move(result);
    return true;
}

bool ParseFile(const std::string& path, SavedDataParserPairs& out, std::string& error, size_t& skipped) {
    std::string text;
    return DurableFile::ReadAll(path, text, error) && ReadPairs(path, text, out, error, skipped);
}

// Removes the temp file of a failed save; a partial one would keep a full disk full.
void RemoveTemp(const std::string& temp) {
    std::string ignored;
    DurableFile::Remove(temp, ignored);
}

// A save that failed: the same failure again is not logged until a save succeeds, and none is
// while the data folder is known to be unwritable (said once at start).
void SaveFailed(const std::string& message) {
    auto& f = File();
    if (message == f.lastSaveFailure) return;
    f.lastSaveFailure = message;
    if (engine::PersistentData::KnownUnwritable()) return;
    saved_data_internal::Fail(message);
}

// Whether the file loads whole (every entry taken), so that it may become the backup. The store's
// own form passes the quick form check; any other text goes through the tolerant reader, quietly.
bool FileLoadsWhole(const std::string& path) {
    std::string text, error;
    if (!DurableFile::ReadAll(path, text, error)) return false;
    if (SavedData::IsSaveFileText(text)) return true;
    SavedDataParserPairs unused;
    size_t skipped = 0;
    return ReadPairs(path, text, unused, error, skipped, true) && skipped == 0;
}

bool Hex4(std::string_view s, size_t i, unsigned& out) {
    if (i + 4 > s.size()) return false;
    out = 0;
    for (size_t j = i; j < i + 4; ++j) {
        const char c = s[j];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        out = out * 16 + digit;
    }
    return true;
}

// Past the JSON string whose content starts at i (after its opening quote): the index after the
// closing quote, or npos when it is no valid JSON string (the parser's rules: escapes, surrogate
// pairs, no control characters, strict UTF-8).
size_t SkipJsonString(std::string_view s, size_t i) {
    constexpr size_t npos = std::string_view::npos;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"') return i + 1;
        if (c < 0x20) return npos;
        if (c == '\\') {
            if (i + 1 >= s.size()) return npos;
            const char e = s[i + 1];
            if (e == 'u') {
                unsigned cp = 0;
                if (!Hex4(s, i + 2, cp)) return npos;
                i += 6;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (i + 1 >= s.size() || s[i] != '\\' || s[i + 1] != 'u' || !Hex4(s, i + 2, low) ||
                        low < 0xDC00 || low > 0xDFFF)
                        return npos;
                    i += 6;
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return npos;
                }
                continue;
            }
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                return npos;
            i += 2;
            continue;
        }
        if (c >= 0x80) {
            const size_t n = engine::Utf8SequenceLength(s, i);
            if (n == 0) return npos;
            i += n;
            continue;
        }
        ++i;
    }
    return npos;
}
}  // namespace

bool SavedData::IsEscapedJson(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) return false;
    return true;
}

void SavedData::AppendFileText(std::string& out, const std::string& text, bool jsonValue) {
    static const char* hex = "0123456789abcdef";
    // Text from SetJSON keeps its backslash-quote pairs, which read back as plain quotes; JSON text
    // that came back from the file (plain quotes) is escaped in full, like every other text.
    const bool keepQuotePairs = jsonValue && IsEscapedJson(text);
    for (size_t i = 0; i < text.size(); ++i) {
        // Runs of plain characters go in at once.
        size_t plain = i;
        while (plain < text.size()) {
            const unsigned char p = static_cast<unsigned char>(text[plain]);
            if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
            ++plain;
        }
        if (plain > i) {
            out.append(text, i, plain - i);
            i = plain;
            if (i == text.size()) break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (keepQuotePairs && i + 1 < text.size() && text[i + 1] == '"') {
                out += "\\\"";
                ++i;
            } else {
                out += "\\\\";
            }
        } else if (c == '"') {
            out += "\\\"";
        } else if (c < 0x20) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
            }
        } else if (size_t n = engine::Utf8SequenceLength(text, i)) {
            out.append(text, i, n);
            i += n - 1;
        } else {
            // A byte that is no UTF-8 cannot stand in a JSON text: the replacement character.
            out += "\xEF\xBF\xBD";
        }
    }
}

bool SavedData::IsSaveFileText(std::string_view text) {
    size_t i = 0;
    auto literal = [&](std::string_view l) {
        if (text.substr(i, l.size()) != l) return false;
        i += l.size();
        return true;
    };
    auto string = [&] {
        i = SkipJsonString(text, i);
        return i != std::string_view::npos;
    };
    if (!literal("{\n\t\"pairs\":[")) return false;
    for (bool first = true; !literal("\n\t]\n}"); first = false) {
        if (!first && !literal(",")) return false;
        if (!literal("\n\t\t{\n\t\t\t\"k\":\"") || !string() || !literal(",\n\t\t\t\"v\":\"") || !string() ||
            !literal("\n\t\t}"))
            return false;
    }
    for (; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\t' && text[i] != '\r') return false;
    return true;
}

std::string SavedData::BuildFileText() {
    std::string out;
    out.reserve(FILE_PADDED_SIZE);
    out += "{\n\t\"pairs\":[";
    bool first = true;
    for (const auto& [key, value] : pairs()) {
        if (!first) out += ',';
        first = false;
        out += "\n\t\t{\n\t\t\t\"k\":\"";
        AppendFileText(out, key, false);
        out += "\",\n\t\t\t\"v\":\"";
        AppendFileText(out, value, !value.empty() && value[0] == '{');
        out += "\"\n\t\t}";
    }
    out += "\n\t]\n}";
    return out;
}

void SavedData::AddPadding(std::string& text) {
    if (text.size() >= FILE_PADDED_SIZE) return;
    text += '\n';
    text.append(FILE_PADDED_SIZE - text.size(), ' ');
}

SavedDataParserPairs SavedData::GetSavedData(const std::string& folderIn, bool* mainParsed) {
    const std::string folder = folderIn.empty() ? engine::PersistentData::Path() : folderIn;
    if (mainParsed) *mainParsed = false;
    if (auto data = ReadSavedData(Join(folder, SAVED_DATA_FILE))) {
        if (mainParsed) *mainParsed = true;
        return std::move(*data);
    }
    if (auto data = ReadSavedData(Join(folder, SAVED_DATA_FILE_TEMP))) return std::move(*data);
    if (auto data = ReadSavedData(Join(folder, SAVED_DATA_FILE_BACKUP))) return std::move(*data);
    return {};
}

std::optional<SavedDataParserPairs> SavedData::ReadSavedData(const std::string& path) {
    File().lastReadSkipped = 0;
    if (!DurableFile::Exists(path)) return std::nullopt;
    SavedDataParserPairs data;
    std::string error;
    size_t skipped = 0;
    if (!ParseFile(path, data, error, skipped)) {
        saved_data_internal::Fail("SavedData::GetSavedData: Failed To read " + path + " " + error);
        return std::nullopt;
    }
    File().lastReadSkipped = skipped;
    return data;
}

bool SavedData::IsJsonFileValid(const std::string& path) {
    using saved_data_internal::Fail;
    if (!DurableFile::Exists(path)) {
        Fail("SavedData::IsJsonFileValid: saved data doesn't exists");
        return false;
    }
    std::string text, error;
    if (!DurableFile::ReadAll(path, text, error)) {
        Fail("SavedData::IsJsonFileValid: " + error);
        return false;
    }
    // The save format is a strict subset of JSON, so a text of that form parses (and is checked
    // many times faster than by the general parser, which now only explains a failure).
    if (!IsSaveFileText(text)) {
        SavedDataParserPairs unused;
        if (engine::Json::FromJson(text, unused, &error)) error = "the text is not in the save file's form";
        Fail("SavedData::IsJsonFileValid: " + error);
        return false;
    }
    return true;
}

bool SavedData::SaveToFile(std::string& text) {
    AddPadding(text);
    const std::string folder = engine::PersistentData::Path();
    const std::string temp = Join(folder, SAVED_DATA_FILE_TEMP);
    const std::string main = Join(folder, SAVED_DATA_FILE);
    const std::string backup = Join(folder, SAVED_DATA_FILE_BACKUP);
    auto& file = File();
    std::string error;
    auto failed = [&](const std::string& message) {
        RemoveTemp(temp);
        SaveFailed(message);
        return false;
    };

    if (!DurableFile::WriteAndSync(temp, text, error)) return failed("SavedData::SaveToFile: " + error);
    if (!IsJsonFileValid(temp)) {
        RemoveTemp(temp);
        return false;
    }

    if (DurableFile::OccupiedByOther(main)) {
        // The main file's place is taken: the backup holds the save until it is free (the next
        // start reads it, as it does when the main file cannot be read).
        saved_data_internal::NoteMainBlocked(main);
        if (!DurableFile::Rename(temp, backup, error)) return failed("SavedData::SaveToFile: " + error);
        file.mainVerified = false;
    } else {
        file.mainBlockedLogged = false;
        if (DurableFile::Exists(main)) {
            const bool keepAsBackup = !file.mainLossy && (file.mainVerified || FileLoadsWhole(main));
            if (keepAsBackup) {
                if (DurableFile::LinkReplacing(main, backup, error)) {
                    file.backupFailureLogged = false;
                } else if (!file.backupFailureLogged) {
                    // The main file still takes the new save: losing the session would be worse
                    // than keeping an older backup.
                    file.backupFailureLogged = true;
                    saved_data_internal::Fail("SavedData::SaveToFile: the backup cannot be replaced (" +
                                              error + "); the save goes on without a new backup");
                }
            }
            if (!DurableFile::Rename(temp, main, error)) return failed("SavedData::SaveToFile: " + error);
        } else if (!DurableFile::WriteAndSync(main, text, error)) {
            std::string ignored;
            DurableFile::Remove(main, ignored);  // no main file before, none after
            return failed("SavedData::SaveToFile: " + error);
        }
        file.mainVerified = true;
        file.mainLossy = false;
    }
    file.lastSaveFailure.clear();
    engine::PersistentData::NoteWritten();
    // The new file is in place; only its survival of a power cut depends on this.
    if (!DurableFile::SyncFolder(folder, error)) engine::Log::Warning("SavedData::SaveToFile: " + error);
    return true;
}

void SavedData::SendError(const std::string& message) {
    if (error_counter > ERROR_LIMIT - 1) return;
    std::string server = engine::Settings::Get("event_log_server");
    if (server.empty()) {
        if (!File().missingServerLogged) {
            File().missingServerLogged = true;
            // The offline default, not a fault.
            engine::Log::Info(
                "SavedData::SendError: no event log server is set (setting \"event_log_server\"); save "
                "errors are not reported");
        }
        return;
    }
    ++error_counter;
    while (!server.empty() && server.back() == '/') server.pop_back();
    engine::WebRequests::SendAndForget(
        server + "/v3/insert/temp_event?title=test&bundle_id=" + engine::Url::EscapeDataString(SystemUtils::GetBundleID()) +
            "&param1=saved_data_error_v2&param2=error_message&event_data=" +
            engine::Url::EscapeDataString(message),
        30);
}

}  // namespace Kelvanto
