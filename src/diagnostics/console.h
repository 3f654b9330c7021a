#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Kelvanto {
class AdData;
class AdLocation;
}  // namespace Kelvanto

namespace Kelvanto::Utils::Debug::Console {

class ContentText;
class ContentSDKDebugging;
class ContentIntegrationTest;
class LogEntry;

// Page numbers of the console.
enum class ConsoleMenu {
    None = 0,
    ContentAds = 1,
    ContentVersions = 2,
    ContentLogs = 3,
    ContentStats = 4,
    ContentSDKDebugging = 5,
    ContentSDKDebuggingLogs = 6,
    IntegrationTests = 7,
};

// One ad unit's row on the ads page: its state, attempts and next load, and a button that shows it.
// Update refreshes the texts every frame.
class AdServiceData : public engine::Component {
public:
    std::weak_ptr<AdData> ad_data;
    engine::Handle<engine::GameObject> button_obj;  // child "Button"
    engine::Handle<engine::GameObject> title_obj;   // child "Title"
    engine::Handle<engine::Image> button_image;
    engine::Handle<engine::Text> button_text;

    void Init(const std::shared_ptr<AdData>& ad);
    // Shows the unit when it is loaded; a shown ad makes its adapter the mediation's active service.
    void ShowAd();
    // The title line for the unit as it stands.
    static std::string TitleText(const AdData& ad);
    // A placement record for ads shown from the console: keyword "debug_console", zero ids.
    static std::shared_ptr<AdLocation> GenerateDebugAdLocation();

    void Update() override;
};

// The ads page: a status row while the configuration and the mediation start, then one row per ad unit.
class ContentAds : public engine::Component {
public:
    engine::Prefab unitTemplate;                         // scene-set: a row with AdServiceData
    engine::Prefab statusTemplate;                       // scene-set: a row with a Text
    engine::Handle<engine::RectTransform> scroll_panel;  // row parent
    std::vector<engine::Handle<AdServiceData>> ad_service_data;
    engine::Handle<engine::GameObject> loading_app_config;
    bool waiting_for_app_config = true;

    void Start() override;
    void Update() override;

private:
    void SetStatus(const std::string& text);
};

// The statistics page: the mediation's countdowns and counters.
class ContentStats : public engine::Component {
public:
    engine::Handle<engine::Text> text_forced_ads_timeout;
    engine::Handle<engine::Text> text_forced_ads_branch_end_timeout;
    engine::Handle<engine::Text> text_interstitial_show_counter;
    engine::Handle<engine::Text> text_interstitial_video_show_counter;
    engine::Handle<engine::Text> text_rewarded_show_counter;
    engine::Handle<engine::Text> text_total_ads_shown_counter;

    void Start() override;
    void Update() override;
    // A countdown as the page shows it: ".##" digits, or "Ready To Show" at 0 or below.
    static std::string Countdown(double seconds);
};

// The page switcher: one page at a time, the engine log capture, the version lines and the export.
//
// Start: no page, and every navigation image and label flips its enabled state. Update: the
// mediation's version lines once it is initialised.
class Console : public engine::Component {
public:
    static constexpr const char* PACKAGE_LINE = "Kelvanto package: 2021-02-25";

    engine::Handle<engine::Component> content_ads;
    engine::Handle<ContentText> content_versions;
    engine::Handle<ContentText> content_logs;
    engine::Handle<ContentText> content_sdk_debugging_logs;
    engine::Handle<engine::Component> content_stats;
    engine::Handle<ContentSDKDebugging> content_sdk_debugging;
    engine::Handle<ContentIntegrationTest> content_integration_tests;
    std::vector<engine::Handle<engine::Image>> imgNavigationButtons;
    std::vector<engine::Handle<engine::Text>> txtNavigationButtons;
    engine::Handle<engine::Text> txtLogNavigationBtn;
    bool versionsLogged = false;
    bool logsActive = true;
    ConsoleMenu current = ConsoleMenu::None;

    void SwitchMenu(ConsoleMenu menu);
    void ShowAdsContent() { SwitchMenu(ConsoleMenu::ContentAds); }
    void ShowVersionsContent() { SwitchMenu(ConsoleMenu::ContentVersions); }
    // A second press on the shown logs page pauses or resumes the capture.
    void ShowLogsContent();
    void ShowStatsContent() { SwitchMenu(ConsoleMenu::ContentStats); }
    void ShowSDKDebuggingContent() { SwitchMenu(ConsoleMenu::ContentSDKDebugging); }
    void ShowSDKDebuggingLogsContent() { SwitchMenu(ConsoleMenu::ContentSDKDebuggingLogs); }
    void ShowGeneratorTests() { SwitchMenu(ConsoleMenu::IntegrationTests); }
    // Writes every row of the text pages to "_<bundle id>_<HH:mm>_logs.txt" in the data folder.
    // Returns whether the file was written.
    bool SaveLogs();
    // The export's file name for the bundle id and local time (only [A-Za-z0-9._-] of the id kept).
    static std::string ExportFileName(const std::string& bundleId, int hour, int minute);

    // One engine log line, as the debug console hands it over.
    void CaptureLog(engine::LogLevel level, const std::string& message);

    void Start() override;
    void Update() override;

private:
    engine::GameObject* Page(ConsoleMenu menu) const;
    bool capturing_ = false;  // a line logged while a row is built is not captured again
};

}  // namespace Kelvanto::Utils::Debug::Console
