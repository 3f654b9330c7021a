/*
 * Gives the save-store tests a fixture whose simulated launches share nothing but the disk. SetUp
 * takes the data folder once, and Install then connects the log listener, the storage path, the
 * recording SDK, the recording transport and the event server. Relaunch resets the process state
 * and runs Install again, so the query helpers see just the current run, while the file helpers
 * keep working on whatever `folder` names. A test that changes `folder` must do so before
 * Relaunch, because Install is what passes it to the storage layer.
 */
#include "foundation/save_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/net/recording_transport.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/settings.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/persistent_data.h"
#include "foundation/saved_data.h"

namespace savetest {
namespace fs = std::filesystem;

void StoreTicker::Update() { Kelvanto::SavedData::Update(); }

void SaveTest::SetUp() {
    EngineTest::SetUp();
    folder = dataDir();
    Install();
}

void SaveTest::Install() {
    log.clear();
    engine::Log::SetEchoToStderr(false);
    // Relaunch adds this listener again after ResetAll; exact counts from CountLines rely on the
    // reset having dropped the earlier one.
    engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
        log.push_back(std::string("[") + engine::LogLevelName(level) + "] " + text);
    });
    engine::PersistentData::SetPath(folder);
    sdk = std::make_shared<Kelvanto::RecordingAppAnalyticsSdk>();
    Kelvanto::AppAnalyticsSdk::Set(sdk);
    reports = std::make_shared<engine::RecordingTransport>();
    engine::WebRequests::SetTransport(reports);
    engine::Settings::Set("event_log_server", kEventServer);
}

void SaveTest::Relaunch() {
    // Must run first: the clock, the random seed and Install's setup are put in place on top of
    // the cleared state.
    engine::ProcessState::ResetAll();
    // The fixture's clock keeps its time; a new process reads the same device clock.
    engine::WallClock::SetSource(
        std::shared_ptr<engine::IWallClockSource>(&clock(), [](engine::IWallClockSource*) {}));
    engine::Random::InitState(777);
    Install();
}

std::string SaveTest::Read(const std::string& name) const {
    // A file that cannot be opened reads as "", the same as an empty one; use Has to tell them
    // apart.
    std::ifstream in(PathOf(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void SaveTest::Write(const std::string& name, const std::string& text) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out << text;
}

bool SaveTest::Has(const std::string& name) const { return fs::exists(PathOf(name)); }

std::vector<std::string> SaveTest::Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so tests can compare whole lists only after sorting.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SaveTest::AnalyticsEvents() const {
    std::vector<std::string> out;
    for (const auto& e : sdk->Events()) {
        std::string text = e.name + ":";
        for (size_t i = 0; i < e.parameters.size(); ++i)
            text += (i ? "," : "") + e.parameters[i].name + "=" + e.parameters[i].value;
        out.push_back(text);
    }
    return out;
}

std::vector<std::string> SaveTest::Reports() const { return reports->Urls(); }

std::vector<std::string> SaveTest::ReportMessages() const {
    std::vector<std::string> out;
    for (const auto& url : Reports()) {
        // The value runs to the end of the address, so event_data has to be the last parameter; 12
        // is the length of "&event_data=". A report without it gives "", which keeps the indexes
        // in step with Reports().
        auto at = url.find("&event_data=");
        out.push_back(at == std::string::npos ? "" : engine::Url::Unescape(url.substr(at + 12)));
    }
    return out;
}

int SaveTest::CountLines(const std::string& fragment) const {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

std::string SaveFileText(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out = "{\n\t\"pairs\":[";
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i) out += ",";
        // Texts go in unescaped, which lets a test place a broken escape or raw byte in the file.
        out += "\n\t\t{\n\t\t\t\"k\":\"" + pairs[i].first + "\",\n\t\t\t\"v\":\"" + pairs[i].second +
               "\"\n\t\t}";
    }
    return out + "\n\t]\n}";
}

}  // namespace savetest
