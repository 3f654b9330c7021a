#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/ad_location.h"
#include "engine/core/date_time.h"

namespace Kelvanto {

class AdService;

// The completion callback of a shown ad: whether it counts as completed (reward earned).
using OnAdFinished = std::function<void(bool _success)>;

// The ad mediation, the game's one entry to advertising (static). The service root calls Init once,
// Update every frame and OnApllicationPaused on a pause. Once the app configuration has loaded it
// builds one adapter per configured network, one placement entry per enabled ad and one unit per
// distinct (network, key, type), keeps the units preloaded with time-outs, attempt limits and
// back-off, and shows an ad at a placement keyword: chosen by priority, fill-rate weighted chance
// and a per-type network priority list; the audio is muted while it shows and the end is reported
// through the callback (invoked once, from Update) and `ad_completed`.
//
// An ad's outcome is taken once, when that ad ends; an ad that has not ended after 60 s of game
// time in the showing state ends as not completed (its callback gets false, the audio comes back).
// A damaged saved privacy value reads as missing. Main thread only.
class AdServices {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_LOADING_CONFIG = 1;
    static constexpr int STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
    static constexpr int STATE_ENABLED = 3;
    static constexpr int STATE_SHOWING_AD = 4;

    static constexpr double AD_SHOWING_STATE_TIMEOUT = 60;  // the watchdog, seconds of game time

    static int state;
    static std::vector<std::shared_ptr<AdData>> unique_ads;
    static std::vector<std::shared_ptr<AdService>> ad_services;
    static std::vector<std::shared_ptr<AdLocation>> ad_locations;
    // Per ad type, the network ids still to be promoted (used up from the front by SelectLocations).
    static std::map<std::string, std::vector<int>> ad_priorities;
    static std::optional<AdPreferences> ad_load_preferences;
    static std::shared_ptr<AdService> active_service;
    static double forced_ads_timeout;
    static double forced_location_branch_end_timeout;
    static int next_ad_delay;
    static int forced_location_delay;
    static bool ad_completed;
    static int interstitials_shown;
    static int interstitial_videos_shown;
    static int rewarded_videos_shown;
    static int total_shown;
    static bool age_over_kids_protection_limit;
    static bool consent_to_collect_data;
    static int user_age;
    static bool ad_services_initialized;
    static bool allow_to_change_privacy_settings;
    static bool is_privacy_settings_collected;
    static bool is_privacy_init_locked;
    static float adShowingStateTimer;
    static engine::DateTime start_show_ad;
    static OnAdFinished m_onAdFinishedCallback;

    // The adapter of a network stem ("Chartboost" -> ChartboostWrapper), made fresh per call.
    using AdapterFactory = std::function<std::shared_ptr<AdService>()>;
    // The stem of a network id, or nullopt for an id without one (2, 8-15, 18, 19, 100 ...).
    static std::optional<std::string> AdapterStem(int ad_network_id);
    // The adapters by stem; stems without an entry (AdMob, ApplovinMax, VendraAds, StartApp) have no
    // adapter in this game. Tests may add entries; ProcessState::ResetAll restores the table.
    static std::map<std::string, AdapterFactory>& AdapterRegistry();

    static void Init();
    static void Update();
    static bool CanShowAd(const AdLocationKeyword& keyword);
    // True when an ad is now on screen; the callback (may be empty) then runs once, from Update,
    // when that ad ends. On false nothing is stored and nothing is invoked.
    static bool ShowAd(const AdLocationKeyword& keyword, OnAdFinished callback = nullptr);
    static void HidePanelAd(bool show_animation);
    static void HideBannerAd();
    static void SetAdLoadPreferences(const AdPreferences& preferences);
    static std::vector<std::string> GetVersions();
    static std::string GetAdsLog();
    static std::string GetAdsLogForLocation(const std::string& keyword);
    static void OnApllicationPaused();  // so spelled

    static void ReadPrivacySettings();
    static void WaitForPrivacySettings(bool _lock_privacy_init);
    static void UnlockPrivacyInit();
    static void SetAgeOverKidsProtectionLimit(bool value);
    static void SetDataCollectionConsent(bool value);
    static void SetUserAge(int value);
    static void PrivacySettingsCollected();
    static void SavePrivacyAgeSetting(bool value);
    static void SaveDataCollectionConsentSetting(bool value);
    static void SaveUserAge(int value);
    static void SavePrivacySettingsCollected(bool value);

    static void ResetForcedAdTimeout();
    static void ResetForcedLocationBranchEndTimeout();
    static bool CanShowForcedAd(const std::string& keyword);
    static std::vector<std::shared_ptr<AdLocation>> SelectLocations(const std::string& keyword);
    // The weighted pick of SelectLocations for a draw r in [0, 65535): the index of the candidate.
    static size_t WeightedPickIndex(const std::vector<std::shared_ptr<AdLocation>>& candidates, int r);
    // Reads the configuration; runs once per run (later calls do nothing).
    static void ReadAppConfig();
    static void HandleAudio();
    static void SetupTestAds() {}
};

}  // namespace Kelvanto
