#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "foundation/app_analytics_sdk.h"
#include "support/engine_test.h"

namespace engine {
class RecordingTransport;
}

namespace savetest {

// Advances the store once per frame, as the service root does.
class StoreTicker : public engine::Component {
public:
    void Update() override;
};

// A save-store test: the engine fixture plus a recording app-analytics SDK, a configured event
// server (reports go to the recording transport), and helpers for the files of the data folder.
// Relaunch() throws away everything in memory, as a new process would, and keeps the disk.
class SaveTest : public testsupport::EngineTest {
protected:
    static constexpr const char* kEventServer = "http://events.test";

    void SetUp() override;
    void Relaunch();

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& text) const;
    bool Has(const std::string& name) const;
    // The file names in the data folder, sorted.
    std::vector<std::string> Files() const;

    // Events the app-analytics SDK got, as "name:param=value,...".
    std::vector<std::string> AnalyticsEvents() const;
    // Save error reports sent so far (their addresses).
    std::vector<std::string> Reports() const;
    // The event_data of each report, decoded.
    std::vector<std::string> ReportMessages() const;
    // Log lines since SetUp or the last Relaunch, as "[level] text".
    const std::vector<std::string>& lines() const { return log; }
    int CountLines(const std::string& fragment) const;

    std::string folder;
    std::shared_ptr<Kelvanto::RecordingAppAnalyticsSdk> sdk;
    std::shared_ptr<engine::RecordingTransport> reports;

private:
    void Install();
    std::vector<std::string> log;
};

// A save file text with these pairs, in the store's format (unpadded; plain texts only).
std::string SaveFileText(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace savetest
