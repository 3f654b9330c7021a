/*
 * Connects the mediation's AdService interface to the facade KelvAds: settings and requests go
 * out, and events come back as ad states, tracking and end-of-ad results. LoadAd and ShowAd start
 * something and return; the event handlers finish the work when the network reports. The field
 * `completed` carries the result from the opened or completed event to the closed event, which
 * hands it to AdCompleted. Init has to run before anything else, because it sets up the bridge,
 * sends the settings and attaches the handlers.
 */
#include "ads/kelvanto_wrapper.h"

#include <stdexcept>

#include "ads/kelv_ads.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/log.h"
#include "foundation/app_config.h"
#include "foundation/saved_data.h"

namespace Kelvanto {
namespace {
using Ads::KelvAds;
using Ads::KelvAdsEvent;
using Utils::Debug::SDKDebug;
void Log(const std::string& line) { SDKDebug::Log(SDKDebug::ServiceName::KelvAds, line); }

// Rethrows the captured exception to get at its text, since an exception_ptr cannot be inspected
// directly. The pointer must not be null, as rethrowing null is undefined; both callers pass
// std::current_exception() from inside a catch block, where it is set. A thrown value not derived
// from std::exception, such as an int, gives "unknown error".
std::string Message(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        // The text is copied into the returned string here, because what() points into an
        // exception object that may be gone after the catch block.
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

KelvantoWrapper::KelvantoWrapper() { service_id = SERVICE_KELVANTO; }

KelvantoWrapper::~KelvantoWrapper() { Unsubscribe(); }

// Cancels each subscription before dropping the list. A repeated call finds the list empty and
// does nothing.
void KelvantoWrapper::Unsubscribe() {
    for (auto& subscription : subscriptions_) subscription.Cancel();
    subscriptions_.clear();
}

// Turns a member function into a callback for one event and keeps its subscription for the
// destructor to cancel. The adapter must already be owned by a shared_ptr; otherwise
// weak_from_this() is empty and no event gets through. A strong pointer in the callback would keep
// the adapter alive, so the destructor that cancels it could not run.
void KelvantoWrapper::Subscribe(Ads::KelvAdsEventHandler& event, Handler handler) {
    std::weak_ptr<AdService> weak = weak_from_this();
    subscriptions_.push_back(event.Subscribe([weak, handler](const KelvAdsEvent& e) {
        // The locked pointer keeps the adapter alive until the handler returns, even if its last
        // other owner lets go meanwhile. The static cast holds because the weak pointer was taken
        // from this same KelvantoWrapper.
        if (auto self = std::static_pointer_cast<KelvantoWrapper>(weak.lock())) ((*self).*handler)(e);
    }));
}

// Meant to run once per adapter: a second run would append another set of subscriptions, and each
// event would then be handled twice.
void KelvantoWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::KelvAds);
    // Checked before the first facade call, so a missing object stops Init with no settings sent,
    // no handlers attached and the state unchanged.
    if (!KelvAds::instance) throw std::runtime_error("KelvAds: the facade object \"Kelvanto\" is missing");
    // Must precede the settings: on Android an operation without a bridge does nothing, so a
    // setting sent earlier would be lost.
    KelvAds::InitNativeBridge();

