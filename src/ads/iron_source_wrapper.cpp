/*
 * Runs interstitials, rewarded videos and banners through the IronSource mediation SDK. SetData
 * supplies the app key, Init passes privacy settings and starts the SDK, and LoadAd and ShowAd
 * send requests whose results arrive as SDK events. These events name no unit, so state changes
 * are addressed by ad type alone. Rewarded videos follow their own path: Update polls their
 * availability, and after the close event it waits some frames for the reward before it reports
 * completion. That wait is shared through completed, wait_for_reward and iteration_count, so
 * Update has to be called regularly.
 */
#include "ads/iron_source_wrapper.h"

#include "ads/ad_services.h"
#include "foundation/app_config_data.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/log.h"

namespace Kelvanto {
namespace {
using Utils::Debug::SDKDebug;
void Log(const std::string& line) {
    SDKDebug::Log(SDKDebug::ServiceName::IronSourceMediation, "IronSource Mediation: " + line);
}
}  // namespace

IronSourceWrapper::IronSourceWrapper() { service_id = SERVICE_IRONSOURCE; }

// Without settings APP_KEY stays as it was, empty on a fresh adapter, and Init then returns
// without starting the SDK.
void IronSourceWrapper::SetData(const AppConfigAdNetwork& data) {
    AdService::SetData(data);
    if (!data.settings) return;
    APP_KEY = AdServices::age_over_kids_protection_limit ? data.settings->key1_no_comp : data.settings->key1;
}

// Hand-kept text for the SDK, the mediated networks and their adapters; replacing one of those
// libraries does not change it.
std::vector<std::string> IronSourceWrapper::GetVersions() {
    return {"IronSource SDK: 7.1.5",     "AdColony SDK: 4.3.7",          "IS AdColony Adapter: 4.4.1",
            "AdMob SDK: 19.8.0",         "IS AdMob Adapter: 4.3.18",     "AppLovin SDK: 10.0.1",
            "IS AppLovin Adapter: 4.3.23", "VendraAds SDK: 3.6.0",       "IS VendraAds Adapter: 4.3.10",
            "Vungle SDK: 6.9.1",         "IS Vungle Adapter: 4.3.8"};
}

void IronSourceWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::IronSourceMediation);
    if (APP_KEY.empty()) return;
    IIronSourceSdk& sdk = IronSourceSdk::Get();
    // Consent and metadata are all set before sdk.init, so that the mediated networks start with
    // them in place.
    const bool child = !AdServices::age_over_kids_protection_limit;
    // For a child the stored consent is ignored: even with consent_to_collect_data true, false is
    // sent.
    sdk.setConsent(child ? false : AdServices::consent_to_collect_data);
    // Sent as true whatever the age or consent.
    sdk.setMetaData("do_not_sell", "true");
    for (const char* key : {"AdColony_COPPA", "AdMob_TFCD", "AdMob_TFUA", "AppLovin_AgeRestrictedUser"})
        sdk.setMetaData(key, child ? "true" : "false");
    // This key takes "1" or "0" where the others take "true" or "false"; for a child it gets "1"
    // while AdMob_TFCD gets "true".
    sdk.setMetaData("Pangle_COPPA", child ? "1" : "0");
    sdk.setMetaData("VendraAds_COPPA", child ? "true" : "false");
    sdk.init(APP_KEY);
    // The aliasing pointer shares ownership of the adapter while exposing only its event base. It
    // needs the adapter to be held by a shared_ptr already.
    sdk.Subscribe(std::shared_ptr<IronSourceEvents>(shared_from_this(), this));
    sdk.validateIntegration();
    Log("Initialized with app key: " + MaskedKey(APP_KEY));
    state = STATE_ENABLED;
}

