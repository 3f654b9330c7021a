#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_data.h"

namespace Kelvanto {

class AdLocation;
struct AppConfigAdNetwork;

// The base of every ad-network adapter. The mediation (AdServices) creates one adapter per
// configured network, hands it the network's record (SetData), starts it (Init), asks it to load
// and show units, and ticks it once per frame (Update). The base holds what all adapters share: the
// state, the units, the shown unit and entry, the completion flag, the attempt limits, a 5-second
// show lock that ends an ad the network never closes, the unit-state helpers for network events and
// the ad-tracking request of every event.
//
// Adapters live in shared ownership (the mediation's list); SDK event handlers reach them through
// weak references, so an event that arrives after an adapter is gone does nothing. Main thread only.
class AdService : public std::enable_shared_from_this<AdService> {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_ENABLED = 1;
    static constexpr int STATE_SHOWING_AD = 2;

    static constexpr int SERVICE_CHARTBOOST = 1;
    static constexpr int SERVICE_INMOBI = 2;
    static constexpr int SERVICE_SUPER_AWESOME = 3;
    static constexpr int SERVICE_KIDOZ = 4;
    static constexpr int SERVICE_AD_MOB = 5;
    static constexpr int SERVICE_APP_LOVIN = 6;
    static constexpr int SERVICE_IRONSOURCE = 7;
    static constexpr int SERVICE_FYBER = 8;
    static constexpr int SERVICE_AERSERV = 9;
    static constexpr int SERVICE_AD_COLONY = 10;
    static constexpr int SERVICE_HEYZAP = 11;
    static constexpr int SERVICE_OGURY = 12;
    static constexpr int SERVICE_FLYMOB = 13;
    static constexpr int SERVICE_REVMOB = 14;
    static constexpr int SERVICE_VUNGLE = 15;
    static constexpr int SERVICE_VENDRA = 16;
    static constexpr int SERVICE_KELVANTO = 17;
    static constexpr int SERVICE_POPJAM = 18;
    static constexpr int SERVICE_PLAYABLE = 19;
    static constexpr int SERVICE_STARTAPP = 20;
    static constexpr int SERVICE_HUAWEI = 21;
    static constexpr int SERVICE_TEST_ADS = 100;

    static constexpr const char* EVENT_INITIALIZED = "initialized";
    static constexpr const char* EVENT_REQUEST = "request";
    static constexpr const char* EVENT_LOADED = "load";
    static constexpr const char* EVENT_SHOW = "show";
    static constexpr const char* EVENT_CLICK = "click";
    static constexpr const char* EVENT_FINISHED = "finished";

    // The show lock, seconds of running frames.
    static constexpr double AD_FAILED_TIMEOUT_ANDROID = 5.0;
    static constexpr double AD_FAILED_TIMEOUT_IOS = 5.0;

    int state = STATE_DISABLED;
    std::optional<std::string> title;  // absent when the record has none (the tracker then sends nothing)
    int service_id = 0;
    std::vector<std::shared_ptr<AdData>> ads;
    std::shared_ptr<AdLocation> location_showing;  // stays set after the ad ends
    std::shared_ptr<AdData> ad_showing;
    bool ad_started = false;
    bool ad_completed = false;
    double ad_failed_timeout = 0;
    int max_interstitial_attempts = -1;
    int max_interstitial_video_attempts = -1;
    int max_rewarded_video_attempts = -1;
    int max_panel_attempts = -1;
    int max_banner_attempts = -1;
    bool test_mode = false;

    virtual ~AdService() = default;

    // Title and attempt limits; adapters call the base, then take their keys.
    virtual void SetData(const AppConfigAdNetwork& data);
    virtual std::vector<std::string> GetVersions();
    // Starts the SDK; an adapter enters STATE_ENABLED only when its SDK was started.
    virtual void Init();
    // Starts loading a unit; adapters act only on empty units.
    virtual bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& ad_load_preferences);
    virtual void HidePanelAd(bool show_animation);
    virtual void HideBannerAd();
    // Base: remembers the unit and its entry and answers true. Adapters call it first.
    virtual bool ShowAd(const std::shared_ptr<AdData>& ad);
    // Base: the show lock. Adapters call it first.
    virtual void Update();

    // Network events. A key of nullopt matches every unit of the type; only `key` is compared.
    void SetAdLoaded(const std::optional<std::string>& key, const std::string& type);
    void SetAdEmpty(const std::optional<std::string>& key, const std::string& type);
    void SetAdFailedToLoad(const std::optional<std::string>& key, const std::string& type);
    void SetAdShown(const std::optional<std::string>& key, const std::string& type);
    // The state of the first matching unit, or -1.
    int GetAdState(const std::optional<std::string>& key, const std::string& type) const;
    void AdStarted();
    // Ends the shown ad: the flag, enabled again, and the debug console's last-ad label.
    void AdCompleted(bool completed);
    bool CanShowAd(const std::shared_ptr<AdData>& ad) const;
    // Counts a "show" of the three full-screen types in the mediation's counters.
    void UpdateSessionAdStats(const std::string& event_type, const std::string& ad_type);
    // The ad-tracking hand-off of an event (see ad_service.cpp).
    void TrackEvent(const std::optional<std::string>& event_type, const std::shared_ptr<AdLocation>& location,
                    const std::optional<std::string>& ad_type);
    // The tracker request of an event, without the tracker's own keys.
    static std::string BuildTrackerUrl(const std::string& link, const std::string& event_type,
                                       const std::string& network, const std::string& ad_type, int total_shown,
                                       const AdLocation* location);

    // A network key as the SDK debugging log may show it (KeyMask: the last four characters of a
    // key longer than 8, nothing of a shorter one).
    static std::string MaskedKey(const std::string& key);
};

}  // namespace Kelvanto
