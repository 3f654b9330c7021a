/*
 * Runs ad mediation as a state machine over static members, stepped by Update. Init loads the
 * saved privacy answers and leaves the machine waiting for the app configuration; ReadAppConfig
 * then builds adapters, placement entries and units once, and FinishRead decides between enabled
 * and disabled. While enabled, Update keeps units loading and ShowAd ranks the placement entries,
 * hands a unit to its adapter and switches to the showing state. Update later sees the adapter
 * leave its own showing state, or the watchdog run out, and only then runs the stored callback.
 * WaitForPrivacySettings has to come before Init, and the privacy setters do nothing without it.
 */
#include "ads/ad_services.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "ads/ad_service.h"
#include "ads/chartboost_wrapper.h"
#include "ads/iron_source_wrapper.h"
#include "ads/kelvanto_wrapper.h"
#include "ads/kidoz_wrapper.h"
#include "ads/super_awesome_wrapper.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/wall_clock.h"
#include "foundation/app_config.h"
#include "foundation/jotterel_wrapper.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

int AdServices::state = AdServices::STATE_DISABLED;
std::vector<std::shared_ptr<AdData>> AdServices::unique_ads;
std::vector<std::shared_ptr<AdService>> AdServices::ad_services;
std::vector<std::shared_ptr<AdLocation>> AdServices::ad_locations;
std::map<std::string, std::vector<int>> AdServices::ad_priorities;
std::optional<AdPreferences> AdServices::ad_load_preferences;
std::shared_ptr<AdService> AdServices::active_service;
double AdServices::forced_ads_timeout = 0;
double AdServices::forced_location_branch_end_timeout = 0;
int AdServices::next_ad_delay = 90;
int AdServices::forced_location_delay = 600;
bool AdServices::ad_completed = false;
int AdServices::interstitials_shown = 0;
int AdServices::interstitial_videos_shown = 0;
int AdServices::rewarded_videos_shown = 0;
int AdServices::total_shown = 0;
bool AdServices::age_over_kids_protection_limit = false;
bool AdServices::consent_to_collect_data = false;
int AdServices::user_age = 1;
bool AdServices::ad_services_initialized = false;
bool AdServices::allow_to_change_privacy_settings = false;
bool AdServices::is_privacy_settings_collected = false;
bool AdServices::is_privacy_init_locked = false;
float AdServices::adShowingStateTimer = 0;
engine::DateTime AdServices::start_show_ad;
OnAdFinished AdServices::m_onAdFinishedCallback;