bool IronSourceWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) {
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    try {
        IIronSourceSdk& sdk = IronSourceSdk::Get();
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            Log("Load interstitial ad");
            sdk.loadInterstitial();
        } else if (ad->type == AdData::TYPE_VIDEO) {
            Log("Load video ad");  // the SDK loads rewarded videos by itself
        } else if (ad->type == AdData::TYPE_BANNER) {
            // Only banners need preferences, for their size and place; without them the unit stays
            // empty and can be tried again.
            if (!preferences) return false;
            Log("Load banner ad");
            IronSourceBannerPosition position;
            switch (preferences->banner_position) {
                case AdPreferences::BannerPosition::TOP: position = IronSourceBannerPosition::TOP; break;
                case AdPreferences::BannerPosition::BOTTOM: position = IronSourceBannerPosition::BOTTOM; break;
                // An unlisted position or size refuses the load before the SDK is called, so
                // neither variable is ever used unset.
                default: return false;
            }
            IronSourceBannerSize size;
            switch (preferences->banner_size) {
                case AdPreferences::BannerSize::SMART: size = IronSourceBannerSize::SMART; break;
                case AdPreferences::BannerSize::LARGE: size = IronSourceBannerSize::LARGE; break;
                case AdPreferences::BannerSize::SMALL: size = IronSourceBannerSize::BANNER; break;
                default: return false;
            }
            sdk.loadBanner(size, position);
            // Keeps the loaded banner out of sight until ShowAd calls displayBanner.
            sdk.hideBanner();
        } else {
            return false;
        }
        // Reached only once a request was accepted; every refusal above returns earlier and leaves
        // the unit empty.
        ad->SetStartedLoading();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IronSource LoadAd exception: ") + e.what());
        return false;
    }
}

bool IronSourceWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    if (!ad) return false;
    try {
        IIronSourceSdk& sdk = IronSourceSdk::Get();
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            if (!sdk.isInterstitialReady()) {
                // The SDK has no ad after all, so the unit goes back to empty, the one state
                // LoadAd accepts.
                ad->SetEmpty();
                return false;
            }
            Log("Show interstitial ad");
            sdk.showInterstitial();
            state = STATE_SHOWING_AD;  // the unit stays loaded until the close event empties it
            return true;
        }
        if (ad->type == AdData::TYPE_VIDEO) {
            if (!sdk.isRewardedVideoAvailable()) {
                ad->SetEmpty();
                return false;
            }
            Log("Show video ad");
            sdk.showRewardedVideo();
            // Drops the reward flag of an earlier video, so Update cannot credit it to this one.
            completed = false;
            state = STATE_SHOWING_AD;
            // Unlike the interstitial, the video unit is emptied right away; the poll in Update
            // may mark it loaded again as soon as another video is available.
            ad->SetEmpty();
            return true;
        }
        if (ad->type == AdData::TYPE_BANNER) {
            Log("Show banner ad");
            sdk.displayBanner();
            return true;  // a banner never enters the showing state
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("IronSource ShowAd exception: ") + e.what());
        return false;
    }
}

// Touches neither the unit nor the adapter state, so ShowAd can display the same banner again
// without a new load.
void IronSourceWrapper::HideBannerAd() {
    Log("Hide banner ad");
    IronSourceSdk::Get().hideBanner();
}

void IronSourceWrapper::OnApplicationPause(bool paused) { IronSourceSdk::Get().onApplicationPause(paused); }

void IronSourceWrapper::Update() {
    AdService::Update();
    // Availability is polled because no load request is sent for videos. A unit already loaded is
    // skipped, so it is not marked again each frame.
    const int video = GetAdState(std::nullopt, AdData::TYPE_VIDEO);
    if ((video == AdData::STATE_EMPTY || video == AdData::STATE_LOADING) &&
        IronSourceSdk::Get().isRewardedVideoAvailable()) {
        Log("Event video ad loaded in update");
        SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
    }
    if (!wait_for_reward) return;
    // With the limit of 3, the counter goes from 0 to 4 over four updates without a reward, and
    // the fifth update ends the wait with completed still false. A reward that has arrived ends it
    // at the next update.
    if (!completed && iteration_count <= WAIT_ITERATION_LIMIT) {
        ++iteration_count;  // the reward may still come
        return;
    }
    Log("Event video ad gave reward in update");
    // Cleared before completion is reported, so one close event leads to one completion.
    wait_for_reward = false;
    iteration_count = 0;
    AdCompleted(completed);
    state = STATE_ENABLED;
    TrackEvent(EVENT_FINISHED, location_showing, AdData::TYPE_VIDEO);
    SetAdEmpty(std::nullopt, AdData::TYPE_VIDEO);
}

