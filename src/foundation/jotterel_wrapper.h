#pragma once

#include <string>

namespace Kelvanto {

// Client of the maker's remote event log (static). A sampled share of installs sends a few
// service events per run (configuration loaded, ad failures and shows) as fire-and-forget GETs.
//
// The base address is the deployment setting "remote_log_url"; when it is empty the document's
// `jotterel_url` is used, and when both are empty nothing is sent (logged once per run).
// Every query value is percent-encoded as one data component, so a '&' or '#' in a message or a
// configured value cannot add or cut query keys.
//
// Every event sent also writes one info line ("JotterelWrapper: ads ads_chartboost ads_shown
// \"completed True\"").
//
// When things run: the configuration loader calls Init each time a document has been loaded;
// the ad services call Log / LogError. Main thread only. Inert until the first Init.
class JotterelWrapper {
public:
    static constexpr const char* URL_SETTING = "remote_log_url";

    static constexpr const char* LOG_CATEGORY_NONE = "none";
    static constexpr const char* LOG_CATEGORY_APP_CONFIG = "app_config";
    static constexpr const char* LOG_CATEGORY_ADS = "ads";

    static constexpr const char* LOG_OBJECT_NONE = "none";
    static constexpr const char* LOG_OBJECT_APP_CONFIG = "app_config";

    static constexpr const char* LOG_TYPE_NONE = "none";
    static constexpr const char* LOG_TYPE_ADS_FAILED_INIT = "ads_failed_init";
    static constexpr const char* LOG_TYPE_ADS_FAILED_LOAD = "ads_failed_load";
    static constexpr const char* LOG_TYPE_ADS_FAILED_SHOW = "ads_failed_show";
    static constexpr const char* LOG_TYPE_ADS_REMOVED_SHOW_LOCK = "ads_removed_show_lock";
    static constexpr const char* LOG_TYPE_CONFIG_LOADED = "config_loaded";
    static constexpr const char* LOG_TYPE_AD_SHOWN = "ads_shown";
    static constexpr const char* LOG_TYPE_AD_QUIT = "ads_exit_while_playing";
    static constexpr const char* LOG_TYPE_AD_LOADED = "ads_loaded";

    static std::string logging_url;
    static bool enabled;
    static int max_events_per_session;  // 3 before the first Init
    static int events_logged;
    static bool initialized;

    static void Init();
    // Sends unless `type` is "ads_loaded" (dropped before it counts). A value of 0 is left out.
    static void Log(const std::string& category, const std::string& object, const std::string& type,
                    const std::string& message, double value);
    static void LogError(const std::string& category, const std::string& object, const std::string& type,
                         const std::string& message);
    static void LogEvent(const std::string& category, const std::string& object, const std::string& type,
                         const std::string& message, double value);
    // The log object of an ad network id ("none" outside 1 to 20).
    static std::string GetAdNetworkObjectByServiceID(int id);
    // The request address of one event (empty when no base address is known).
    static std::string BuildUrl(const std::string& category, const std::string& object, const std::string& type,
                                const std::string& message, double value);
};

}  // namespace Kelvanto