namespace {
constexpr const char* kAgeKey = "age_over_kids_protection_limit";
constexpr const char* kConsentKey = "gave_consent_to_collect_data";
constexpr const char* kUserAgeKey = "age_privacy";
constexpr const char* kCollectedKey = "privacy_settings_collected";

// Holds the factory table as the member's default value, so a newly built Registry already has the
// built-in adapters.
struct Registry {
    std::map<std::string, AdServices::AdapterFactory> factories = {
        {"Chartboost", [] { return std::make_shared<ChartboostWrapper>(); }},
        {"SuperAwesome", [] { return std::make_shared<SuperAwesomeWrapper>(); }},
        {"Kidoz", [] { return std::make_shared<KidozWrapper>(); }},
        {"IronSource", [] { return std::make_shared<IronSourceWrapper>(); }},
        {"Kelvanto", [] { return std::make_shared<KelvantoWrapper>(); }},
    };
};
// The function-local static is built on first use, so other static initialisers can call this
// without depending on their order.
Registry& TheRegistry() {
    static engine::ResettableState<Registry> s;
    return s.Get();
}

// Repeats the initial values of the definitions above. A new static member needs a line here too,
// or its value leaks from one run into the next.
void ResetStatics() {
    AdServices::state = AdServices::STATE_DISABLED;
    AdServices::unique_ads.clear();
    AdServices::ad_services.clear();
    AdServices::ad_locations.clear();
    AdServices::ad_priorities.clear();
    AdServices::ad_load_preferences.reset();
    AdServices::active_service.reset();
    AdServices::forced_ads_timeout = 0;
    AdServices::forced_location_branch_end_timeout = 0;
    AdServices::next_ad_delay = 90;
    AdServices::forced_location_delay = 600;
    AdServices::ad_completed = false;
    AdServices::interstitials_shown = 0;
    AdServices::interstitial_videos_shown = 0;
    AdServices::rewarded_videos_shown = 0;
    AdServices::total_shown = 0;
    AdServices::age_over_kids_protection_limit = false;
    AdServices::consent_to_collect_data = false;
    AdServices::user_age = 1;
    AdServices::ad_services_initialized = false;
    AdServices::allow_to_change_privacy_settings = false;
    AdServices::is_privacy_settings_collected = false;
    AdServices::is_privacy_init_locked = false;
    AdServices::adShowingStateTimer = 0;
    AdServices::start_show_ad = {};
    AdServices::m_onAdFinishedCallback = nullptr;
}
// The comma expression registers ResetStatics during static initialisation and then yields true;
// the constant exists only to make that call happen.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string ObjectOf(int service_id) { return JotterelWrapper::GetAdNetworkObjectByServiceID(service_id); }

std::string TitleOf(const AdService& service) { return service.title.value_or(""); }

// An exception_ptr cannot be inspected directly, so it is rethrown here and caught by type.
// Anything not derived from std::exception gets the fixed text.
std::string Message(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Takes the pending callback out before running it, so a callback may show the next ad.
void InvokePendingCallback(bool completed) {
    OnAdFinished callback = std::move(AdServices::m_onAdFinishedCallback);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; otherwise
    // the test in Update's disabled branch could see a callback that was already taken.
    AdServices::m_onAdFinishedCallback = nullptr;
    if (callback) callback(completed);
}

// Shared by CanShowAd and SelectLocations so both apply the same test. The unit holds only a weak
// reference to its adapter, so a unit that was never attached, or whose adapter is gone, fails at
// the lock.
bool Offerable(const AdLocation& location) {
    if (!location.ad || location.ad->state != AdData::STATE_LOADED) return false;
    std::shared_ptr<AdService> service = location.ad->ad_service.lock();
    return service && service->state == AdService::STATE_ENABLED;
}

// The last step of the configuration read: enabled with at least one adapter and one unit.
void FinishRead() {
    if (!AdServices::ad_services.empty() && !AdServices::unique_ads.empty()) {
        // ReadAppConfig does not check the state itself, so a direct call while disabled ends here
        // and does not switch ads on.
        if (AdServices::state == AdServices::STATE_DISABLED) return;
        engine::Log::Info("AdServices.ReadAppConfig 3");
        AdServices::state = AdServices::STATE_ENABLED;
    } else {
        AdServices::state = AdServices::STATE_DISABLED;
    }
}

// An ad that has been showing for the watchdog's time without ending: ended as not completed, so
// a caller waiting on it goes on and no reward comes from it.
void EndHungAd() {
    engine::Log::Warning(fmt::format("AdServices: the ad has not ended after {} s; it ends as not completed",
                                     AdServices::AD_SHOWING_STATE_TIMEOUT));
    AdServices::ad_completed = false;
    // Cleared before HandleAudio, which mutes as long as active_service reports that it is
    // showing. The adapter may still report that, and the volume would then stay at 0.
    AdServices::active_service.reset();
    // Set before the callback runs, because ShowAd refuses in any other state and the callback may
    // want to show the next ad.
    AdServices::state = AdServices::STATE_ENABLED;
    AdServices::HandleAudio();
    InvokePendingCallback(false);
}

// The order matters: privacy values are settled first because they filter the adapters, adapters
// exist before units are attached to them, and the state is decided last from what was built.
void ReadAppConfigSteps() {
    const AppConfigSettings& settings = AppConfig::settings;
    // The overrides replace the values in memory with the most restrictive ones; this block does
    // not touch what is saved.
    if (settings.override_privacy_comp) {
        if (settings.override_age_settings) {
            AdServices::age_over_kids_protection_limit = false;
            AdServices::user_age = 1;
        }
        if (settings.override_data_settings) AdServices::consent_to_collect_data = false;
    }
    // A player under the age limit cannot consent.
    if (!AdServices::age_over_kids_protection_limit && AdServices::consent_to_collect_data) {
        // Assigned directly as well as through the setter, because SetDataCollectionConsent
        // returns early when changes are not allowed and leaves the memory value alone under an
        // override. The setter call is what also saves the refusal.
        AdServices::consent_to_collect_data = false;
        AdServices::SetDataCollectionConsent(false);
    }
    engine::Log::Info(fmt::format("Initializing AdServices with age over {}, age {}, data {}",
                                  TrueFalse(AdServices::age_over_kids_protection_limit), AdServices::user_age,
                                  TrueFalse(AdServices::consent_to_collect_data)));
    // Leaves before anything is built. ad_services_initialized is already true by now, so ads stay
    // off for the rest of the run.
    if (!settings.ads_enabled) {
        AdServices::state = AdServices::STATE_DISABLED;
        return;
    }

    // The list is copied because SelectLocations erases ids from it. If two records have the same
    // type, the later one replaces the earlier.
    for (const AppConfigAdPriorities& record : settings.ad_priorities)
        AdServices::ad_priorities[record.type] = record.ad_networks;

    // Adapters.
    for (const AppConfigAdNetwork& record : AppConfig::ad_networks) {
        // A record without settings counts as enabled here, but the age check further down still
        // rejects it for players over the limit.
        if (record.settings && !record.settings->enabled) continue;
        std::shared_ptr<AdService> adapter;
        // A second record for a network that already has a running adapter reuses it instead of
        // creating another.
        for (const auto& service : AdServices::ad_services)
            if (service->service_id == record.ad_network_id) adapter = service;  // the last one found
        const bool created = !adapter;
        if (created) {
            // A network needs both a stem and a registered factory. Id 17 gives "Kelvanto", which
            // is in the table; id 5 gives "AdMob", which is not, so that network is skipped
            // without an error.
            const std::optional<std::string> stem = AdServices::AdapterStem(record.ad_network_id);
            if (!stem) continue;
            auto& factories = AdServices::AdapterRegistry();
            auto it = factories.find(*stem);
            if (it == factories.end() || !it->second) continue;
            adapter = it->second();
            if (!adapter) continue;
        }
        // A network not known to allow it does not serve players over the kids-protection age.
        if (AdServices::age_over_kids_protection_limit && !(record.settings && record.settings->allow_no_comp))
            continue;
        // Comes before Init so the adapter has its configuration when it starts. For a reused
        // adapter this is the only step, and it takes the newer record's data.
        adapter->SetData(record);
        if (!created) continue;  // a reused adapter is not started again
        try {
            adapter->Init();
            // Reached only if Init did not throw. A failed adapter never joins the list, so the
            // units of its network find no adapter below and are dropped, while the other networks
            // carry on.
            AdServices::ad_services.push_back(adapter);
        } catch (...) {
            const std::string message = Message(std::current_exception());
            JotterelWrapper::LogError(JotterelWrapper::LOG_CATEGORY_ADS, ObjectOf(record.ad_network_id),
                                      JotterelWrapper::LOG_TYPE_ADS_FAILED_INIT, message);
            engine::Log::Error("Failed to add ad service ID: " + record.title.value_or("") + " with error: " + message);
        }
    }

    // Placement entries and units.
    for (const AppConfigLocation& placement : AppConfig::ads) {
        for (const AppConfigAd& ad : placement.ad) {
            if (!ad.enabled) continue;
            // Each enabled ad gets its own entry, even when it shares a unit: two placements
            // naming the same network, key and type give two entries and one unit, so the ad is
            // loaded once for both.
            auto location = std::make_shared<AdLocation>();
            location->keyword = AdLocationKeyword(placement.keyword);
            location->location_id = placement.location_id;
            location->campaign_id = ad.campaign_id;
            location->ad_id = ad.ad_id;
            location->fill_rate = ad.fill_rate;
            location->priority = ad.priority;
            AdServices::ad_locations.push_back(location);
            std::shared_ptr<AdData> unit;
            for (const auto& u : AdServices::unique_ads) {
                // All three fields have to match. key_no_comp is not compared, so a shared unit
                // keeps the one from the ad that created it.
                if (u->ad_network_id == ad.ad_network_id && u->key == ad.key && u->type == ad.type) {
                    unit = u;
                    break;
                }
            }
            if (unit) {
                unit->ad_location = location;  // a shared unit refers to the last entry that named it
            } else {
                unit = std::make_shared<AdData>(ad.ad_network_id, ad.key, ad.key_no_comp, ad.type, location);
                AdServices::unique_ads.push_back(unit);
            }
            location->ad = unit;
        }
    }

    // Units to adapters; a unit without one is dropped (its entries keep it and never offer it).
    std::vector<std::shared_ptr<AdData>> attached;
    for (const auto& unit : AdServices::unique_ads) {
        std::shared_ptr<AdService> adapter;
        for (const auto& service : AdServices::ad_services) {
            if (service->service_id == unit->ad_network_id) {
                adapter = service;
                break;
            }
        }
        if (!adapter) continue;
        // Links both ways: the adapter's list owns the unit, while the unit refers back weakly, so
        // the two do not keep each other alive.
        unit->SetAdService(adapter);
        adapter->ads.push_back(unit);
        attached.push_back(unit);
    }
    AdServices::unique_ads = std::move(attached);

    // Replaces the defaults from Init, and the countdown starts now. With first_ad_delay 60 and
    // forced_video_ad_interval 600, other forced placements open after 60 s, but the branch-end
    // one needs both timers below zero and so waits 600 s.
    AdServices::forced_ads_timeout = settings.first_ad_delay;
    AdServices::next_ad_delay = settings.next_ad_delay;
    AdServices::forced_location_delay = settings.forced_video_ad_interval;
    AdServices::forced_location_branch_end_timeout = settings.forced_video_ad_interval;

    FinishRead();
}
}  // namespace

std::optional<std::string> AdServices::AdapterStem(int ad_network_id) {
    switch (ad_network_id) {
        case 1: return "Chartboost";
        case 3: return "SuperAwesome";
        case 4: return "Kidoz";
        case 5: return "AdMob";
        case 6: return "ApplovinMax";
        case 7: return "IronSource";
        case 16: return "VendraAds";
        case 17: return "Kelvanto";
        case 20: return "StartApp";
        default: return std::nullopt;
    }
}

// Returns the live table, not a copy. Factories are looked up only while the configuration is
// read, so entries added after that have no effect in the same run.
std::map<std::string, AdServices::AdapterFactory>& AdServices::AdapterRegistry() { return TheRegistry().factories; }

void AdServices::Init() {
    StandInCalls::Record("AdServices::Init");  // the root's start-up order trace
    forced_ads_timeout = 0;
    forced_location_branch_end_timeout = 0;
    next_ad_delay = 90;
    forced_location_delay = 600;
    // May find the collected flag saved by an earlier run; the waiting state then ends without the
    // player being asked again.
    ReadPrivacySettings();
    // Keeps the waiting state set by an earlier WaitForPrivacySettings; overwriting it would let
    // the read start before the player has answered.
    if (state != STATE_WAITING_FOR_PRIVACY_SETTINGS) state = STATE_LOADING_CONFIG;
}

void AdServices::Update() {
    StandInCalls::Record("AdServices::Update");
    const double dt = engine::Time::deltaTime();
    // The timers are not clamped and run on below zero, which is what CanShowForcedAd tests for.
    forced_ads_timeout -= dt;
    forced_location_branch_end_timeout -= dt;
    // Runs before the adapters update, so when an ad ends normally during this call the sound
    // comes back on the next one.
    HandleAudio();

    if (state != STATE_DISABLED && state != STATE_LOADING_CONFIG) {
        for (size_t i = 0; i < ad_services.size(); ++i) {
            // The local shared_ptr keeps the adapter alive during its own update, and the index
            // loop reads the size afresh, so a change to the list does not invalidate an iterator.
            std::shared_ptr<AdService> service = ad_services[i];
            try {
                service->Update();
            } catch (...) {
                engine::Log::Error("AdServices::Update: the update of ad service ID: " + TitleOf(*service) +
                                   " failed with error: " + Message(std::current_exception()));
            }
        }
    }

    if (state == STATE_SHOWING_AD) {
        // Zero means not armed. The first pass in the showing state sets 60 without subtracting,
        // later passes count down: at 0.5 s per frame the ad is ended on the 120th pass after
        // arming.
        if (adShowingStateTimer <= 0) {
            adShowingStateTimer = static_cast<float>(AD_SHOWING_STATE_TIMEOUT);
        } else {
            adShowingStateTimer -= static_cast<float>(dt);
            // Happens before the switch below, which then runs for the new state, so a timed-out
            // ad does not reach the branch that logs a shown ad.
            if (adShowingStateTimer <= 0) EndHungAd();
        }
    } else {
        adShowingStateTimer = 0;
    }

    switch (state) {
        case STATE_DISABLED:
            // A callback still pending when ads become disabled is released here with the last
            // known result, so its caller is not left waiting.
            if (m_onAdFinishedCallback) InvokePendingCallback(ad_completed);
            break;
        case STATE_LOADING_CONFIG:
            if (AppConfig::state == AppConfig::STATE_LOADED) ReadAppConfig();
            break;
        case STATE_WAITING_FOR_PRIVACY_SETTINGS:
            // Needs all three: the configuration loaded, the answers collected and the lock
            // released. They may come true in any order, since they are tested again on each pass.
            if (AppConfig::state == AppConfig::STATE_LOADED && is_privacy_settings_collected && !is_privacy_init_locked)
                ReadAppConfig();
            break;
        case STATE_ENABLED:
            for (size_t i = 0; i < unique_ads.size(); ++i) {
                std::shared_ptr<AdData> ad = unique_ads[i];
                // One timer with two uses: for a loading unit it is the time limit of the load,
                // otherwise it is the wait before the next attempt. It stands still while an ad is
                // showing, because only this state counts it down.
                ad->preload_timeout -= dt;
                if (ad->preload_timeout > 0) continue;
                if (ad->state == AdData::STATE_LOADING) {
                    ad->SetEmpty();  // the load timed out
                    continue;
                }
                if (!ad->CanLoadAd()) continue;
                std::shared_ptr<AdService> service = ad->ad_service.lock();
                if (!service) continue;
                try {
                    service->LoadAd(ad, ad_load_preferences);
                } catch (...) {
                    const std::string message = Message(std::current_exception());
                    JotterelWrapper::LogError(JotterelWrapper::LOG_CATEGORY_ADS, ObjectOf(service->service_id),
                                              JotterelWrapper::LOG_TYPE_ADS_FAILED_LOAD, message);
                    engine::Log::Error("Failed to load ad from ad service ID: " + TitleOf(*service) +
                                       " with error: " + message);
                }
            }
            break;
        case STATE_SHOWING_AD: {
            // The adapters were updated earlier in this same call, so an ad that has just ended is
            // noticed at once. Without an active service the ad counts as ended and not completed.
            if (active_service && active_service->state == AdService::STATE_SHOWING_AD) break;
            ad_completed = active_service ? active_service->ad_completed : false;
            // Measured by the wall clock, unlike the watchdog, which counts game time, so the
            // logged duration can exceed 60 s.
            const double duration = engine::DateTime::SecondsBetween(engine::WallClock::Now(), start_show_ad);
            JotterelWrapper::Log(JotterelWrapper::LOG_CATEGORY_ADS, ObjectOf(active_service ? active_service->service_id : 0),
                                 JotterelWrapper::LOG_TYPE_AD_SHOWN, fmt::format("completed {}", TrueFalse(ad_completed)),
                                 duration);
            // The result is copied and the machine is back in the enabled state before the
            // callback runs. If these steps came after it, they would wipe out an ad that the
            // callback had just shown.
            active_service.reset();
            state = STATE_ENABLED;
            InvokePendingCallback(ad_completed);
            break;
        }
        default:
            break;
    }
}

void AdServices::ReadAppConfig() {
    if (ad_services_initialized) return;  // once per run, also when an earlier read failed midway
    engine::Log::Info("AdServices.ReadAppConfig");
    // Set before the work, so a read that throws is not repeated on the next frame and does not
    // build entries twice.
    ad_services_initialized = true;
    try {
        ReadAppConfigSteps();
    } catch (...) {
        engine::Log::Error("AdServices::ReadAppConfig: failed with error: " + Message(std::current_exception()));
        FinishRead();  // with what was built before the failure
    }
}

// Changes nothing, so it can be polled, for example to decide whether to offer a button. One
// offerable entry is enough; which one is shown is decided in ShowAd.
bool AdServices::CanShowAd(const AdLocationKeyword& keyword) {
    if (state != STATE_ENABLED) return false;
    const std::string& k = keyword.keyword();
    // Forced placements also need their timers to have run out and interstitials to be switched
    // on; other placements skip this test.
    if (AdLocation::IsLocationForced(k) && !(CanShowForcedAd(k) && AppConfig::settings.interstitial_ads_enabled))
        return false;
    // With the full postfix, only keywords that IsLocationSoft accepts can show ads.
    if (AppConfig::bundle_id_postfix == AppConfig::BUNDLE_ID_POSTFIX_FULL && !AdLocation::IsLocationSoft(k))
        return false;
    for (const auto& location : ad_locations)
        if (location->keyword.keyword() == k && Offerable(*location)) return true;
    return false;
}

bool AdServices::CanShowForcedAd(const std::string& keyword) {
    if (!AdLocation::IsLocationForced(keyword)) return false;
    // Branch end has a timer of its own on top of the common one, and both must have passed. The
    // comparison is strict, so a timer at exactly 0 still blocks.
    if (keyword == AdLocation::KEYWORD_BRANCH_END.keyword())
        return forced_location_branch_end_timeout < 0 && forced_ads_timeout < 0;
    return forced_ads_timeout < 0;
}

bool AdServices::ShowAd(const AdLocationKeyword& keyword, OnAdFinished callback) {
    if (state != STATE_ENABLED || !CanShowAd(keyword)) return false;
    const std::string& k = keyword.keyword();
    // The candidates are tried in ranked order until an adapter accepts. A refusal or an exception
    // only moves on to the next one.
    for (const auto& candidate : SelectLocations(k)) {
        std::shared_ptr<AdData> unit = candidate->ad;
        std::shared_ptr<AdService> service = unit ? unit->ad_service.lock() : nullptr;
        if (!service) continue;
        try {
            // A unit shared by several placements may still point to another entry, so it is set
            // to the one being shown before the adapter receives it.
            unit->ad_location = candidate;
            if (!service->ShowAd(unit)) continue;
            start_show_ad = engine::WallClock::Now();
            engine::Log::Info(fmt::format("AdServices.ShowAd, service: {}, no_comp: {}, data: {}", service->service_id,
                                          TrueFalse(age_over_kids_protection_limit),
                                          TrueFalse(consent_to_collect_data)));
            active_service = service;
            // Done after any shown ad, not just forced ones, so a rewarded video also postpones
            // the next forced ad.
            ResetForcedAdTimeout();
            if (k == AdLocation::KEYWORD_BRANCH_END.keyword()) ResetForcedLocationBranchEndTimeout();
            // Moved only after an adapter has accepted; moving it earlier would leave a later
            // candidate with an empty callback.
            m_onAdFinishedCallback = std::move(callback);
            state = STATE_SHOWING_AD;
            return true;
        } catch (...) {
            const std::string message = Message(std::current_exception());
            JotterelWrapper::LogError(JotterelWrapper::LOG_CATEGORY_ADS, ObjectOf(service->service_id),
                                      JotterelWrapper::LOG_TYPE_ADS_FAILED_SHOW, message);
            engine::Log::Error("Failed to show ad from ad service ID: " + TitleOf(*service) + " with error: " + message);
        }
    }
    return false;
}

void AdServices::ResetForcedAdTimeout() {
    // Taking the larger value never shortens a wait: with next_ad_delay 90, a timer at 250 stays
    // at 250, while one at -5 becomes 90.
    forced_ads_timeout = std::max(forced_ads_timeout, static_cast<double>(next_ad_delay));
}

void AdServices::ResetForcedLocationBranchEndTimeout() {
    forced_location_branch_end_timeout =
        std::max(forced_location_branch_end_timeout, static_cast<double>(forced_location_delay));
}

// Walks the running sum of fill rates until it reaches the drawn share of the total. Rates 30, 10,
// 60 with r = 32768 give a threshold of 50; the sums are 30, 40, 100, so index 2 is picked. With r
// = 16384 the threshold is 25 and index 0 is picked.
size_t AdServices::WeightedPickIndex(const std::vector<std::shared_ptr<AdLocation>>& candidates, int r) {
    double sum = 0;
    for (const auto& c : candidates) sum += c->fill_rate;
    // Dividing by 65536 keeps the share below 1 for the permitted draws, so the total always
    // reaches the threshold. If all rates are zero the threshold is 0 and the first candidate is
    // picked.
    const double threshold = sum * (r * (1.0 / 65536.0));
    double running = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        running += candidates[i]->fill_rate;
        if (running >= threshold) return i;
    }
    // With non-negative rates only an empty list gets here, and 0 is then not a usable index;
    // SelectLocations calls this with at least two candidates.
    return 0;
}

