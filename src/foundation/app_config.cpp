/*
 * Runs the configuration load as a small state machine driven by frames. Init builds the request
 * addresses and starts the first request; Update polls it, and each failed request goes through
 * FailedToLoad, which starts the next address or tries the local copies. Text from a server, the
 * cache or the built-in asset enters the shared records through InitData alone, which sets the
 * loaded state last. The statics carry no lock, so the order of steps within one thread is what
 * keeps them consistent.
 */
#include "foundation/app_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "foundation/app_config_document.h"
#include "foundation/durable_file.h"
#include "foundation/google_analytics.h"
#include "foundation/jotterel_wrapper.h"
#include "foundation/singular_wrapper.h"
#include "foundation/stand_in_calls.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

AppConfigInfo AppConfig::info;
std::vector<AppConfigLocation> AppConfig::ads;
AppConfigSettings AppConfig::settings;
std::vector<AppConfigAdNetwork> AppConfig::ad_networks;
std::string AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
std::string AppConfig::production_app_id = "1559";
std::string AppConfig::bundle_id_postfix = AppConfig::BUNDLE_ID_POSTFIX_FREE;
int AppConfig::account = AppConfig::ACCOUNT_KELVANTO;
int AppConfig::state = AppConfig::STATE_LOADING;
std::vector<std::string> AppConfig::config_urls;
int AppConfig::url_index = 0;
std::shared_ptr<engine::WebRequest> AppConfig::config_loader;
double AppConfig::load_time = 0;
double AppConfig::retry_timeout = 0;
int AppConfig::app_config_fail_counter = 0;
bool AppConfig::initializing_app_config_data = false;
bool AppConfig::using_embeded_config = false;
UDPData AppConfig::udp_store_data;

namespace {

// Repeats the initial values of the definitions above. A new static needs its value in both
// places, or a reset leaves the old run's value behind.
void ResetStatics() {
    AppConfig::info = {};
    AppConfig::ads.clear();
    AppConfig::settings = {};
    AppConfig::ad_networks.clear();
    AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
    AppConfig::production_app_id = "1559";
    AppConfig::bundle_id_postfix = AppConfig::BUNDLE_ID_POSTFIX_FREE;
    AppConfig::account = AppConfig::ACCOUNT_KELVANTO;
    AppConfig::state = AppConfig::STATE_LOADING;
    AppConfig::config_urls.clear();
    AppConfig::url_index = 0;
    AppConfig::config_loader.reset();  // dropping it cancels a request still running
    AppConfig::load_time = 0;
    AppConfig::retry_timeout = 0;
    AppConfig::app_config_fail_counter = 0;
    AppConfig::initializing_app_config_data = false;
    AppConfig::using_embeded_config = false;
    AppConfig::udp_store_data = {};
}
// The comma expression registers the reset during static initialisation and then yields true; the
// variable exists only to trigger that call.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Replaces path with bytes in one step: a private temp file in the same folder (created 0600),
// flushed, then renamed over path. An earlier file stays as it was if any step fails.
bool WritePrivateAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());  // a leftover of an interrupted write, perhaps with other permissions
    // O_NOFOLLOW makes the open fail if a symbolic link sits at the temp name, and O_CLOEXEC keeps
    // the descriptor out of programs started by exec.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "open " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;  // in case the umask or an old file made it wider
    size_t written = 0;
    // A write may take only part of the data: if 4096 of 10000 bytes go out, the next pass starts
    // at byte 4096. An interrupted call is repeated, and a result of 0 counts as failure so the
    // loop cannot spin forever.
    while (ok && written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename; otherwise a power loss could leave the final name pointing at a
    // file whose content never reached the disk.
    if (ok) ok = ::fsync(fd) == 0;
    // The message is built before close, which may overwrite errno.
    if (!ok) error = "write " + temp + ": " + std::strerror(errno);
    // The descriptor is closed on the failure path too, but a close error is reported only when
    // nothing failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "close " + temp + ": " + std::strerror(errno);
    }
    if (ok && !DurableFile::Rename(temp, path, error)) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is already in place, so a failed folder flush does not make the write fail. The
    // folder is fixed, which fits both cache files because they lie directly in it.
    std::string syncError;
    DurableFile::SyncFolder(engine::PersistentData::Path(), syncError);  // best effort
    return true;
}

bool IsLabelChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string AppConfig::CONFIG_URL_1() { return engine::Settings::Get(CONFIG_URL_1_SETTING); }
std::string AppConfig::CONFIG_URL_2() { return engine::Settings::Get(CONFIG_URL_2_SETTING); }

