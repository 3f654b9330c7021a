/*
 * Runs the in-game debug console: a set of pages of which one is shown at a time, with ad units,
 * counters, versions and captured logs. The ads and stats pages read the static state of AppConfig
 * and AdServices in their Update and wait until both are ready. Console switches the pages, writes
 * the version lines once, and feeds log messages to the logs page. SaveLogs gathers the rows of
 * the text pages into one file, so what it exports is what those pages hold at that moment.
 */
#include "diagnostics/console.h"

#include <fmt/format.h>

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "diagnostics/content_integration_test.h"
#include "diagnostics/content_sdk_debugging.h"
#include "diagnostics/content_text.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/persistent_data.h"
#include "engine/text/culture.h"
#include "engine/text/date_format.h"
#include "engine/text/number_format.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/app_config.h"
#include "foundation/durable_file.h"
#include "foundation/system_utils.h"

namespace Kelvanto::Utils::Debug::Console {
using ::Kelvanto::AdData;
using ::Kelvanto::AdLocation;
using ::Kelvanto::AdServices;
using ::Kelvanto::AppConfig;
using ::Kelvanto::DurableFile;
using ::Kelvanto::SystemUtils;

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// A label that is not set or no longer exists is skipped, so callers need not check their handles.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

std::string LocalStamp() {
    return engine::FormatDate(engine::WallClock::Now(), "yyyy-MM-dd HH:mm:ss.fff",
                              engine::Culture::Invariant());
}
}  // namespace

// ---- AdServiceData ----

void AdServiceData::Init(const std::shared_ptr<AdData>& ad) {
    // Held weakly: the row does not keep the unit alive, and Update and ShowAd do nothing once it
    // is gone.
    ad_data = ad;
    // The template's children are found by these exact names. If one is missing its handles stay
    // empty and Update skips that part of the row.
    engine::Transform* button = transform()->Find("Button");
    engine::Transform* title = transform()->Find("Title");
    if (button) {
        button_obj = button->gameObject();
        button_image = button->gameObject()->GetComponent<engine::Image>();
        button_text = button->gameObject()->GetComponentInChildren<engine::Text>(true);
    }
    if (title) title_obj = title->gameObject();
    // Fills the row right away, so the template's own texts are not seen until the next frame.
    Update();
}

// A negative max_attempts means no limit. With a limit of 3, attempt 1, an empty unit and a
// preload_timeout of 2.5, the title reads "max load attempts: 3, loads left: 2, next load: 2.5s".
// At attempt 3 it reads "loads left: 0, next load: next session".
std::string AdServiceData::TitleText(const AdData& ad) {
    std::string network = "?";
    if (auto service = ad.ad_service.lock(); service && service->title) network = *service->title;
    const bool unlimited = ad.max_attempts < 0;
    const std::string limit = unlimited ? "unlimited" : std::to_string(ad.max_attempts);
    // A negative attempt is not subtracted: with a limit of 3 and attempt -1 the result would be
    // 4, more than the limit, so the full 3 is shown.
    const std::string left = unlimited        ? "unlimited"
                             : ad.attempt < 0 ? std::to_string(ad.max_attempts)
                                              : std::to_string(ad.max_attempts - ad.attempt);
    std::string next = "0.00s";
    // Only an empty unit waits for a load; in the other states the time stays at "0.00s".
    if (ad.state == AdData::STATE_EMPTY) {
        const bool attemptsLeft = unlimited || ad.attempt < ad.max_attempts;
        next = attemptsLeft
                   ? engine::FormatNumber(ad.preload_timeout, "0.##", engine::Culture::Invariant()) + "s"
                   : "next session";
    }
    return network + ", type: " + ad.type + ", max load attempts: " + limit + ", loads left: " + left +
           ", next load: " + next + ".";
}

void AdServiceData::Update() {
    auto ad = ad_data.lock();
    if (!ad) return;
    if (engine::GameObject* title = title_obj.Get())
        if (auto* t = title->GetComponentInChildren<engine::Text>(true)) t->text = TitleText(*ad);
    // Any state other than loading or loaded is shown as empty.
    const char* label = "Empty";
    engine::Color color = engine::Color::White();
    if (ad->state == AdData::STATE_LOADING) {
        label = "Loading";
        color = engine::Color::Yellow();
    } else if (ad->state == AdData::STATE_LOADED) {
        label = "Loaded";
        color = engine::Color::Green();
    }
    SetText(button_text, label);
    if (engine::Image* img = button_image.Get()) img->color = color;
}