// Returns a ranking for ShowAd: the first element is the choice and the rest are fallbacks. It can
// use up an entry of ad_priorities, so calling it just to look changes later choices.
std::vector<std::shared_ptr<AdLocation>> AdServices::SelectLocations(const std::string& keyword) {
    std::vector<std::shared_ptr<AdLocation>> candidates;
    for (const auto& location : ad_locations)
        if (location->keyword.keyword() == keyword && Offerable(*location)) candidates.push_back(location);
    // With nothing to choose between, no random number is drawn and the priority list is left
    // untouched.
    if (candidates.size() < 2) return candidates;

    // Bubble sort by priority: equal priorities keep their list order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < candidates.size(); ++i) {
            // A lower number comes first.
            if (candidates[i]->priority > candidates[i + 1]->priority) {
                std::swap(candidates[i], candidates[i + 1]);
                swapped = true;
            }
        }
    }

    const size_t chosen = WeightedPickIndex(candidates, engine::Random::Range(0, 65535));
    // A swap, not a shift: if index 2 of A, B, C is picked, the order becomes C, B, A.
    if (chosen > 0) std::swap(candidates[0], candidates[chosen]);

    // The list is looked up by the ad type of the candidate just picked, and a match in it
    // overrides the weighted pick.
    auto list = ad_priorities.find(candidates[0]->ad->type);
    if (list != ad_priorities.end()) {
        std::vector<int>& ids = list->second;
        // The first listed id that has a candidate wins and is erased; ids without one stay for a
        // later call. With the list 7, 1 and candidates from networks 1, 7, network 7 moves to the
        // front and the list becomes 1. Once the list is used up, the weighted pick stands.
        for (size_t i = 0; i < ids.size(); ++i) {
            for (size_t j = 0; j < candidates.size(); ++j) {
                if (candidates[j]->ad->ad_network_id != ids[i]) continue;
                ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
                if (j != 0) std::swap(candidates[0], candidates[j]);
                return candidates;
            }
        }
    }
    return candidates;
}

