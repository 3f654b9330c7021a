#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app_config_data.h"

namespace engine {
class WebRequest;
}

namespace Kelvanto {

// The app configuration loader (static). At start-up it fetches the configuration document from
// the configuration servers (deployment settings "config_server_primary" and
// "config_server_secondary"), keeps the last good download in the persistent data folder
// (app_config.json, with app_config.xml for the own ad network's native side) and falls back to
// that cached copy and then to the built-in copy (asset app_config.android).
//
// Chain of one cycle: server 1, server 2, cached copy, built-in copy; the first that loads makes
// `state` LOADED (final for the run). When all fail, `state` is FAILED and a new cycle starts from
// server 1 after 30 seconds of frame time. An empty server address counts as a failed request.
//
// Only an answer with a 2xx status whose text parses and holds `info` and `settings` is cached, so
// a broken download never replaces a good cached copy. The cache files are replaced in one step
// (temp file and rename) and are readable by their owner only. A request that times out is aborted.
//
// When things run: the service root calls Init once (after the save store, before the A/B tests and
// the ad mediation) and Update every frame. Main thread only. The services that need the records
// wait until `state` is STATE_LOADED; before that the records hold their defaults.
class AppConfig {
public:
    static constexpr int STATE_LOADING = 0;
    static constexpr int STATE_LOADED = 1;
    static constexpr int STATE_FAILED = 2;
    static constexpr int STATE_DISABLED = 3;  // defined, never entered

    static constexpr int ACCOUNT_KELVANTO = 0;
    static constexpr int ACCOUNT_MORROWIX = 1;
    static constexpr int ACCOUNT_QUENDLE = 2;

    static constexpr int MAX_APP_CONFIG_LOAD_FAILS = 10;

    static constexpr const char* PACKAGE_VERSION = "2021-02-25";
    static constexpr int version = 1;
    static constexpr const char* BUNDLE_ID_POSTFIX_FREE = ".free";
    static constexpr const char* BUNDLE_ID_POSTFIX_FULL = ".full";
    static constexpr const char* PLATFORM_NAME_ANDROID = "android";
    static constexpr const char* PLATFORM_NAME_IOS = "ios";
    static constexpr const char* PLATFORM_NAME_AMAZON = "amazon";
    static constexpr const char* PLATFORM_NAME_UDP = "udp";
    static constexpr const char* BUNDLE_ID_KELVANTO = "com.kelvanto.app";
    static constexpr const char* BUNDLE_ID_MORROWIX = "com.morrowix";
    static constexpr const char* BUNDLE_ID_QUENDLE = "com.quendle";
    static constexpr const char* CONFIG_FILE_NAME = "app_config";
    static constexpr const char* CONFIG_FILE_NAME_ANDROID = "app_config.android";
    static constexpr const char* CONFIG_FILE_NAME_AMAZON = "app_config.amazon";
    static constexpr const char* CONFIG_FILE_NAME_IOS = "app_config.ios";
    static constexpr const char* CONFIG_FILE_NAME_JSON = "app_config.json";
    static constexpr const char* CONFIG_FILE_NAME_XML = "app_config.xml";
    static constexpr double CONFIG_LOAD_TIMEOUT = 30.0;  // seconds
    static constexpr double RETRY_TIMEOUT = 30.0;        // seconds between failed cycles
    // The engine::Settings keys of the two server base addresses.
    static constexpr const char* CONFIG_URL_1_SETTING = "config_server_primary";
    static constexpr const char* CONFIG_URL_2_SETTING = "config_server_secondary";

    // The two server base addresses, read from the deployment settings (empty: not configured).
    static std::string CONFIG_URL_1();
    static std::string CONFIG_URL_2();

    // The records of the loaded document; their defaults until the first successful load.
    static AppConfigInfo info;
    static std::vector<AppConfigLocation> ads;
    static AppConfigSettings settings;
    static std::vector<AppConfigAdNetwork> ad_networks;

    static std::string platform_name;      // "android" or "ios" (also a store name, see UDP)
    static std::string production_app_id;  // "1559" until a document is loaded
    static std::string bundle_id_postfix;  // ".free" unless the bundle id says otherwise
    static int account;                    // ACCOUNT_*
    static int state;                      // STATE_*

    static std::vector<std::string> config_urls;  // the two request addresses, server 1 first
    static int url_index;                         // the one in use
    static std::shared_ptr<engine::WebRequest> config_loader;
    static double load_time;      // seconds since the current request started
    static double retry_timeout;  // seconds until the next cycle after a failed one
    static int app_config_fail_counter;
    static bool initializing_app_config_data;
    static bool using_embeded_config;  // the built-in copy is in use
    static UDPData udp_store_data;

    // Called once by the service root, after the save store.
    static void Init();
    // Called by the service root every frame.
    static void Update();

    // Reads the alternative-store descriptor, if any, and renames the platform after its store.
    // Not called during start-up.
    static void UpdatePlafromNameFromUDP(const std::string& cloud_project_id);

    // The request address for one server base address (empty base: empty address).
    static std::string BuildConfigUrl(const std::string& base, const std::string& bundle_id);
    // The XML form written beside the cache, with the production app id escaped as XML text.
    static std::string BuildConfigXml(const std::string& production_app_id_value);
    // The first label of the host of an address ("undefined" if there is none).
    static std::string HostLabel(const std::string& url);
    // Paths of the two cache files in the persistent data folder.
    static std::string CachePathJson();
    static std::string CachePathXml();

private:
    static void LoadConfig();
    static void FailedToLoad();
    static bool InitData(const std::string& text, std::string* error_out = nullptr);
    static void WriteConfigToFile(const std::string& text);
    static void LogConfigInitData(const std::string& source);
};

}  // namespace Kelvanto