std::string AppConfig::CachePathJson() {
    return engine::PersistentData::Path() + "/" + CONFIG_FILE_NAME_JSON;
}
std::string AppConfig::CachePathXml() { return engine::PersistentData::Path() + "/" + CONFIG_FILE_NAME_XML; }

// The base is joined to the bundle id with no separator, so it must bring its own trailing slash.
// With platform "android" and language "en", the part after the bundle id is
// ".android.json?lang=en&production_app_id=1559"; an app id of "0" leaves the last parameter out.
std::string AppConfig::BuildConfigUrl(const std::string& base, const std::string& bundle_id) {
    if (base.empty()) return {};
    using engine::Url;
    std::string url = base + Url::EscapeDataString(bundle_id) + "." + Url::EscapeDataString(platform_name) +
                      ".json" + "?lang=" + Url::EscapeDataString(SystemUtils::GetSystemLanguageISOCode());
    if (production_app_id != "0") url += "&production_app_id=" + Url::EscapeDataString(production_app_id);
    return url;
}

std::string AppConfig::BuildConfigXml(const std::string& production_app_id_value) {
    return AppConfigDocument::BuildXml(production_app_id_value);
}

// The first label of the host: [a-z0-9]+ right after a "//" and followed by "." or "/".
std::string AppConfig::HostLabel(const std::string& url) {
    // The search moves on by one character, so overlapping slashes are tried too: in "///abc/" the
    // first pair is followed by a slash and fails, the second yields "abc". A label that ends at a
    // capital letter, a hyphen, a colon or the end of the text does not match.
    for (size_t at = url.find("//"); at != std::string::npos; at = url.find("//", at + 1)) {
        size_t begin = at + 2, end = begin;
        while (end < url.size() && IsLabelChar(url[end])) ++end;
        if (end > begin && end < url.size() && (url[end] == '.' || url[end] == '/'))
            return url.substr(begin, end - begin);
    }
    return "undefined";
}

void AppConfig::Init() {
    StandInCalls::Record("AppConfig::Init");
    platform_name = engine::Device::Platform() == engine::RuntimePlatform::IPhonePlayer
                        ? PLATFORM_NAME_IOS
                        : PLATFORM_NAME_ANDROID;
    const std::string bundle = SystemUtils::GetBundleID();
    // Only the start of the bundle id is compared, so longer ids under a prefix match as well. An
    // id that matches none gets the Kelvanto account.
    if (StartsWith(bundle, BUNDLE_ID_KELVANTO))
        account = ACCOUNT_KELVANTO;
    else if (StartsWith(bundle, BUNDLE_ID_MORROWIX))
        account = ACCOUNT_MORROWIX;
    else if (StartsWith(bundle, BUNDLE_ID_QUENDLE))
        account = ACCOUNT_QUENDLE;
    else
        account = ACCOUNT_KELVANTO;
    // The postfix keeps its dot: an id ending in ".game.full" gives ".full". Without a dot in the
    // id the earlier value stays.
    if (auto dot = bundle.rfind('.'); dot != std::string::npos) {
        bundle_id_postfix = bundle.substr(dot);
        engine::Log::Info("Bundle ID postfix: " + bundle_id_postfix);
    }
    // The addresses are built once, from the platform name and app id as they are now, so the
    // platform must be set first. Later changes to either do not alter them. An unset server still
    // takes its place as an empty string, which keeps the index meaning the same.
    config_urls = {BuildConfigUrl(CONFIG_URL_1(), bundle), BuildConfigUrl(CONFIG_URL_2(), bundle)};
    url_index = 0;
    LoadConfig();
}

// Starts the request for the current index and resets its clock. The index must be within the
// address list, since at() throws otherwise; FailedToLoad checks this before calling.
void AppConfig::LoadConfig() {
    if (url_index == 0) app_config_fail_counter = 0;  // a new cycle
    state = STATE_LOADING;
    load_time = 0;
    const std::string& url = config_urls.at(static_cast<size_t>(url_index));
    if (url.empty()) {
        // No server configured at this place: nothing is sent, and the next Update moves on.
        engine::Log::Info("Loading config: no server address set");
        config_loader.reset();
        return;
    }
    engine::Log::Info("Loading config: " + url);
    config_loader = engine::WebRequest::Get(url);
}