void AdServices::HidePanelAd(bool show_animation) {
    if (!ad_services_initialized) return;
    // Goes to every adapter, not just active_service, which is set only for ads started through
    // ShowAd.
    for (size_t i = 0; i < ad_services.size(); ++i) ad_services[i]->HidePanelAd(show_animation);
}

void AdServices::HideBannerAd() {
    if (!ad_services_initialized) return;
    for (size_t i = 0; i < ad_services.size(); ++i) ad_services[i]->HideBannerAd();
}

// Used by load requests made from now on; units already loaded are not loaded again.
void AdServices::SetAdLoadPreferences(const AdPreferences& preferences) { ad_load_preferences = preferences; }

std::vector<std::string> AdServices::GetVersions() {
    std::vector<std::string> out;
    for (const auto& service : ad_services) {
        // The try is inside the loop, so an adapter that throws loses only its own lines.
        try {
            for (std::string& line : service->GetVersions()) out.push_back(std::move(line));
        } catch (...) {
            engine::Log::Error("AdServices: Failed to get SDK version with error: " + Message(std::current_exception()));
        }
    }
    return out;
}

std::string AdServices::GetAdsLog() {
    return GetAdsLogForLocation(AdLocation::KEYWORD_BETWEEN_SCENES.keyword()) +
           GetAdsLogForLocation(AdLocation::KEYWORD_MOVIE_THEATER.keyword());
}