    // The settings are read during Init only, so a later change in the configuration does not
    // reach the network through this adapter.
    const AppConfigSettings& s = AppConfig::settings;
    KelvAds::SetDebugMode(s.kelv_ads_debug_enabled);
    KelvAds::SetCacheIdleTimeout(s.kelv_ads_cache_idle_timeout);
    KelvAds::SetCacheFailedTimeout(s.kelv_ads_cache_failed_timeout);
    KelvAds::SetCacheHandleTimeout(s.kelv_ads_cache_handle_timeout);
    KelvAds::SetConnectionSpeedLimit(s.kelv_ads_connection_speed_limit);
    KelvAds::SetConnectionTimeout(s.kelv_ads_connection_timeout);
    KelvAds::SetSpeedTestPacketUrl(s.kelv_ads_speed_test_packet_url);
    KelvAds::SetSpeedTestPacketSize(s.kelv_ads_speed_test_packet_size);
    KelvAds::SetVastUrl(s.kelv_ads_vast_url);
    KelvAds::SetCacheStaticLimit(s.kelv_ads_cache_static_limit);
    KelvAds::SetCacheVideoLimit(s.kelv_ads_cache_video_limit);
    KelvAds::SetCachePanelLimit(s.kelv_ads_cache_panel_limit);
    KelvAds::SetAutoCacheStaticState(s.kelv_ads_auto_cache_static_enabled);
    KelvAds::SetAutoCacheVideoState(s.kelv_ads_auto_cache_video_enabled);
    KelvAds::SetAutoCachePanelState(s.kelv_ads_auto_cache_panel_enabled);
    KelvAds::SetInstallTrackingUrl(s.kelv_ads_install_tracking_url);
    KelvAds::SetCloseableVideo(s.kelv_ads_closable_video_enabled);
    KelvAds::InterstitialVideoDuration(s.kelv_ads_video_interstitial_duration);
    KelvAds::SetSingularEnabled(s.kelv_ads_singular_enabled);
    KelvAds::SetCampaignCappingState(s.kelv_ads_capping_campaign_capping_enabled);
    KelvAds::SetCreativeCappingState(s.kelv_ads_capping_creative_capping_enabled);
    KelvAds::SetGameCappingState(s.kelv_ads_capping_game_capping_enabled);
    // The field names are not uniform: this one lacks the "capping" part that its neighbours carry
    // after "kelv_ads". Match them by the setter, not by pattern.
    KelvAds::SetCampaignInRowCappingState(s.kelv_ads_campaigns_in_a_row_capping_enabled);
    KelvAds::SetCreativeInRowCappingState(s.kelv_ads_capping_creative_in_a_row_capping_enabled);
    KelvAds::SetGameInRowCappingState(s.kelv_ads_capping_game_in_a_row_capping_enabled);
    // The setters speak of maximum loads where the configuration speaks of a maximum per session;
    // the flag is passed on unchanged.
    KelvAds::SetCampaignMaxLoadsCappingState(s.kelv_ads_capping_max_campaigns_per_session_capping_enabled);
    KelvAds::SetCreativeMaxLoadsCappingState(s.kelv_ads_capping_max_creatives_per_session_capping_enabled);
    KelvAds::SetGameMaxLoadsCappingState(s.kelv_ads_capping_max_game_per_session_capping_enabled);
    KelvAds::SetCampaignsCappedByAdType(s.kelv_ads_capping_campaigns_capped_by_ad_type);
    KelvAds::SetCreativeCappedByAdType(s.kelv_ads_capping_creatives_capped_by_ad_type);
    KelvAds::SetGamesCappedByAdType(s.kelv_ads_capping_games_by_ad_type);
    // The limits are sent whether or not the matching switch above is on.
    // SetCampaignInRowCappingState(false), for example, does not stop SetCampaignsInRowLimit from
    // being sent.
    KelvAds::SetCampaignsInRowLimit(s.kelv_ads_capping_limit_campaigns_in_a_row);
    KelvAds::SetCreativeInRowLimit(s.kelv_ads_capping_limit_creatives_in_a_row);
    KelvAds::SetGameInRowLimit(s.kelv_ads_capping_limit_games_in_row);
    KelvAds::SetCappingPerCampaign(s.kelv_ads_capping_by_campaign_limit);
    KelvAds::SetCappingPerCreative(s.kelv_ads_capping_by_creative_limit);
    KelvAds::SetCappingPerGame(s.kelv_ads_capping_by_game_limit);

    // Comes after the settings so that the network starts with its time-outs, cache limits and
    // capping rules in place.
    KelvAds::Init();
    // The conversion to std::string makes this a comparison of contents; comparing the bare
    // pointer with a literal would compare addresses.
    if (std::string(shared_data_name) != "") KelvAds::initSharedData(shared_data_name);

