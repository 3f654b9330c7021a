/*
 * Runs Kidoz interstitials and rewarded videos for the mediation: requests go to the SDK, and its
 * callbacks come back as ad states, tracking and end-of-ad results. SetData has to come before
 * Init, which needs both keys and registers this object as the SDK's listener. After that LoadAd
 * and ShowAd only start things, and the callbacks finish them. The field `completed` is set while
 * an ad is open and read when it closes.
 */
#include "ads/kidoz_wrapper.h"

#include "ads/ad_services.h"
#include "foundation/app_config_data.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/log.h"

namespace Kelvanto {
namespace {
using Utils::Debug::SDKDebug;
void Log(const std::string& line) { SDKDebug::Log(SDKDebug::ServiceName::Kidoz, line); }
}  // namespace

KidozWrapper::KidozWrapper() { service_id = SERVICE_KIDOZ; }

// Without settings the two keys keep their previous values, so a fresh adapter stays without keys
// and Init will not enable it.
void KidozWrapper::SetData(const AppConfigAdNetwork& data) {
    AdService::SetData(data);
    if (!data.settings) return;
    // One flag selects both keys, so the id and token come from the same pair. It is read at this
    // moment; a later change needs another SetData.
    const bool noComp = AdServices::age_over_kids_protection_limit;
    dev_id = noComp ? data.settings->key1_no_comp : data.settings->key1;
    token = noComp ? data.settings->key2_no_comp : data.settings->key2;
}

// A fixed text, not asked of the SDK, so it has to be edited when the SDK is updated.
std::vector<std::string> KidozWrapper::GetVersions() { return {"Kidoz SDK: 8.9.0"}; }

void KidozWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::Kidoz);
    // With either key missing, Init returns quietly: nothing is thrown and the state does not
    // become enabled.
    if (dev_id.empty() || token.empty()) return;
    IKidozSdk& sdk = KidozSdk::Get();
    sdk.init(dev_id, token);
    // Shares ownership with the existing shared_ptr but points at the KidozEvents base. A new
    // shared_ptr made from `this` alone would count owners separately and delete the object twice.
    // The adapter must already be held by a shared_ptr, or shared_from_this() throws.
    sdk.Subscribe(std::shared_ptr<KidozEvents>(shared_from_this(), this));
    Log("Kidoz: Init");
    state = STATE_ENABLED;
}

bool KidozWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    try {
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            Log("Kidoz: Load interstitial ad");
            // Marked first, so that a ready callback arriving during the call is not overwritten.
            ad->SetStartedLoading();
            KidozSdk::Get().loadInterstitialAd(false);
            return true;
        }
        if (ad->type == AdData::TYPE_VIDEO) {
            Log("Kidoz: Load video ad");
            ad->SetStartedLoading();
            KidozSdk::Get().loadRewardedAd(false);
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Kidoz LoadAd exception: ") + e.what());
        return false;
    }
}

bool KidozWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    if (!ad) return false;
    try {
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            Log("Kidoz: Show interstitial ad");
            ad->SetEmpty();
            KidozSdk::Get().showInterstitial();
        } else if (ad->type == AdData::TYPE_VIDEO) {
            Log("Kidoz: Show video ad");
            ad->SetEmpty();
            KidozSdk::Get().showRewarded();
        } else {
            return false;
        }
        // Reached only after a show call that returned normally, so an exception or an unsupported
        // type leaves the state as it was.
        state = STATE_SHOWING_AD;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Kidoz ShowAd exception: ") + e.what());
        return false;
    }
}

void KidozWrapper::InterstitialOpen() {
    Log("Kidoz: Interstitial ad opened");
    AdStarted();
    completed = true;
    TrackEvent(EVENT_SHOW, location_showing, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::InterstitialClose() {
    Log("Kidoz: Interstitial ad closed");
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::InterstitialReady() {
    Log("Kidoz: Interstitial ad loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL);
    TrackEvent(EVENT_LOADED, location_showing, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::InterstitialLoadFail() { Log("Kidoz: Interstitial ad failed to load"); }

void KidozWrapper::InterstitialNoOffers() { Log("Kidoz: Interstitial ad no fill"); }

void KidozWrapper::RewardedDone() {
    Log("Kidoz: Rewarded video ad completed");
    completed = true;
}

void KidozWrapper::RewardedVideoStarted() {
    Log("Kidoz: Rewarded video ad started");
    AdStarted();
    // Clears the result of an earlier ad; RewardedDone has to set it again before the close.
    completed = false;
    TrackEvent(EVENT_SHOW, location_showing, AdData::TYPE_VIDEO);
}

// Only logged, because RewardedVideoStarted already calls AdStarted; doing it here too would start
// the same ad twice.
void KidozWrapper::RewardedOpen() { Log("Kidoz: Rewarded video ad opened"); }

void KidozWrapper::RewardedClose() {
    Log("Kidoz: Rewarded video ad closed");
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, AdData::TYPE_VIDEO);
}

void KidozWrapper::RewardedReady() {
    Log("Kidoz: Rewarded video loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
    TrackEvent(EVENT_LOADED, location_showing, AdData::TYPE_VIDEO);
}

void KidozWrapper::RewardedLoadFail() { Log("Kidoz: Rewarded video failed to load"); }

void KidozWrapper::RewardedNoOffers() { Log("Kidoz: Rewarded video no fill"); }

}  // namespace Kelvanto