std::string AdServices::GetAdsLogForLocation(const std::string& keyword) {
    std::string out;
    for (const auto& location : ad_locations) {
        if (location->keyword.keyword() != keyword || !location->ad) continue;
        std::shared_ptr<AdService> service = location->ad->ad_service.lock();
        if (!service) continue;
        const int s = location->ad->state;
        // The minus stands for every state other than loading and loaded. The tags are rich text
        // markup, so the result is meant for a text view that understands them.
        const char* mark = s == AdData::STATE_LOADING  ? "?"
                           : s == AdData::STATE_LOADED ? "<color=green>+</color>"
                                                       : "<color=red>-</color>";
        out += keyword + ": " + TitleOf(*service) + " " + location->ad->type + " (<b>" + mark + "</b>)\n";
    }
    return out;
}

void AdServices::OnApllicationPaused() {
    StandInCalls::Record("AdServices::OnApllicationPaused");
    // Only writes a log entry: the ad stays active and its callback stays pending, and each
    // further pause during the same ad logs again.
    if (active_service && active_service->state == AdService::STATE_SHOWING_AD)
        JotterelWrapper::Log(JotterelWrapper::LOG_CATEGORY_ADS, ObjectOf(active_service->service_id),
                             JotterelWrapper::LOG_TYPE_AD_QUIT, "none", 0);
}