    // Each handler is connected by one line here. A new handler that is only declared and defined
    // would not be called.
    Subscribe(KelvAds::OnInterstitialLoaded, &KelvantoWrapper::OnInterstitialLoaded);
    Subscribe(KelvAds::OnInterstitialOpened, &KelvantoWrapper::OnInterstitialOpened);
    Subscribe(KelvAds::OnInterstitialClicked, &KelvantoWrapper::OnInterstitialClicked);
    Subscribe(KelvAds::OnInterstitialClosed, &KelvantoWrapper::OnInterstitialClosed);
    Subscribe(KelvAds::OnInterstitialNoFill, &KelvantoWrapper::OnInterstitialNoFill);
    Subscribe(KelvAds::OnInterstitialError, &KelvantoWrapper::OnInterstitialError);
    Subscribe(KelvAds::OnInterstitialVideoLoaded, &KelvantoWrapper::OnInterstitialVideoLoaded);
    Subscribe(KelvAds::OnInterstitialVideoOpened, &KelvantoWrapper::OnInterstitialVideoOpened);
    Subscribe(KelvAds::OnInterstitialVideoClosed, &KelvantoWrapper::OnInterstitialVideoClosed);
    Subscribe(KelvAds::OnInterstitialVideoCompleted, &KelvantoWrapper::OnInterstitialVideoCompleted);
    Subscribe(KelvAds::OnInterstitialVideoClicked, &KelvantoWrapper::OnInterstitialVideoClicked);
    Subscribe(KelvAds::OnInterstitialVideoNoFill, &KelvantoWrapper::OnInterstitialVideoNoFill);
    Subscribe(KelvAds::OnInterstitialVideoError, &KelvantoWrapper::OnInterstitialVideoError);
    Subscribe(KelvAds::OnRewardedVideoLoaded, &KelvantoWrapper::OnRewardedVideoLoaded);
    Subscribe(KelvAds::OnRewardedVideoOpened, &KelvantoWrapper::OnRewardedVideoOpened);
    Subscribe(KelvAds::OnRewardedVideoClosed, &KelvantoWrapper::OnRewardedVideoClosed);
    Subscribe(KelvAds::OnRewardedVideoCompleted, &KelvantoWrapper::OnRewardedVideoCompleted);
    Subscribe(KelvAds::OnRewardedVideoClicked, &KelvantoWrapper::OnRewardedVideoClicked);
    Subscribe(KelvAds::OnRewardedVideoNoFill, &KelvantoWrapper::OnRewardedVideoNoFill);
    Subscribe(KelvAds::OnRewardedVideoError, &KelvantoWrapper::OnRewardedVideoError);
    Subscribe(KelvAds::OnPanelLoaded, &KelvantoWrapper::OnPanelLoaded);
    Subscribe(KelvAds::OnPanelShow, &KelvantoWrapper::OnPanelShow);
    Subscribe(KelvAds::OnPanelClick, &KelvantoWrapper::OnPanelClick);
    Subscribe(KelvAds::OnPanelNoFill, &KelvantoWrapper::OnPanelNoFill);
    Subscribe(KelvAds::OnPanelError, &KelvantoWrapper::OnPanelError);

    // Tied to the first run so that later starts of the app are not reported as installs.
    if (SavedData::first_run) KelvAds::TrackInstall();
    Log("KelvAds: Initialization sucessful");
    // Set last, so that an exception in an earlier step leaves the adapter not marked as enabled.
    state = STATE_ENABLED;
}

// True means that the request was sent, not that an ad is ready; the loaded event marks it ready
// later. A null ad is refused, and so is one whose state is not empty, which keeps an ad already
// loading or loaded from being requested again. The preferences are not used.
bool KelvantoWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    try {
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            Log("KelvAds: Load interstitial ad");
            // Marked before the request goes out. If the loaded event arrived during the call,
            // marking afterwards would overwrite the loaded state.
            ad->SetStartedLoading();
            KelvAds::LoadInterstitial();
        } else if (ad->type == AdData::TYPE_INTERSTITIAL_VIDEO) {
            Log("KelvAds: Load interstitial video ad");
            ad->SetStartedLoading();
            KelvAds::LoadInterstitialVideo();
        } else if (ad->type == AdData::TYPE_VIDEO) {
            Log("KelvAds: Load video ad");
            ad->SetStartedLoading();
            KelvAds::LoadRewardedVideo();
        } else if (ad->type == AdData::TYPE_PANEL) {
            Log("KelvAds: Load panel ad");
            ad->SetStartedLoading();
            KelvAds::LoadPanel();
        } else {
            // An unsupported type is refused before the ad is touched, so its state stays empty.
            return false;
        }
        return true;
    } catch (...) {
        // The exception ends here: the caller sees false, and the reason is found only in the log.
        engine::Log::Error("KelvAds LoadAd exception: " + Message(std::current_exception()));
        return false;
    }
}