// Tracks the load as well, which the rewarded video paths in this adapter do not.
void IronSourceWrapper::InterstitialAdReady() {
    Log("Event interstitial ad loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL);
    TrackEvent(EVENT_LOADED, location_showing, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::InterstitialAdLoadFailed() {
    Log("Event failed to load interstitial ad ");
    SetAdFailedToLoad(std::nullopt, AdData::TYPE_INTERSTITIAL);
}

// Log only, since the show is tracked in InterstitialAdOpened and would otherwise be counted
// twice.
void IronSourceWrapper::InterstitialAdShowSucceeded() { Log("Event interstitial ad shown successfully"); }

void IronSourceWrapper::InterstitialAdShowFailed() {
    Log("Event failed to show interstitial ad");  // the show lock ends the show
}

void IronSourceWrapper::InterstitialAdClicked() {
    Log("Event interstitial ad clicked");
    TrackEvent(EVENT_CLICK, location_showing, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::InterstitialAdOpened() {
    Log("Event interstitial ad opened");
    TrackEvent(EVENT_SHOW, location_showing, AdData::TYPE_INTERSTITIAL);
}

// Closing always counts as completed, because there is no reward to wait for. Emptying the unit
// here is what allows the next LoadAd.
void IronSourceWrapper::InterstitialAdClosed() {
    Log("Event interstitial ad closed");
    AdCompleted(true);
    state = STATE_ENABLED;
    TrackEvent(EVENT_FINISHED, location_showing, AdData::TYPE_INTERSTITIAL);
    SetAdEmpty(std::nullopt, AdData::TYPE_INTERSTITIAL);
}

void IronSourceWrapper::RewardedVideoAdOpened() {
    Log("Event video ad opened");
    TrackEvent(EVENT_SHOW, location_showing, AdData::TYPE_VIDEO);
}

void IronSourceWrapper::RewardedVideoAdClosed() {
    Log("Event video ad closed");
    wait_for_reward = true;  // the completion follows in Update
    // Each close starts a full wait, whatever count was left behind.
    iteration_count = 0;
}

// A second route to the loaded state beside the poll in Update; losing availability marks the
// video as failed to load.
void IronSourceWrapper::RewardedVideoAvailabilityChanged(bool available) {
    Log(std::string("Event video ad availability changed to ") + (available ? "True" : "False"));
    if (available)
        SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
    else
        SetAdFailedToLoad(std::nullopt, AdData::TYPE_VIDEO);
}

void IronSourceWrapper::RewardedVideoAdStarted() { Log("Event video ad started"); }

void IronSourceWrapper::RewardedVideoAdEnded() { Log("Event video ad ended"); }

// May come before or after the close event. It only sets the flag, and Update turns it into a
// completion once the video has closed.
void IronSourceWrapper::RewardedVideoAdRewarded() {
    Log("Event video ad gave reward");
    completed = true;
}

void IronSourceWrapper::RewardedVideoAdShowFailed() {
    Log("Event failed to show video ad");
    SetAdFailedToLoad(std::nullopt, AdData::TYPE_VIDEO);
}

void IronSourceWrapper::RewardedVideoAdClicked() {
    Log("Event video ad clicked");
    TrackEvent(EVENT_CLICK, location_showing, AdData::TYPE_VIDEO);
}

// Reports the load only; the banner remains hidden until ShowAd.
void IronSourceWrapper::BannerAdLoaded() {
    Log("Event banner ad loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_BANNER);
}

void IronSourceWrapper::BannerAdLoadFailed() {
    Log("Event failed to load banner ad");
    SetAdFailedToLoad(std::nullopt, AdData::TYPE_BANNER);
}

void IronSourceWrapper::BannerAdClicked() {
    Log("Event banner ad clicked");
    TrackEvent(EVENT_CLICK, location_showing, AdData::TYPE_BANNER);
}

// Log only: for banners this adapter tracks clicks, but no show or finish events.
void IronSourceWrapper::BannerAdScreenPresented() { Log("Event banner ad shown"); }

void IronSourceWrapper::BannerAdScreenDismissed() { Log("Event banner ad closed"); }

void IronSourceWrapper::BannerAdLeftApplication() { Log("Event banner ad left application"); }

}  // namespace Kelvanto
