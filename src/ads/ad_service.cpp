/*
 * Holds the behaviour shared by ad-network adapters: settings, the show lock, unit states and
 * event tracking. Network events come in with a key and type, and the matching units in the
 * adapter's list change state. A show is remembered by ShowAd, timed by Update while the state
 * says an ad is showing, and ended by AdCompleted. TrackEvent updates the session counters shared
 * by all adapters, then passes the event to analytics and to the tracker request.
 */
#include "ads/ad_service.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "diagnostics/debug_console.h"
#include "diagnostics/key_mask.h"
#include "engine/core/time.h"
#include "engine/net/url.h"
#include "foundation/analytics_helper.h"
#include "foundation/app_config.h"
#include "foundation/jotterel_wrapper.h"
#include "foundation/stats_tracker.h"

namespace Kelvanto {

void AdService::SetData(const AppConfigAdNetwork& data) {
    title = data.title;
    // A record without settings still replaces the title but leaves the limits and test mode as
    // they were. Units copy their limit when SetAdService runs, so one attached earlier needs
    // SetMaxAttempts again to see new values.
    if (data.settings) {
        const AppConfigAdNetworkSettings& s = *data.settings;
        max_interstitial_attempts = s.max_interstitial_attempts;
        max_interstitial_video_attempts = s.max_interstitial_video_attempts;
        max_rewarded_video_attempts = s.max_rewarded_video_attempts;
        max_panel_attempts = s.max_panel_attempts;
        max_banner_attempts = s.max_banner_attempts;
        test_mode = s.test_mode > 0;
    }
}

std::vector<std::string> AdService::GetVersions() { return {}; }

void AdService::Init() {}

bool AdService::LoadAd(const std::shared_ptr<AdData>&, const std::optional<AdPreferences>&) { return true; }

void AdService::HidePanelAd(bool) {}

void AdService::HideBannerAd() {}

// The state is left alone here, so the lock in Update starts counting only once the state becomes
// STATE_SHOWING_AD. A null unit clears both remembered values, and an expired entry leaves the
// location null.
bool AdService::ShowAd(const std::shared_ptr<AdData>& ad) {
    ad_showing = ad;
    location_showing = ad ? ad->ad_location.lock() : nullptr;
    return true;
}

void AdService::Update() {
    if (state == STATE_ENABLED) {
        // Refilled on every enabled tick, so a show starts with the full 5 seconds. At 0.02
        // seconds a frame, that is about 250 frames.
        ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
    } else if (state == STATE_SHOWING_AD) {
        ad_failed_timeout -= engine::Time::deltaTime();
        if (ad_failed_timeout <= 0) {
            JotterelWrapper::LogError(JotterelWrapper::LOG_CATEGORY_ADS,
                                      JotterelWrapper::GetAdNetworkObjectByServiceID(service_id),
                                      JotterelWrapper::LOG_TYPE_ADS_REMOVED_SHOW_LOCK, "");
            // A timed-out show counts as completed, and the return to STATE_ENABLED lets the next
            // tick refill the lock.
            AdCompleted(true);
        }
    }
}

namespace {
// An empty key is still compared as text; only nullopt skips the key test.
bool Matches(const AdData& ad, const std::optional<std::string>& key, const std::string& type) {
    return ad.type == type && (!key || ad.key == *key);
}
}  // namespace

void AdService::SetAdLoaded(const std::optional<std::string>& key, const std::string& type) {
    // There is no early exit, so all units sharing the key and type change together.
    for (const auto& ad : ads)
        if (Matches(*ad, key, type)) ad->SetLoaded();
}

void AdService::SetAdEmpty(const std::optional<std::string>& key, const std::string& type) {
    for (const auto& ad : ads)
        if (Matches(*ad, key, type)) ad->SetEmpty();
}

void AdService::SetAdFailedToLoad(const std::optional<std::string>& key, const std::string& type) {
    // Each report raises the attempt count, so reporting one load as both failed and empty
    // lengthens the back-off by two steps.
    for (const auto& ad : ads)
        if (Matches(*ad, key, type)) ad->SetFailedToLoad();
}

void AdService::SetAdShown(const std::optional<std::string>&, const std::string&) {}

int AdService::GetAdState(const std::optional<std::string>& key, const std::string& type) const {
    for (const auto& ad : ads)
        if (Matches(*ad, key, type)) return ad->state;
    // Distinct from STATE_EMPTY, which is 0, so callers can tell an unknown unit from an empty
    // one.
    return -1;
}

void AdService::AdStarted() { ad_started = true; }

void AdService::AdCompleted(bool completed) {
    ad_completed = completed;
    state = STATE_ENABLED;
    using Utils::Debug::Console::DebugConsole;
    // The shown unit is not cleared when the ad ends, so its type can still be read here.
    if (DebugConsole* console = DebugConsole::instance.Get(); console && title && ad_showing)
        console->UpdateLastAdInfo(*title, ad_showing->type, ad_completed);
}

bool AdService::CanShowAd(const std::shared_ptr<AdData>&) const { return state == STATE_ENABLED; }

void AdService::UpdateSessionAdStats(const std::string& event_type, const std::string& ad_type) {
    if (event_type != EVENT_SHOW) return;
    if (ad_type == AdData::TYPE_INTERSTITIAL)
        ++AdServices::interstitials_shown;
    else if (ad_type == AdData::TYPE_INTERSTITIAL_VIDEO)
        ++AdServices::interstitial_videos_shown;
    else if (ad_type == AdData::TYPE_VIDEO)
        ++AdServices::rewarded_videos_shown;
    else
        return;
    // Reached only by the three types above; a banner or panel returns before it and leaves the
    // total unchanged.
    ++AdServices::total_shown;
}

std::string AdService::BuildTrackerUrl(const std::string& link, const std::string& event_type,
                                       const std::string& network, const std::string& ad_type,
                                       int total_shown, const AdLocation* location) {
    // Every value is data: configuration text cannot break the request or add keys to it.
    auto v = [](const std::string& text) { return engine::Url::EscapeDataString(text); };
    // The link is used as it stands, and only the text values added to it are escaped.
    std::string url = link;
    if (link.find('?') == std::string::npos)
        url += "?";
    else if (!link.ends_with('?') && !link.ends_with('&'))
        url += "&";  // the link carries a query of its own
    url += "action=" + v(event_type) + "&ad_network=" + v(network) + "&ad_type=" + v(ad_type);
    if (event_type == EVENT_SHOW) {
        const bool counted = ad_type == AdData::TYPE_VIDEO || ad_type == AdData::TYPE_INTERSTITIAL_VIDEO ||
                             ad_type == AdData::TYPE_INTERSTITIAL;
        // With a total of 7, a rewarded video sends 7 and a banner sends 0.
        url += "&ad_count=" + std::to_string(counted ? total_shown : 0);
    }
    if (location) {
        url += "&ad_id=" + std::to_string(location->ad_id) +
               "&ad_key=" + v(location->ad ? location->ad->key : "") +
               "&ad_location=" + v(location->keyword.keyword()) +
               "&ad_campaign_id=" + std::to_string(location->campaign_id);
    }
    return url;
}

void AdService::TrackEvent(const std::optional<std::string>& event_type,
                           const std::shared_ptr<AdLocation>& location,
                           const std::optional<std::string>& ad_type) {
    // Without a title the event is dropped before counting, so the session totals do not move
    // either.
    if (!event_type || !ad_type || !title) return;
    if (*event_type == EVENT_REQUEST && !AppConfig::settings.ad_requests_tracker_enabled) return;
    // Must run before the request is built, so that the total includes this show: the third one
    // sends ad_count=3.
    UpdateSessionAdStats(*event_type, *ad_type);
    AnalyticsHelper::TrackAdImpressions(*title, *event_type, location ? location->keyword.keyword() : "",
                                        *ad_type);
    StatsTracker::CallUrl(BuildTrackerUrl(AppConfig::settings.ad_tracker_link, *event_type, *title, *ad_type,
                                          AdServices::total_shown, location.get()));
}

std::string AdService::MaskedKey(const std::string& key) { return KeyMask::Mask(key); }

}  // namespace Kelvanto