// Returns true for the full-screen types once the show call has returned, with the state already
// set to showing. The opened and closed events then carry the ad to its end.
bool KelvantoWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    if (!ad) return false;
    try {
        if (ad->type == AdData::TYPE_INTERSTITIAL) {
            Log("KelvAds: Show interstitial ad");
            completed = false;  // an earlier ad's reward is not this one's
            // Showing uses the ad up, and LoadAd accepts only an empty ad, so this is what allows
            // the next load.
            ad->SetEmpty();
            // Set before the show call because OnError ignores errors in other states; one
            // reported during the call would otherwise not end the ad.
            state = STATE_SHOWING_AD;
            KelvAds::ShowInterstitial();
            return true;
        }
        if (ad->type == AdData::TYPE_INTERSTITIAL_VIDEO || ad->type == AdData::TYPE_VIDEO) {
            const bool rewarded = ad->type == AdData::TYPE_VIDEO;
            Log(rewarded ? "KelvAds: Show video ad" : "KelvAds: Show interstitial video ad");
            completed = false;
            // One video cache serves both types.
            SetAdEmpty(std::nullopt, AdData::TYPE_VIDEO);
            SetAdEmpty(std::nullopt, AdData::TYPE_INTERSTITIAL_VIDEO);
            state = STATE_SHOWING_AD;
            rewarded ? KelvAds::ShowRewardedVideo() : KelvAds::ShowInterstitialVideo();
            return true;
        }
        if (ad->type == AdData::TYPE_PANEL) {
            Log("KelvAds: Show panel ad");
            // Neither `completed` nor the adapter's state is touched, so a panel cannot disturb
            // the result of a full-screen ad. Showing is animated without a choice, whereas
            // HidePanelAd lets its caller decide.
            KelvAds::ShowPanel(true);
            return false;  // the panel never puts the adapter or the mediation into the showing state
        }
        return false;
    } catch (...) {
        engine::Log::Error("KelvAds ShowAd exception: " + Message(std::current_exception()));
        return false;
    }
}

// There is no catch here, unlike in LoadAd and ShowAd, so an exception from the facade reaches the
// caller.
void KelvantoWrapper::HidePanelAd(bool show_animation) {
    Log("KelvAds: Hide panel ad");
    KelvAds::HidePanel(show_animation);
}

void KelvantoWrapper::Update() { AdService::Update(); }

// An error ends the ad on screen only when it is of the shown kind: an interstitial's load error
// must not end a rewarded video (its reward lost, the game resumed under the ad). Rewarded and
// interstitial videos share one cache, so their errors are one kind. Time-outs never end an ad.
void KelvantoWrapper::OnError(const KelvAdsEvent& e, const char* words, bool videoKind) {
    const std::string data = e.DataText();
    Log(std::string("KelvAds: Event ") + words + " ad error with message: " + data);
    // Matches the marker anywhere in the text, with exact case. The event has already been logged
    // at this point.
    if (data.find("TIMEOUT_ERROR") != std::string::npos) return;
    // Without an ad on screen the error has nothing to end, so it stays a log entry. The null
    // check also protects the reads of ad_showing below.
    if (state != STATE_SHOWING_AD || !ad_showing) return;
    const bool shownIsVideo =
        ad_showing->type == AdData::TYPE_VIDEO || ad_showing->type == AdData::TYPE_INTERSTITIAL_VIDEO;
    const bool shownIsInterstitial = ad_showing->type == AdData::TYPE_INTERSTITIAL;
    // For a rewarded video on screen and a video error, videoKind and shownIsVideo are both true,
    // so the ad ends with false, even if `completed` was already true. With a panel as the shown
    // ad both flags are false and nothing ends.
    if (videoKind ? shownIsVideo : shownIsInterstitial) AdCompleted(false);
}

void KelvantoWrapper::OnInterstitialLoaded(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial ad loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL);
    TrackEvent(EVENT_LOADED, location_showing, std::string(AdData::TYPE_INTERSTITIAL));
}
void KelvantoWrapper::OnInterstitialOpened(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial ad opened");
    AdStarted();
    // Opening is enough for a plain interstitial, which has no completed event of its own; the
    // close then reports true.
    completed = true;
    TrackEvent(EVENT_SHOW, location_showing, std::string(AdData::TYPE_INTERSTITIAL));
}
void KelvantoWrapper::OnInterstitialClicked(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial ad clicked");
    TrackEvent(EVENT_CLICK, location_showing, std::string(AdData::TYPE_INTERSTITIAL));
}
void KelvantoWrapper::OnInterstitialClosed(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial ad closed");
    // Gives true after an opened event. A close without one gives false, because ShowAd has reset
    // the field.
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, std::string(AdData::TYPE_INTERSTITIAL));
}
void KelvantoWrapper::OnInterstitialNoFill(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial ad no fill");
    // Makes the ad empty again; left as started loading, it would be refused by LoadAd.
    SetAdEmpty(std::nullopt, AdData::TYPE_INTERSTITIAL);
}
void KelvantoWrapper::OnInterstitialError(const KelvAdsEvent& e) { OnError(e, "interstitial", false); }

