/*
 * Connects the game's ad units to the Chartboost SDK for interstitials and rewarded videos.
 * SetData picks the app credentials, Init starts the SDK and subscribes the adapter to its events,
 * and LoadAd and ShowAd then send requests by location. Results come back later through the event
 * methods, which update unit states, report start and completion to the base service and track
 * analytics events. SetData has to run before Init, since Init gives up without an app id and
 * signature. For videos, the completed flag carries the reward from the completion event to the
 * dismiss event.
 */
#include "ads/chartboost_wrapper.h"

#include "ads/ad_services.h"
#include "foundation/app_config_data.h"
#include "diagnostics/sdk_debug.h"
#include "foundation/app_config.h"

namespace Kelvanto {
namespace {
using Utils::Debug::SDKDebug;
void Log(const std::string& line) { SDKDebug::Log(SDKDebug::ServiceName::Chartboost, line); }
}  // namespace

ChartboostWrapper::ChartboostWrapper() { service_id = SERVICE_CHARTBOOST; }

// Without settings the credentials keep their earlier values, which are empty on a fresh adapter,
// so Init then stops early.
void ChartboostWrapper::SetData(const AppConfigAdNetwork& data) {
    AdService::SetData(data);
    if (!data.settings) return;
    // The age flag is read once here, so a later change reaches app_id and app_signature only
    // through another SetData, while KeyOf follows it at once.
    const bool noComp = AdServices::age_over_kids_protection_limit;
    app_id = noComp ? data.settings->key1_no_comp : data.settings->key1;
    app_signature = noComp ? data.settings->key2_no_comp : data.settings->key2;
}

// Fixed text, not asked of the SDK, so it has to be edited by hand when the SDK is replaced.
std::vector<std::string> ChartboostWrapper::GetVersions() { return {"Chartboost SDK: 8.1.0"}; }

void ChartboostWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::Chartboost);
    Log("Chartboost: Init, App ID: " + MaskedKey(app_id));
    // Leaving here keeps state as it was, and neither the SDK setup nor the subscription takes
    // place.
    if (app_id.empty() || app_signature.empty()) return;
    IChartboostSdk& sdk = ChartboostSdk::Get();
    if (AppConfig::platform_name == AppConfig::PLATFORM_NAME_AMAZON) sdk.SetAsAmazon();
    sdk.CreateWithAppId(app_id, app_signature);
    // The aliasing shared_ptr points at the ChartboostEvents base but shares ownership of the
    // whole adapter. shared_from_this needs the adapter to be held by a shared_ptr already;
    // otherwise it throws std::bad_weak_ptr.
    sdk.Subscribe(std::shared_ptr<ChartboostEvents>(shared_from_this(), this));
    state = STATE_ENABLED;
}

const std::string& ChartboostWrapper::KeyOf(const AdData& ad) const {
    return AdServices::age_over_kids_protection_limit ? ad.key_no_comp : ad.key;
}

bool ChartboostWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    // Only an empty unit may start a load, so repeated calls for a unit that is loading or loaded
    // send no second request.
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    try {
        const std::string key = KeyOf(*ad);
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            // Marked before the request goes out, so an event that arrives during the call already
            // finds the unit loading.
            ad->SetStartedLoading();
            Log("Chartboost: LoadAd, Interstitial ad, Location: " + key);
            ChartboostSdk::Get().cacheInterstitial(key);
            return true;
        }
        if (ad->type == AdData::TYPE_VIDEO) {
            ad->SetStartedLoading();
            Log("Chartboost: LoadAd, Video ad, Location: " + key);
            ChartboostSdk::Get().cacheRewardedVideo(key);
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        Log(std::string("Chartboost: LoadAd, Exception: ") + e.what());
        return false;
    }
}

// The base ShowAd runs even for a null unit, as the null check comes after it. True means the show
// was requested; the display itself is reported by the ShouldDisplay events.
bool ChartboostWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    if (!ad) return false;
    try {
        const std::string key = KeyOf(*ad);
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            // Emptied as soon as the show is requested, which lets LoadAd accept the unit again;
            // the dismiss event does not empty it.
            ad->SetEmpty();
            Log("Chartboost: ShowAd, Interstitial ad, Location: " + key);
            ChartboostSdk::Get().showInterstitial(key);
        } else if (ad->type == AdData::TYPE_VIDEO) {
            ad->SetEmpty();
            Log("Chartboost: ShowAd, Video ad, Location: " + key);
            ChartboostSdk::Get().showRewardedVideo(key);
        } else {
            return false;
        }
        state = STATE_SHOWING_AD;
        return true;
    } catch (const std::exception& e) {
        Log(std::string("Chartboost: ShowAd, Exception: ") + e.what());
        return false;
    }
}

