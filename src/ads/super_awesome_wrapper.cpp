/*
 * Connects the ad service base class to the SuperAwesome SDK. SetData picks the app key, Init
 * configures the SDK and registers this object for its events, and LoadAd and ShowAd turn a unit's
 * key text into placement ids for the SDK calls. The outcome comes back through the two event
 * methods, which meet in OnEvent and become unit states, tracking events and the completed flag.
 * Update adds a second way to the loaded state by polling. SetData has to run before Init, because
 * Init stops early, without STATE_ENABLED, when the app key is empty.
 */
#include "ads/super_awesome_wrapper.h"

#include <charconv>

#include "ads/ad_services.h"
#include "foundation/app_config_data.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "foundation/app_config.h"

namespace Kelvanto {
namespace {
using Utils::Debug::SDKDebug;
void Log(const std::string& line) { SDKDebug::Log(SDKDebug::ServiceName::SuperAwesome, line); }

// The switch has no default, so a value that matches no case ends at "unknown" and the log line is
// still complete.
const char* EventWords(SAEvent event) {
    switch (event) {
        case SAEvent::adLoaded: return "loaded";
        case SAEvent::adEmpty: return "empty";
        case SAEvent::adFailedToLoad: return "failed to load";
        case SAEvent::adAlreadyLoaded: return "already loaded";
        case SAEvent::adShown: return "shown";
        case SAEvent::adFailedToShow: return "failed to show";
        case SAEvent::adClicked: return "clicked";
        case SAEvent::adEnded: return "ended";
        case SAEvent::adClosed: return "closed";
    }
    return "unknown";
}
}  // namespace

SuperAwesomeWrapper::SuperAwesomeWrapper() { service_id = SERVICE_SUPER_AWESOME; }

// Splits at each ";" and keeps empty pieces, so the result holds at least one id: "12;abc;34"
// gives 12, 0, 34, "5;" gives 5, 0, and an empty text gives a single 0. LoadAd depends on this
// when it draws an index from the list.
std::vector<int> SuperAwesomeWrapper::PlacementIds(const std::string& key) {
    std::vector<int> ids;
    size_t start = 0;
    while (true) {
        const size_t end = key.find(';', start);
        const std::string piece = key.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int id = 0;
        const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // from_chars has to use up the whole piece: "7x" stops before the x, " 7" fails on the
        // blank and a number too large for int reports an error, so these become 0 as well.
        if (error != std::errc() || ptr != piece.data() + piece.size()) id = 0;  // not a number
        ids.push_back(id);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return ids;
}

std::vector<int> SuperAwesomeWrapper::IdsOf(const AdData& ad) const {
    return PlacementIds(AdServices::age_over_kids_protection_limit ? ad.key_no_comp : ad.key);
}

void SuperAwesomeWrapper::SetData(const AppConfigAdNetwork& data) {
    AdService::SetData(data);
    // Without settings app_key keeps its former value, which is empty at first and makes Init
    // stop.
    if (!data.settings) return;
    app_key = AdServices::age_over_kids_protection_limit ? data.settings->key1_no_comp : data.settings->key1;
}

std::vector<std::string> SuperAwesomeWrapper::GetVersions() { return {"SuperAwesome SDK: 7.2.19"}; }

void SuperAwesomeWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::SuperAwesome);
    Log("SuperAwesome: Init");
    // The key only decides whether the service starts; no SDK call below receives it.
    if (app_key.empty()) return;
    ISuperAwesomeSdk& sdk = SuperAwesomeSdk::Get();
    // Shares ownership with the service but points at its SuperAwesomeEvents base, so the service
    // lives as long as a copy of this pointer is held. shared_from_this needs the wrapper to be
    // owned by a shared_ptr before Init runs.
    auto events = std::shared_ptr<SuperAwesomeEvents>(shared_from_this(), this);
    sdk.initAwesomeAds(true);
    sdk.interstitialSetConfigurationProduction();
    sdk.interstitialSetTestMode(false);
    sdk.interstitialSetOrientationAny();
    sdk.interstitialSetCallback(events);
    sdk.videoSetConfigurationProduction();
    sdk.videoSetTestMode(false);
    sdk.videoSetOrientationAny();
    // With a close button a video can be left early. If adClosed then arrives with no adEnded
    // before it, OnEvent reports the ad as not completed.
    if (AppConfig::settings.super_awesome_skipable_ads) {
        sdk.videoSetCloseButton(true);
        sdk.videoSetCloseButtonWarning(true);
    } else {
        sdk.videoSetCloseButton(false);
    }
    sdk.videoSetCallback(events);
    state = STATE_ENABLED;
}