void KelvantoWrapper::OnInterstitialVideoLoaded(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial video ad loaded");
    // A load of either video type makes both available, and OnRewardedVideoLoaded does the same.
    // Tracking below names only the type that reported, so one load is counted once.
    SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
    SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL_VIDEO);
    TrackEvent(EVENT_LOADED, location_showing, std::string(AdData::TYPE_INTERSTITIAL_VIDEO));
}
void KelvantoWrapper::OnInterstitialVideoOpened(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial video ad opened");
    AdStarted();
    // A video has to earn its result: opened sets false, completed sets true, closed passes it on.
    // Closed halfway, it ends with AdCompleted(false).
    completed = false;
    TrackEvent(EVENT_SHOW, location_showing, std::string(AdData::TYPE_INTERSTITIAL_VIDEO));
}
void KelvantoWrapper::OnInterstitialVideoClosed(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial video ad closed");
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, std::string(AdData::TYPE_INTERSTITIAL_VIDEO));
}
void KelvantoWrapper::OnInterstitialVideoCompleted(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial video ad completed");
    completed = true;
}
void KelvantoWrapper::OnInterstitialVideoClicked(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial video ad clicked");
    TrackEvent(EVENT_CLICK, location_showing, std::string(AdData::TYPE_INTERSTITIAL_VIDEO));
}
void KelvantoWrapper::OnInterstitialVideoNoFill(const KelvAdsEvent&) {
    Log("KelvAds: Event interstitial video ad no fill");
    SetAdEmpty(std::nullopt, AdData::TYPE_INTERSTITIAL_VIDEO);
}
void KelvantoWrapper::OnInterstitialVideoError(const KelvAdsEvent& e) {
    // The last argument puts this error in the video kind, so it can also end a rewarded video on
    // screen.
    OnError(e, "interstitial video", true);
}

void KelvantoWrapper::OnRewardedVideoLoaded(const KelvAdsEvent&) {
    Log("KelvAds: Event video ad loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
    SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL_VIDEO);
    TrackEvent(EVENT_LOADED, location_showing, std::string(AdData::TYPE_VIDEO));
}
void KelvantoWrapper::OnRewardedVideoOpened(const KelvAdsEvent&) {
    Log("KelvAds: Event video ad opened");
    AdStarted();
    completed = false;
    TrackEvent(EVENT_SHOW, location_showing, std::string(AdData::TYPE_VIDEO));
}
void KelvantoWrapper::OnRewardedVideoClosed(const KelvAdsEvent&) {
    Log("KelvAds: Event video ad closed");
    // The result is decided here and not at the completed event, which only records it. Played to
    // the end this passes true; closed early it passes false.
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, std::string(AdData::TYPE_VIDEO));
}
void KelvantoWrapper::OnRewardedVideoCompleted(const KelvAdsEvent&) {
    Log("KelvAds: Event video ad completed");
    completed = true;
}
void KelvantoWrapper::OnRewardedVideoClicked(const KelvAdsEvent&) {
    Log("KelvAds: Event video ad clicked");
    TrackEvent(EVENT_CLICK, location_showing, std::string(AdData::TYPE_VIDEO));
}
void KelvantoWrapper::OnRewardedVideoNoFill(const KelvAdsEvent&) {
    Log("KelvAds: Event video ad no fill");
    SetAdEmpty(std::nullopt, AdData::TYPE_VIDEO);
}
void KelvantoWrapper::OnRewardedVideoError(const KelvAdsEvent& e) { OnError(e, "video", true); }

void KelvantoWrapper::OnPanelLoaded(const KelvAdsEvent&) {
    Log("KelvAds: Event panel ad loaded");
    SetAdLoaded(std::nullopt, AdData::TYPE_PANEL);
    TrackEvent(EVENT_LOADED, location_showing, std::string(AdData::TYPE_PANEL));
}
void KelvantoWrapper::OnPanelShow(const KelvAdsEvent&) {
    Log("KelvAds: Event panel ad show");
    // Tracking only: AdStarted is not called, in line with ShowAd, which does not enter the
    // showing state for a panel.
    TrackEvent(EVENT_SHOW, location_showing, std::string(AdData::TYPE_PANEL));
}
void KelvantoWrapper::OnPanelClick(const KelvAdsEvent&) {
    Log("KelvAds: Event panel ad click");
    TrackEvent(EVENT_CLICK, location_showing, std::string(AdData::TYPE_PANEL));
}
void KelvantoWrapper::OnPanelNoFill(const KelvAdsEvent&) {
    Log("KelvAds: Event panel ad no fill");
    SetAdEmpty(std::nullopt, AdData::TYPE_PANEL);
}
// Does not go through OnError, so a panel error cannot end a full-screen ad that is on screen.
void KelvantoWrapper::OnPanelError(const KelvAdsEvent&) { Log("KelvAds: Event panel ad error"); }

}  // namespace Kelvanto