void AdServices::HandleAudio() {
    const bool showing = active_service && active_service->state == AdService::STATE_SHOWING_AD;
    // Update calls this on every pass, so a listener volume set elsewhere is overwritten with 0 or
    // 1 by the next one.
    engine::AudioListener::SetVolume(showing ? 0.0f : 1.0f);
}

// ---- privacy ----

void AdServices::ReadPrivacySettings() {
    // A damaged saved value reads as missing: one line, and the start goes on.
    auto read = [](const char* key, int default_value, auto&& apply) {
        try {
            // A missing key returns without applying anything, so the member keeps its present
            // value. Each key has its own try, so one damaged value does not affect the other
            // three.
            if (!SavedData::HasKey(key)) return;
            apply(SavedData::GetInt(key, default_value));
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("AdServices::ReadPrivacySettings: the saved \"{}\" is not a number, "
                                           "read as missing: {}",
                                           key, e.what()));
        }
    };
    read(kAgeKey, 0, [](int v) { age_over_kids_protection_limit = v > 0; });
    read(kConsentKey, 0, [](int v) { consent_to_collect_data = v > 0; });
    read(kUserAgeKey, 1, [](int v) { user_age = v; });
    read(kCollectedKey, 0, [](int v) { is_privacy_settings_collected = v > 0; });
}