// Asked by the SDK before it displays; returning true lets the ad appear, so the start is reported
// and the show tracked here. Tracking uses location_showing, not the Chartboost location passed
// in.
bool ChartboostWrapper::ShouldDisplayInterstitial(const std::string& location) {
    Log("Chartboost: Event: ShouldDisplayInterstitial, Location: " + location);
    AdStarted();
    TrackEvent(EVENT_SHOW, location_showing, AdData::TYPE_INTERSTITIAL);
    return true;
}

void ChartboostWrapper::DidCacheInterstitial(const std::string& location) {
    Log("Chartboost: Event: DidCacheInterstitial, Location: " + location);
    SetAdLoaded(location, AdData::TYPE_INTERSTITIAL);
    TrackEvent(EVENT_LOADED, location_showing, AdData::TYPE_INTERSTITIAL);
}

void ChartboostWrapper::DidClickInterstitial(const std::string& location) {
    Log("Chartboost: Event: DidClickInterstitial, Location: " + location);
    TrackEvent(EVENT_CLICK, location_showing, AdData::TYPE_INTERSTITIAL);
}

// Log only: the show is finished in DidDismissInterstitial, and completing it here too would
// report it twice.
void ChartboostWrapper::DidCloseInterstitial(const std::string& location) {
    Log("Chartboost: Event: DidCloseInterstitial, Location: " + location);
}

// An interstitial has no reward to earn, so each dismissal counts as completed.
void ChartboostWrapper::DidDismissInterstitial(const std::string& location) {
    Log("Chartboost: Event: DidDismissInterstitial, Location: " + location);
    completed = true;
    AdCompleted(true);
    TrackEvent(EVENT_FINISHED, location_showing, AdData::TYPE_INTERSTITIAL);
}

void ChartboostWrapper::DidFailToLoadInterstitial(const std::string& location, const std::string& error) {
    // The unit runs into its load time-out.
    Log("Chartboost: Event: DidFailToLoadInterstitial, Location: " + location + ", Error: " + error);
}

bool ChartboostWrapper::ShouldDisplayRewardedVideo(const std::string& location) {
    Log("Chartboost: Event: ShouldDisplayRewardedVideo, Location: " + location);
    AdStarted();
    // Clears the result of the previous video, so that an old reward cannot count for this one.
    completed = false;
    TrackEvent(EVENT_SHOW, location_showing, AdData::TYPE_VIDEO);
    return true;
}

void ChartboostWrapper::DidCacheRewardedVideo(const std::string& location) {
    Log("Chartboost: Event: DidCacheRewardedVideo, Location: " + location);
    SetAdLoaded(location, AdData::TYPE_VIDEO);
    TrackEvent(EVENT_LOADED, location_showing, AdData::TYPE_VIDEO);
}

void ChartboostWrapper::DidClickRewardedVideo(const std::string& location) {
    Log("Chartboost: Event: DidClickRewardedVideo, Location: " + location);
    TrackEvent(EVENT_CLICK, location_showing, AdData::TYPE_VIDEO);
}

void ChartboostWrapper::DidCloseRewardedVideo(const std::string& location) {
    Log("Chartboost: Event: DidCloseRewardedVideo, Location: " + location);
}

// Passes on whether DidCompleteRewardedVideo came since the display began: a video closed halfway
// gives AdCompleted(false), one watched to the end AdCompleted(true). The completion event
// therefore has to arrive before this one.
void ChartboostWrapper::DidDismissRewardedVideo(const std::string& location) {
    Log("Chartboost: Event: DidDismissRewardedVideo, Location: " + location);
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, AdData::TYPE_VIDEO);
}

// Only remembers that the reward was earned; the amount is logged and not used further.
void ChartboostWrapper::DidCompleteRewardedVideo(const std::string& location, int reward) {
    Log("Chartboost: Event: DidCompleteRewardedVideo, Location: " + location + ", Reward: " + std::to_string(reward));
    completed = true;
}

// Changes no unit state, just like the interstitial failure. The log line names the event
// DidFailToLoadVideo, which matters when searching logs.
void ChartboostWrapper::DidFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    Log("Chartboost: Event: DidFailToLoadVideo, Location: " + location + ", Error: " + error);
}

void ChartboostWrapper::WillDisplayVideo(const std::string& location) {
    Log("Chartboost: Event: WillDisplayVideo, Location: " + location);
}

}  // namespace Kelvanto