void AppConfig::Update() {
    StandInCalls::Record("AppConfig::Update");
    switch (state) {
        case STATE_FAILED:
            // The wait is measured in frame time: at 60 frames a second, 30 seconds take about
            // 1800 calls.
            retry_timeout -= engine::Time::unscaledDeltaTime();
            if (retry_timeout <= 0) {
                url_index = 0;
                LoadConfig();
            }
            return;
        case STATE_LOADING:
            break;
        default:
            return;
    }
    if (config_urls.empty()) return;  // Init has not run
    load_time += engine::Time::unscaledDeltaTime();

    if (!config_loader) {  // no server address at this place (logged by LoadConfig)
        FailedToLoad();
        return;
    }
    // Tested before the timeout, so an answer that is ready on the very frame the limit is passed
    // is still used.
    if (config_loader->isDone()) {
        // Moved out first, because FailedToLoad may put the next request into config_loader. The
        // local pointer keeps this answer alive until the handling is finished.
        std::shared_ptr<engine::WebRequest> done = std::move(config_loader);
        const std::string source = HostLabel(done->url());
        const int status = done->responseCode();
        if (!done->error().empty() || status < 200 || status > 299) {
            // The status and the transport's reason only: an error body is not logged either.
            engine::Log::Warning("AppConfig: request failed (status " + std::to_string(status) +
                                 (done->error().empty() ? "" : ", " + done->error()) + ")");
            FailedToLoad();
            return;
        }
        AppConfigData data;
        std::string error;
        // Checked before the cache is written, so text that does not parse never reaches
        // WriteConfigToFile.
        if (!AppConfigDocument::Parse(done->text(), data, error)) {
            engine::Log::Error("AppConfig: Failed to initialize AppConfig with error: " + error);
            FailedToLoad();
            return;
        }
        WriteConfigToFile(done->text());
        std::string ignored;
        if (InitData(done->text(), &ignored))
            LogConfigInitData(source);
        else
            FailedToLoad();
        return;
    }
    if (load_time >= CONFIG_LOAD_TIMEOUT) {
        engine::Log::Warning("AppConfig: no answer within " +
                             std::to_string(static_cast<int>(CONFIG_LOAD_TIMEOUT)) + " seconds");
        // Cancelled, so that a late answer can never arrive into a later request's state.
        config_loader->Abort();
        config_loader.reset();
        FailedToLoad();
    }
}

void AppConfig::WriteConfigToFile(const std::string& text) {
    // The first character must be the opening brace. A document that starts with a space or a byte
    // order mark is left uncached.
    if (text.empty() || text[0] != '{') return;
    std::string xml;
    AppConfigData data;
    std::string error;
    if (AppConfigDocument::Parse(text, data, error))
        xml = BuildConfigXml(data.info->production_app_id);
    else
        engine::Log::Error("AppConfig: Failed to generate AppConfig with error: " + error);
    if (!engine::PersistentData::EnsureExists()) return;
    std::string writeError;
    // The XML is written only after the JSON is in place, so a failed JSON write leaves the
    // earlier pair untouched.
    if (!WritePrivateAtomically(CachePathJson(), text, writeError))
        engine::Log::Error("AppConfig: could not write the configuration cache: " + writeError);
    else if (!WritePrivateAtomically(CachePathXml(), xml, writeError))
        engine::Log::Error("AppConfig: could not write the configuration cache: " + writeError);
}

// Parses into a local first and moves the parts into the statics only on success, so unusable text
// leaves the current records as they were.
bool AppConfig::InitData(const std::string& text, std::string* error_out) {
    // Refuses a nested call while the records are being filled and the wrappers started.
    if (initializing_app_config_data) return false;
    initializing_app_config_data = true;
    AppConfigData data;
    std::string error;
    if (!AppConfigDocument::Parse(text, data, error)) {
        initializing_app_config_data = false;
        if (error_out) *error_out = error;
        return false;
    }
    // Dereferencing info and settings relies on a successful Parse having filled both.
    info = std::move(*data.info);
    ads = std::move(data.ads);
    settings = std::move(*data.settings);
    ad_networks = std::move(data.ad_networks);
    production_app_id = info.production_app_id;
    // The wrappers start after the records are filled, and Singular takes its keys from the
    // settings just moved in.
    JotterelWrapper::Init();
    SingularWrapper::Init(settings.singular_api_key, settings.singular_api_secret);
    engine::Log::Info("Config loaded: " + info.bundle_id);
    engine::Log::Info(std::string("App config rewarded_ads_enabled: ") +
                      (settings.rewarded_ads_enabled ? "True" : "False"));
    engine::Log::Info(std::string("App config interstitial_ads_enabled: ") +
                      (settings.interstitial_ads_enabled ? "True" : "False"));
    // Set after the records and wrappers are ready, since other services wait for this value
    // before they read the records.
    state = STATE_LOADED;
    initializing_app_config_data = false;
    return true;
}