void AdServices::WaitForPrivacySettings(bool _lock_privacy_init) {
    // Accepted only while still disabled and before the configuration has been read. Init moves
    // the state on, so a call after it is refused with a log line.
    if (ad_services_initialized || state != STATE_DISABLED) {
        engine::Log::Info("AdServices.WaitForPrivacySettings: Failed to initialize.");
        return;
    }
    is_privacy_init_locked = _lock_privacy_init;
    // Opens the setters below; without it they return without changing or saving anything.
    allow_to_change_privacy_settings = true;
    state = STATE_WAITING_FOR_PRIVACY_SETTINGS;
    engine::Log::Info("AdServices.WaitForPrivacySettings: Initialized successfully!");
}

// Starts nothing by itself; the next Update sees the cleared lock and reads the configuration if
// the other conditions hold.
void AdServices::UnlockPrivacyInit() { is_privacy_init_locked = false; }

void AdServices::SetAgeOverKidsProtectionLimit(bool value) {
    if (!allow_to_change_privacy_settings) return;
    const AppConfigSettings& s = AppConfig::settings;
    // While the override is on, the value in memory stays as it is, but the player's answer is
    // still saved and applies in a run without the override.
    if (!(s.override_privacy_comp && s.override_age_settings)) age_over_kids_protection_limit = value;
    SavePrivacyAgeSetting(value);
}

