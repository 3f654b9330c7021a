// The save store's start-up against any disk: the main, temp and backup save files and the
// preferences file (which holds the mirror) with any bytes, each present or absent, in a real data
// folder. Besides never throwing or crashing:
//   - after the start the main file is in the save file's own form and holds exactly the store;
//   - a main file in the store's own form is the one the store comes from;
//   - every save error report carries a logged error line, escaped so that the address holds
//     nothing but address characters, and there are at most five;
//   - the next start loads that main file cleanly (no warning, error, report or recovery event),
//     counts one more launch and keeps every key and value.
// Input: byte 0 says which files exist (bit 0 main, 1 temp, 2 backup, 3 prefs.json); the rest
// holds their texts in that order, separated by NUL bytes.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/net/recording_transport.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/settings.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/json_mapping.h"
#include "engine/storage/persistent_data.h"
#include "foundation/app_analytics_sdk.h"
#include "foundation/saved_data.h"

namespace {
namespace fs = std::filesystem;
using Kelvanto::SavedData;
using Kelvanto::SavedDataParserPairs;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const char* const kFiles[] = {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP,
                              SavedData::SAVED_DATA_FILE_BACKUP, "prefs.json"};
constexpr const char* kEventServer = "http://events.test";

// A scratch data folder for the whole run, in memory where the machine has such a folder (the
// store flushes every save to the disk).
const std::string& Folder() {
    // Left alive for the exit handler that removes the folder.
    static const std::string& folder = *new std::string([] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/partyhouse-fuzz-saved-data-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return pattern;
    }());
    return folder;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) std::abort();
}

bool IsIdentityKey(const std::string& key) {
    return key == "player_id" || key == "session_num" || key == "total_play_time" ||
           key == "first_launch_timestamp" || key == "first_launch_version_code";
}

// What a launch left behind, in memory and in the log.
struct Launch {
    std::shared_ptr<Kelvanto::RecordingAppAnalyticsSdk> sdk;
    std::shared_ptr<engine::RecordingTransport> reports;
    std::vector<std::pair<engine::LogLevel, std::string>> log;
};

// A new process on the same disk.
void Start(Launch& launch) {
    engine::ProcessState::ResetAll();
    engine::Log::SetEchoToStderr(false);
    engine::Log::AddListener(
        [&launch](engine::LogLevel level, const std::string& text) { launch.log.emplace_back(level, text); });
    engine::DateTime now;
    engine::DateTime::FromParts(2026, 1, 15, 10, 0, 0, 0, engine::DateTimeKind::Utc, now);
    engine::WallClock::SetSource(std::make_shared<engine::FakeWallClock>(now, 60));
    engine::Random::InitState(777);
    engine::PersistentData::SetPath(Folder());
    launch.sdk = std::make_shared<Kelvanto::RecordingAppAnalyticsSdk>();
    Kelvanto::AppAnalyticsSdk::Set(launch.sdk);
    launch.reports = std::make_shared<engine::RecordingTransport>();
    engine::WebRequests::SetTransport(launch.reports);
    engine::Settings::Set("event_log_server", kEventServer);
    try {
        SavedData::Init();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "SavedData::Init threw: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "SavedData::Init threw\n");
        std::abort();
    }
}

// The text the file gives back for a stored text: a JSON value in the form SetJSON makes loses the
// backslash of each backslash-quote pair, every other text comes back as it is.
std::string AsFileGivesBack(const std::string& stored) {
    if (stored.empty() || stored[0] != '{' || !SavedData::IsEscapedJson(stored)) return stored;
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == '"') continue;
        out.push_back(stored[i]);
    }
    return out;
}