std::shared_ptr<AdLocation> AdServiceData::GenerateDebugAdLocation() {
    auto location = std::make_shared<AdLocation>();
    location->keyword = AdLocation::KEYWORD_DEBUG_CONSOLE;
    return location;
}

// Shows this very unit by calling its service directly. The active service and the location are
// set only after the service has accepted the show, so a refused one leaves both as they were.
void AdServiceData::ShowAd() {
    auto ad = ad_data.lock();
    if (!ad || ad->state != AdData::STATE_LOADED) return;
    auto service = ad->ad_service.lock();
    if (!service) return;
    if (!service->ShowAd(ad)) return;
    AdServices::active_service = service;
    auto location = ad->ad_location.lock();
    // A unit without a living location gets one with the debug console's keyword, so
    // location_showing is not null. TestAdsWrapper waits for this value before it opens its
    // screen.
    service->location_showing = location ? location : GenerateDebugAdLocation();
}

// ---- ContentAds ----

void ContentAds::Start() {
    if (!statusTemplate) return;
    engine::Transform* parent = scroll_panel.Get();
    // Without a scroll panel the row goes under the page itself; the unit rows below follow the
    // same rule.
    loading_app_config = engine::Instantiate(statusTemplate, parent ? parent : transform());
}

void ContentAds::SetStatus(const std::string& text) {
    if (engine::GameObject* row = loading_app_config.Get())
        if (auto* t = row->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

void ContentAds::Update() {
    // Runs each frame until the list is built. The failed and disabled cases return without
    // clearing the flag, so a later change of state is still picked up.
    if (!waiting_for_app_config) return;
    switch (AppConfig::state) {
        case AppConfig::STATE_LOADING:
            SetStatus("Loading AppConfig...");
            return;
        case AppConfig::STATE_FAILED:
            SetStatus("Failed to load AppConfig.");
            return;
        case AppConfig::STATE_DISABLED:
            SetStatus("AppConfig is disabled.");
            return;
        // Other states go on to the checks of the ad services, which must be enabled before the
        // list is built.
        default:
            break;
    }
    if (AdServices::state == AdServices::STATE_DISABLED) {
        SetStatus("Ad services are disabled.");
        return;
    }
    if (AdServices::state != AdServices::STATE_ENABLED) {
        SetStatus("Loading ad services");
        return;
    }
    if (engine::GameObject* row = loading_app_config.Get()) engine::Object::Destroy(row);
    loading_app_config.Reset();
    // Cleared before the template check, so the list is built at most once, and a missing template
    // is not tried again each frame. Units that join unique_ads later get no row.
    waiting_for_app_config = false;
    if (!unitTemplate) return;
    engine::Transform* parent = scroll_panel.Get();
    for (const auto& ad : AdServices::unique_ads) {
        if (!ad) continue;
        engine::GameObject* go = engine::Instantiate(unitTemplate, parent ? parent : transform());
        if (!go) continue;
        // The template may carry the component already; it is added only if absent, so a row does
        // not get two.
        auto* row = go->GetComponent<AdServiceData>();
        if (!row) row = go->AddComponent<AdServiceData>();
        row->Init(ad);
        ad_service_data.push_back(row);
    }
}

// ---- ContentStats ----

namespace {
constexpr const char* kNotInitialized = "AdServices Not Initialized";
}

// Zero and negative times mean the wait is over; anything above is printed with up to two
// decimals.
std::string ContentStats::Countdown(double seconds) {
    if (seconds <= 0) return "Ready To Show";
    return engine::FormatNumber(seconds, ".##", engine::Culture::Invariant());
}

// Placeholders that stay until Update first finds both the config loaded and the services enabled.
void ContentStats::Start() {
    SetText(text_forced_ads_timeout, std::string("Forced Ads Timeout: ") + kNotInitialized);
    SetText(text_forced_ads_branch_end_timeout,
            std::string("Forced Ads Branch End Timeout: ") + kNotInitialized);
    SetText(text_interstitial_show_counter, std::string("Interstitials Shown: ") + kNotInitialized);
    SetText(text_interstitial_video_show_counter,
            std::string("Interstitial Videos Shown: ") + kNotInitialized);
    SetText(text_rewarded_show_counter, std::string("Rewarded Videos Shown: ") + kNotInitialized);
    SetText(text_total_ads_shown_counter, std::string("Total Ads Shown: ") + kNotInitialized);
}

void ContentStats::Update() {
    // If either state is lost again, the labels keep their last values and do not go back to the
    // placeholders.
    if (AppConfig::state != AppConfig::STATE_LOADED || AdServices::state != AdServices::STATE_ENABLED) return;
    SetText(text_forced_ads_timeout, "Forced Ads Timeout: " + Countdown(AdServices::forced_ads_timeout));
    SetText(text_forced_ads_branch_end_timeout,
            "Forced Ads Branch End Timeout: " + Countdown(AdServices::forced_location_branch_end_timeout));
    SetText(text_interstitial_show_counter,
            "Interstitials Shown: " + std::to_string(AdServices::interstitials_shown));
    SetText(text_interstitial_video_show_counter,
            "Interstitial Videos Shown: " + std::to_string(AdServices::interstitial_videos_shown));
    SetText(text_rewarded_show_counter,
            "Rewarded Videos Shown: " + std::to_string(AdServices::rewarded_videos_shown));
    SetText(text_total_ads_shown_counter, "Total Ads Shown: " + std::to_string(AdServices::total_shown));
}

// ---- Console ----

engine::GameObject* Console::Page(ConsoleMenu menu) const {
    engine::Component* c = nullptr;
    switch (menu) {
        case ConsoleMenu::ContentAds:
            c = content_ads.Get();
            break;
        case ConsoleMenu::ContentVersions:
            c = content_versions.Get();
            break;
        case ConsoleMenu::ContentLogs:
            c = content_logs.Get();
            break;
        case ConsoleMenu::ContentStats:
            c = content_stats.Get();
            break;
        case ConsoleMenu::ContentSDKDebugging:
            c = content_sdk_debugging.Get();
            break;
        case ConsoleMenu::ContentSDKDebuggingLogs:
            c = content_sdk_debugging_logs.Get();
            break;
        case ConsoleMenu::IntegrationTests:
            c = content_integration_tests.Get();
            break;
        case ConsoleMenu::None:
            break;
    }
    // Null for None and for a page that is not set in the scene; callers have to check it.
    return c ? c->gameObject() : nullptr;
}

// Hides the other pages before showing the chosen one. The target is passed over in the loop, so a
// page that is already open is not switched off and on again. With None the pages are hidden and
// nothing is shown. A new page needs both a case in Page and a wider loop range.
void Console::SwitchMenu(ConsoleMenu menu) {
    current = menu;
    for (int m = 1; m <= 7; ++m) {
        if (m == static_cast<int>(menu)) continue;
        if (engine::GameObject* page = Page(static_cast<ConsoleMenu>(m))) page->SetActive(false);
    }
    if (engine::GameObject* page = Page(menu)) page->SetActive(true);
}

void Console::ShowLogsContent() {
    engine::GameObject* logs = Page(ConsoleMenu::ContentLogs);
    // The first press opens the page; a press while it is already open toggles between recording
    // and pausing. The test has to come before SwitchMenu, which sets current and would make the
    // first press count as a toggle.
    if (logs && logs->activeSelf() && current == ConsoleMenu::ContentLogs) {
        logsActive = !logsActive;
        SetText(txtLogNavigationBtn, std::string("Logs\n(") + (logsActive ? "active" : "paused") + ")");
    }
    SwitchMenu(ConsoleMenu::ContentLogs);
}

void Console::Start() {
    // No page, unless one was chosen before the first frame.
    SwitchMenu(current);
    // Flips whatever enabled state the scene gave each image and text, so the scene's settings
    // decide which ones are seen from here on.
    for (auto& img : imgNavigationButtons)
        if (engine::Image* i = img.Get()) i->SetEnabled(!i->enabled());
    for (auto& txt : txtNavigationButtons)
        if (engine::Text* t = txt.Get()) t->SetEnabled(!t->enabled());
}

void Console::Update() {
    if (versionsLogged || !AdServices::ad_services_initialized) return;
    // Set before the page is looked up, so the lines are written at most once and are not tried
    // again if there is no versions page.
    versionsLogged = true;
    if (ContentText* page = content_versions.Get()) {
        for (const std::string& line : AdServices::GetVersions()) page->AddLog(line, 0);
        page->AddLog(PACKAGE_LINE, 0);
    }
}

void Console::CaptureLog(engine::LogLevel level, const std::string& message) {
    // While paused, messages are dropped and not kept for later. The capturing_ flag stops a loop:
    // if adding a row itself logs something that is routed here, that inner message is ignored.
    if (!logsActive || capturing_) return;
    ContentText* page = content_logs.Get();
    if (!page) return;
    capturing_ = true;
    // Colour index by log type: error 0, assert 1, warning 2, log 3, exception 4.
    const int color = level == engine::LogLevel::Error ? 0 : level == engine::LogLevel::Warning ? 2 : 3;
    page->AddLog(message + "\n" + engine::SceneManager::GetActiveScene().name + "\n" + LocalStamp() + "\n",
                 color);
    capturing_ = false;
}

// Keeps only ASCII letters, digits, ".", "_" and "-", so a slash in the id can't lead to another
// folder. The id "com.a b/c" at 9:05 gives "_com.abc_09:05_logs.txt". The name holds no date or
// seconds, so a second export in the same minute replaces the first.
std::string Console::ExportFileName(const std::string& bundleId, int hour, int minute) {
    std::string safe;
    for (char c : bundleId) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-';
        if (keep) safe += c;
    }
    return fmt::format("_{}_{:02}:{:02}_logs.txt", safe, hour, minute);
}

bool Console::SaveLogs() {
    // The settings are added only once the config is loaded. These lines go through CaptureLog, so
    // they reach the file as rows of the logs page and are left out while the logs are paused.
    if (AppConfig::state == AppConfig::STATE_LOADED) {
        CaptureLog(engine::LogLevel::Info, std::string("AppConfig.settings.ads_enabled: ") +
                                               TrueFalse(AppConfig::settings.ads_enabled));
        CaptureLog(engine::LogLevel::Info, std::string("AppConfig.settings.rewarded_ads_enabled: ") +
                                               TrueFalse(AppConfig::settings.rewarded_ads_enabled));
        CaptureLog(engine::LogLevel::Info, std::string("AppConfig.settings.interstitial_ads_enabled: ") +
                                               TrueFalse(AppConfig::settings.interstitial_ads_enabled));
    }
    CaptureLog(engine::LogLevel::Info, "AdServices.state: " + std::to_string(AdServices::state));

    std::string text;
    // Fixes the order in the file: versions, logs, SDK debugging logs. A missing page is skipped.
    for (ContentText* page : {content_versions.Get(), content_logs.Get(), content_sdk_debugging_logs.Get()}) {
        if (!page) continue;
        for (LogEntry* row : page->Rows()) text += row->full_text + "\n";
    }
    // Read once, so the hour and minute in the name come from the same moment: two reads around
    // 9:59 could give 09:00.
    const engine::DateTime now = engine::WallClock::Now();
    const std::string folder = engine::PersistentData::Path();
    const std::string path =
        folder + "/" + ExportFileName(SystemUtils::GetBundleID(), now.Hour(), now.Minute());
    // A scratch file renamed over the export: a failed write leaves the previous export whole.
    const std::string scratch = path + ".tmp";
    std::string error;
    engine::PersistentData::EnsureExists();
    // The rename is tried only if the write succeeded. On failure of either step the scratch file
    // is removed, with its own error text, so the log still shows the first cause.
    if (!DurableFile::WriteAndSync(scratch, text, error) || !DurableFile::Rename(scratch, path, error)) {
        std::string ignored;
        DurableFile::Remove(scratch, ignored);
        engine::Log::Error("Logs could not be saved in: " + path + " (" + error + ")");
        return false;
    }
    // Logged after the text was gathered, so this line is not part of the export it reports.
    engine::Log::Info("Logs were saved in: " + path);
    return true;
}

}  // namespace Kelvanto::Utils::Debug::Console