bool SuperAwesomeWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    try {
        const std::vector<int> ids = IdsOf(*ad);
        // The index is not checked, so this relies on Range leaving out its upper bound: with
        // three ids it must give 0, 1 or 2.
        const int id = ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            // Only the first unit of this type is kept for polling; a second one is loaded too but
            // does not replace it.
            if (!interstitial_ad) interstitial_ad = ad;
            ad->SetStartedLoading();
            Log("SuperAwesome: Load Interstitial ad with key: " + std::to_string(id));
            SuperAwesomeSdk::Get().interstitialLoad(id);
            return true;
        }
        if (ad->type == AdData::TYPE_VIDEO) {
            if (!rewarded_video_ad) rewarded_video_ad = ad;
            ad->SetStartedLoading();
            Log("SuperAwesome: Load Video ad with key: " + std::to_string(id));
            SuperAwesomeSdk::Get().videoLoad(id);
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SuperAwesome: LoadAd exception: ") + e.what());
        return false;
    }
}

bool SuperAwesomeWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    if (!ad) return false;
    const bool video = ad->type == AdData::TYPE_VIDEO;
    if (!video && ad->type != AdData::TYPE_INTERSTITIAL) return false;
    try {
        ISuperAwesomeSdk& sdk = SuperAwesomeSdk::Get();
        auto available = [&](int id) { return video ? sdk.videoHasAdAvailable(id) : sdk.interstitialHasAdAvailable(id); };
        // Stays 0 if no candidate has an ad. The check after the loop then asks about 0, and a
        // "no" empties the unit and refuses the show.
        int id = 0;
        for (int candidate : IdsOf(*ad)) {
            if (available(candidate)) {
                id = candidate;
                break;
            }
        }
        if (!available(id)) {
            ad->SetEmpty();
            return false;
        }
        if (video) {
            Log("SuperAwesome: Show Video ad with key: " + std::to_string(id));
            sdk.videoPlay(id);
        } else {
            Log("SuperAwesome: Show Interstitial ad with key: " + std::to_string(id));
            sdk.interstitialPlay(id);
        }
        // PollAvailability works only in STATE_ENABLED, so this also holds back the polling while
        // the ad is up.
        state = STATE_SHOWING_AD;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SuperAwesome: ShowAd exception: ") + e.what());
        return false;
    }
}

void SuperAwesomeWrapper::Update() {
    AdService::Update();
    availability_timeout -= engine::Time::deltaTime();
    if (availability_timeout > 0) return;
    PollAvailability();
    // Restarts from the full limit and drops the overshoot: 0.01 s left and a frame of 0.03 s give
    // -0.02, a poll, and then 10 rather than 9.98.
    availability_timeout = AVAILABILITY_TIME_LIMIT;
}

void SuperAwesomeWrapper::PollAvailability() {
    if (state != STATE_ENABLED) return;
    ISuperAwesomeSdk& sdk = SuperAwesomeSdk::Get();
    // Units that are loading or loaded are left alone. The poll is for a unit that counts as empty
    // here although the SDK has an ad for one of its ids.
    if (interstitial_ad && interstitial_ad->state == AdData::STATE_EMPTY)
        for (int id : IdsOf(*interstitial_ad))
            if (sdk.interstitialHasAdAvailable(id)) SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL);
    if (rewarded_video_ad && rewarded_video_ad->state == AdData::STATE_EMPTY)
        for (int id : IdsOf(*rewarded_video_ad))
            if (sdk.videoHasAdAvailable(id)) SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
}

void SuperAwesomeWrapper::OnInterstitialEvent(int placement_id, SAEvent event) { OnEvent(false, placement_id, event); }

void SuperAwesomeWrapper::OnVideoEvent(int placement_id, SAEvent event) { OnEvent(true, placement_id, event); }

// The placement id goes only into the log line; states and tracking go by ad type.
void SuperAwesomeWrapper::OnEvent(bool video, int placement_id, SAEvent event) {
    const std::string type = video ? AdData::TYPE_VIDEO : AdData::TYPE_INTERSTITIAL;
    Log(std::string("SuperAwesome: Event ") + (video ? "Video" : "Interstitial") + " ad " + EventWords(event) +
        " with placement id: " + std::to_string(placement_id));
    switch (event) {
        case SAEvent::adLoaded:
            SetAdLoaded(std::nullopt, type);
            TrackEvent(EVENT_LOADED, location_showing, type);
            break;
        case SAEvent::adEmpty:
        case SAEvent::adFailedToLoad:
            SetAdEmpty(std::nullopt, type);
            break;
        // Sends no EVENT_LOADED, so an ad the SDK already had is not tracked as another load.
        case SAEvent::adAlreadyLoaded:
            SetAdLoaded(std::nullopt, type);
            break;
        case SAEvent::adShown:
            AdStarted();
            // An interstitial counts as completed once shown, a video only after adEnded. Shown
            // then closed gives AdCompleted(false) for a video; shown, ended, closed gives
            // AdCompleted(true).
            completed = !video;
            TrackEvent(EVENT_SHOW, location_showing, type);
            break;
        case SAEvent::adFailedToShow:
            AdCompleted(false);
            break;
        case SAEvent::adClicked:
            TrackEvent(EVENT_CLICK, location_showing, type);
            break;
        case SAEvent::adEnded:
            if (video) completed = true;
            break;
        case SAEvent::adClosed:
            AdCompleted(completed);
            TrackEvent(EVENT_FINISHED, location_showing, type);
            SetAdEmpty(std::nullopt, type);
            break;
    }
}

}  // namespace Kelvanto