void AdServices::SetDataCollectionConsent(bool value) {
    if (!allow_to_change_privacy_settings) return;
    const AppConfigSettings& s = AppConfig::settings;
    if (!(s.override_privacy_comp && s.override_data_settings)) consent_to_collect_data = value;
    SaveDataCollectionConsentSetting(value);
}

void AdServices::SetUserAge(int value) {
    if (!allow_to_change_privacy_settings) return;
    const AppConfigSettings& s = AppConfig::settings;
    // Follows the same override as the age limit flag, so the two age values are held back
    // together.
    if (!(s.override_privacy_comp && s.override_age_settings)) user_age = value;
    SaveUserAge(value);
}

// Call this after the other setters: once the flag is set, the next Update may read the
// configuration, and that read picks adapters from the privacy values only once.
void AdServices::PrivacySettingsCollected() {
    if (!allow_to_change_privacy_settings) return;
    is_privacy_settings_collected = true;
    SavePrivacySettingsCollected(true);
}

void AdServices::SavePrivacyAgeSetting(bool value) {
    SavedData::HasKey(kAgeKey);  // loads the store if it has not been loaded yet
    SavedData::SetInt(kAgeKey, value ? 1 : 0);
}

void AdServices::SaveDataCollectionConsentSetting(bool value) {
    // The result is ignored; the call is made for the loading described in SavePrivacyAgeSetting,
    // as in the two functions below.
    SavedData::HasKey(kConsentKey);
    SavedData::SetInt(kConsentKey, value ? 1 : 0);
}

void AdServices::SaveUserAge(int value) {
    SavedData::HasKey(kUserAgeKey);
    SavedData::SetInt(kUserAgeKey, value);
}

void AdServices::SavePrivacySettingsCollected(bool value) {
    SavedData::HasKey(kCollectedKey);
    SavedData::SetInt(kCollectedKey, value ? 1 : 0);
}

}  // namespace Kelvanto
