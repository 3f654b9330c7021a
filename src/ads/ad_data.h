#pragma once

#include <memory>
#include <string>

namespace Kelvanto {

class AdLocation;
class AdService;

// One loadable ad unit, shared by every placement entry that names the same network, key and type.
// The mediation preloads it; the adapters move it between its load states as their network reports.
//
// A unit refers to its last placement entry and to its adapter without owning them (the
// mediation's lists own both for the whole run), so that entries, units and adapters form no
// ownership cycle.
class AdData {
public:
    static constexpr const char* TYPE_INTERSTITIAL = "interstitial";
    static constexpr const char* TYPE_INTERSTITIAL_VIDEO = "interstitial_video";
    static constexpr const char* TYPE_STATIC = "static";
    static constexpr const char* TYPE_VIDEO = "video";  // rewarded video
    static constexpr const char* TYPE_BANNER = "banner";
    static constexpr const char* TYPE_MORE_APPS = "more_apps";
    static constexpr const char* TYPE_PANEL = "panel";
    static constexpr const char* TYPE_PLAYABLE = "playable";

    static constexpr int STATE_EMPTY = 0;
    static constexpr int STATE_LOADING = 1;
    static constexpr int STATE_LOADED = 2;

    static constexpr int DEFAULT_TIMEOUT_LENGHT = 3;  // the first back-off, seconds (so spelled)
    static constexpr double LOAD_TIMEOUT = 10;        // seconds a load may take

    int state = STATE_EMPTY;
    int ad_network_id = 0;
    std::weak_ptr<AdLocation> ad_location;  // the entry last associated with the unit
    std::string key;                        // the network's unit key for children
    std::string key_no_comp;                // the key for players over the kids-protection age
    std::string type;
    double preload_timeout = 0;  // loading: the load time-out; otherwise the wait before the next load
    double start_load_time = 0;  // game time when the current load began
    std::weak_ptr<AdService> ad_service;
    int max_attempts = -1;  // -1: unlimited
    int attempt = 0;        // failed loads since the last success; -1 right after a success

    AdData(int ad_network_id, std::string key, std::string key_no_comp, std::string type,
           const std::shared_ptr<AdLocation>& ad_location);

    // Stores the adapter and takes its attempt limit for the unit's type.
    void SetAdService(const std::shared_ptr<AdService>& service);
    void SetMaxAttempts();
    void SetStartedLoading();
    // Reports the load to the remote log (which drops that type), then loaded with attempt -1.
    void SetLoaded();
    // Empty again, one more attempt, and the back-off for it as the wait.
    void SetEmpty();
    void SetFailedToLoad();
    // 0 for an iteration of 0 or less, else 3 * 2^(iteration - 1) seconds: 3, 6, 12, 24, 48 ...
    // Saturates at the largest int instead of overflowing (iteration 31 and up).
    static int GetTimeoutLenght(int iteration);
    bool CanLoadAd() const;
    void UpdateAdLocation(const std::shared_ptr<AdLocation>& location);
};

// Banner preferences handed to every load (nothing in this game sets them).
class AdPreferences {
public:
    enum class BannerSize { SMALL = 0, LARGE = 1, SMART = 2 };
    enum class BannerPosition { TOP = 0, BOTTOM = 1 };
    BannerSize banner_size = BannerSize::SMALL;
    BannerPosition banner_position = BannerPosition::TOP;
};

// Kept for the shared vocabulary; both do nothing and nothing calls them.
class AdNetworksAttribution {
public:
    static void Register() {}
    static void UpdateConversionValue(int /*conversion_value*/) {}
};

}  // namespace Kelvanto