// Moves one step along the chain per call while servers remain, then tries both local copies
// within the same call. It leaves a new request running, the records loaded, or the state failed.
void AppConfig::FailedToLoad() {
    if (app_config_fail_counter >= MAX_APP_CONFIG_LOAD_FAILS) {
        state = STATE_FAILED;
        return;
    }
    ++app_config_fail_counter;
    engine::Log::Info("Config failed to load");

    // With two addresses, a failure at index 0 moves to 1 and starts server 2; a failure at 1
    // gives 2, which equals the list size, so the local copies follow.
    ++url_index;
    if (url_index < static_cast<int>(config_urls.size())) {
        LoadConfig();
        return;
    }

    // The cached copy of the last good download.
    std::string text, error;
    // A missing cache is normal on a first run and passes without a log line; an unreadable or
    // unusable one is logged, and the built-in copy is tried next.
    if (DurableFile::Exists(CachePathJson())) {
        if (!DurableFile::ReadAll(CachePathJson(), text, error))
            engine::Log::Warning("AppConfig: could not read the configuration cache: " + error);
        else if (InitData(text, &error)) {
            LogConfigInitData("cached");
            return;
        } else
            engine::Log::Warning("AppConfig: the cached configuration is not usable: " + error);
    }

    // The built-in copy.
    if (engine::Resources::Exists(CONFIG_FILE_NAME_ANDROID)) {
        auto builtIn = engine::Resources::LoadText(CONFIG_FILE_NAME_ANDROID);
        if (builtIn && InitData(*builtIn, &error)) {
            // Must follow InitData, which replaces the whole info record and would overwrite the
            // country.
            info.country = "XX";
            using_embeded_config = true;
            LogConfigInitData("embedded");
            return;
        }
        engine::Log::Error("AppConfig: the built-in configuration is not usable: " + error);
    }

    // Update now counts the timeout down and starts a new cycle at server 1.
    state = STATE_FAILED;
    url_index = 0;
    retry_timeout = RETRY_TIMEOUT;
}

void AppConfig::LogConfigInitData(const std::string& source) {
    engine::Log::Info("AppConfig: configuration source: " + source);
    // load_time belongs to the last request, not the whole cycle: if server 1 times out after 30
    // seconds and server 2 fails after 2, a cached load reports about 2.
    JotterelWrapper::Log("app_config", "none", "config_loaded", "source " + source, load_time);
    GoogleAnalytics::TrackEvent("Config Loaded", source);
}

// Leaves everything unchanged if the id is not a plain folder name, or the descriptor is missing,
// unreadable or does not parse.
void AppConfig::UpdatePlafromNameFromUDP(const std::string& cloud_project_id) {
    const std::string path = engine::PersistentData::Path() + "/Vendra/" + cloud_project_id + "/udp/udp.json";
    // The project id becomes part of a path: one plain folder name only.
    if (cloud_project_id.empty() || cloud_project_id.find('/') != std::string::npos ||
        cloud_project_id == "." || cloud_project_id == "..")
        return;
    if (!DurableFile::Exists(path)) return;
    std::string text, error;
    UDPData data;
    if (!DurableFile::ReadAll(path, text, error) ||
        !AppConfigDocument::ParseStoreDescriptor(text, data, error)) {
        engine::Log::Warning("AppConfig: could not read the store descriptor: " + error);
        return;
    }
    // Stored even when the store is not one of those listed below; in that case the platform name
    // keeps its value.
    udp_store_data = data;
    const std::string& store = data.udpStore;
    if (store == "Huawei")
        platform_name = "huawei";
    else if (store == "UdpSandbox")
        platform_name = PLATFORM_NAME_UDP;
    else if (store == "Tpay")
        platform_name = "tpay";
    else if (store == "JioGamesStore" || store == "OneStore" || store == "QooApp" || store == "XiaomiStore" ||
             store == "SamsungGalaxyStore" || store == "Htc" || store == "Uptodown" || store == "Apptutti") {
        // Lowercases ASCII letters only, independent of the locale: "OneStore" becomes "onestore".
        std::string lower = store;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        platform_name = lower;
    }
}

}  // namespace Kelvanto
