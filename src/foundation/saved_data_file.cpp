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
#include <string_view>

#include "engine/core/log.h"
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
    if (!DurableFile::Exists(Join(folder, SavedData::SAVED_DATA_FILE))) return false;
    bool mainParsed = false;
    out = SavedData::GetSavedData(folder, &mainParsed);
    File().mainVerified = mainParsed && folder == current;
    return true;
}

}  // namespace saved_data_internal

namespace {
using saved_data_internal::File;

void Fail(const std::string& message) {
    SavedData::SendError(message);
    engine::Log::Error(message);
}

bool ParseFile(const std::string& path, SavedDataParserPairs& out, std::string& error) {
    std::string text;
    return DurableFile::ReadAll(path, text, error) && engine::Json::FromJson(text, out, &error);
}

// Whether the file would load, i.e. parse as a JSON object (the mapping cannot fail after that),
// checked without building the document: the parser's validating pass over the text up to the
// padding, which is most of the cost otherwise. On failure error gets the parser's message.
bool FileParses(const std::string& path, std::string& error) {
    std::string text;
    if (!DurableFile::ReadAll(path, text, error)) return false;
    std::string_view body(text);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // the parser skips a byte-order mark
    const size_t first = body.find_first_not_of(" \t\n\r");
    const size_t last = body.find_last_not_of(" \t\n\r");
    if (first != std::string_view::npos && body[first] == '{' &&
        nlohmann::json::accept(body.begin() + static_cast<std::ptrdiff_t>(first),
                               body.begin() + static_cast<std::ptrdiff_t>(last) + 1))
        return true;
    SavedDataParserPairs unused;
    if (engine::Json::FromJson(text, unused, &error)) error = "not a save file";  // cannot happen
    return false;
}

// Length of the valid UTF-8 sequence at s[i], or 0 (the strict rules a JSON parser applies: no
// overlong forms, no surrogates, nothing above U+10FFFF).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto at = [&](size_t j) { return j < s.size() ? static_cast<unsigned char>(s[j]) : 0u; };
    auto cont = [&](size_t j, unsigned lo = 0x80, unsigned hi = 0xBF) { return at(j) >= lo && at(j) <= hi; };
    unsigned c = at(i);
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c == 0xE0) return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (c == 0xED) return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (c == 0xF0) return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (c == 0xF4) return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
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
            const size_t n = Utf8SequenceLength(s, i);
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
        } else if (size_t n = Utf8SequenceLength(text, i)) {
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
    if (!DurableFile::Exists(path)) return std::nullopt;
    SavedDataParserPairs data;
    std::string error;
    if (!ParseFile(path, data, error)) {
        Fail("SavedData::GetSavedData: Failed To read " + path + " " + error);
        return std::nullopt;
    }
    return data;
}

bool SavedData::IsJsonFileValid(const std::string& path) {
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
    std::string error;

    if (!DurableFile::WriteAndSync(temp, text, error)) {
        Fail("SavedData::SaveToFile: " + error);
        return false;
    }
    if (!IsJsonFileValid(temp)) return false;

    if (DurableFile::Exists(main)) {
        std::string parseError;
        const bool keepAsBackup = File().mainVerified || FileParses(main, parseError);
        if (keepAsBackup && !DurableFile::LinkReplacing(main, backup, error)) {
            Fail("SavedData::SaveToFile: " + error);
            return false;
        }
        if (!DurableFile::Rename(temp, main, error)) {
            Fail("SavedData::SaveToFile: " + error);
            return false;
        }
    } else if (!DurableFile::WriteAndSync(main, text, error)) {
        std::string ignored;
        DurableFile::Remove(main, ignored);  // no main file before, none after
        Fail("SavedData::SaveToFile: " + error);
        return false;
    }
    File().mainVerified = true;
    // The new main file is in place; only its survival of a power cut depends on this.
    if (!DurableFile::SyncFolder(folder, error)) engine::Log::Warning("SavedData::SaveToFile: " + error);
    return true;
}

void SavedData::SendError(const std::string& message) {
    if (error_counter > ERROR_LIMIT - 1) return;
    std::string server = engine::Settings::Get("event_log_server");
    if (server.empty()) {
        if (!File().missingServerLogged) {
            File().missingServerLogged = true;
            engine::Log::Warning(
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