// Bytes that are no UTF-8 as the file has them: each one a U+FFFD (JSON texts cannot hold them;
// the preferences store, whose values may come into the store, can).
std::string AsUtf8(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        auto cont = [&](size_t j, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return j < s.size() && static_cast<unsigned char>(s[j]) >= lo &&
                   static_cast<unsigned char>(s[j]) <= hi;
        };
        size_t n = 0;
        if (c < 0x80)
            n = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            n = cont(i + 1) ? 2 : 0;
        else if (c == 0xE0)
            n = cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            n = cont(i + 1) && cont(i + 2) ? 3 : 0;
        else if (c == 0xED)
            n = cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
        else if (c == 0xF0)
            n = cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            n = cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
        else if (c == 0xF4)
            n = cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

// The main file after a launch: in the strict form, and exactly the store.
Pairs CheckMainFile() {
    const std::string path = Folder() + "/" + SavedData::SAVED_DATA_FILE;
    if (!fs::exists(path)) std::abort();
    std::string text = Read(path);
    // The padding is a line feed and spaces; the checks need not walk it byte by byte.
    text.erase(text.find_last_not_of(" \n") + 1);
    if (!SavedData::IsSaveFileText(text)) std::abort();
    SavedDataParserPairs parsed;
    if (!engine::Json::FromJson(text, parsed)) std::abort();
    const auto& store = SavedData::pairs();
    if (parsed.pairs.size() != store.size()) std::abort();
    Pairs out;
    for (size_t i = 0; i < store.size(); ++i) {
        if (parsed.pairs[i].k != AsUtf8(store[i].first) ||
            parsed.pairs[i].v != AsUtf8(AsFileGivesBack(store[i].second)))
            std::abort();
        out.emplace_back(parsed.pairs[i].k, parsed.pairs[i].v);
    }
    return out;
}

bool IsAddressCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

void CheckReports(const Launch& launch) {
    const auto urls = launch.reports->Urls();
    if (urls.size() > static_cast<size_t>(SavedData::ERROR_LIMIT)) std::abort();
    std::set<std::string> errors;
    for (const auto& [level, text] : launch.log)
        if (level == engine::LogLevel::Error) errors.insert(text);
    for (const auto& url : urls) {
        for (char c : url)
            if (!IsAddressCharacter(c)) std::abort();
        const size_t at = url.find("&event_data=");
        if (url.rfind(std::string(kEventServer) + "/v3/insert/temp_event?", 0) != 0 ||
            at == std::string::npos)
            std::abort();
        if (!errors.count(engine::Url::Unescape(url.substr(at + 12)))) std::abort();
    }
}

bool Recovered(const Launch& launch, const char* cause) {
    for (const auto& e : launch.sdk->Events())
        if (e.name == "saved_data_recovered" && !e.parameters.empty() && e.parameters[0].value == cause)
            return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned present = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view texts[4];
    for (auto& t : texts) {
        const size_t nul = rest.find('\0');
        t = rest.substr(0, nul);
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
    for (int i = 0; i < 4; ++i)
        if (present & (1u << i)) Write(Folder() + "/" + kFiles[i], texts[i]);

    Launch first;
    Start(first);
    if (SavedData::has_modifications) std::abort();  // the start-up save reached the file
    const Pairs firstFile = CheckMainFile();
    CheckReports(first);

    // A main file in the store's own form is the store's source (unless the save was found in an
    // older folder).
    SavedDataParserPairs main;
    if ((present & 1u) && SavedData::IsSaveFileText(texts[0]) &&
        engine::Json::FromJson(std::string(texts[0]), main) && !Recovered(first, "data_path_changed")) {
        for (size_t i = 0; i < main.pairs.size(); ++i) {
            const auto& [k, v] = main.pairs[i];
            bool later = false;  // a key twice keeps its last value
            for (size_t j = i + 1; j < main.pairs.size(); ++j) later = later || main.pairs[j].k == k;
            if (!later && !IsIdentityKey(k) && SavedData::GetString(k, "<absent>") != v) std::abort();
        }
    }
    const int sessions = SavedData::session_num;
    const std::string player = SavedData::player_id;

    Launch second;
    Start(second);
    for (const auto& [level, text] : second.log) {
        if (level != engine::LogLevel::Info) {
            std::fprintf(stderr, "second start logged: %s\n", text.c_str());
            std::abort();
        }
    }
    if (!second.sdk->Events().empty() || !second.reports->Urls().empty()) std::abort();
    if (SavedData::first_run || SavedData::player_id != player) std::abort();
    if (SavedData::session_num != (sessions < INT_MAX ? sessions + 1 : INT_MAX)) std::abort();
    const Pairs secondFile = CheckMainFile();
    // Values the preferences mirror holds and the file lacks join the store at a start that has the
    // mirror, after the file's own, with a line. (After a first run on preferences that lost only the
    // flag of the mirror, that start is the second one.)
    if (secondFile.size() < firstFile.size()) std::abort();
    if (secondFile.size() > firstFile.size()) {
        const std::string line = "SavedData::Init: " + std::to_string(secondFile.size() - firstFile.size()) +
                                 " values missing from the save file were taken from the preferences mirror";
        bool said = false;
        for (const auto& [level, text] : second.log) said = said || text == line;
        if (!said) std::abort();
    }
    for (size_t i = 0; i < firstFile.size(); ++i) {
        const auto& [k, v] = firstFile[i];
        if (secondFile[i].first != k) std::abort();
        // A text that opens with "{" and has a backslash before every quote is taken for a value
        // in the form SetJSON makes whatever its origin, so each save drops one backslash layer.
        if (k == "session_num" || AsFileGivesBack(v) != v) continue;
        if (secondFile[i].second != v) std::abort();
    }
    return 0;
}
