/*
 * Stands in for the IronSource mediation, with calls recorded and answers scripted by the network.
 * Videos keep themselves supplied: init starts the first load and the close of a video show starts
 * the next, while interstitials load only on request. Both leave their result in a flag, read
 * through isRewardedVideoAvailable and isInterstitialReady, and showing clears it. Videos,
 * interstitials and banners draw on one queue of load scripts, so the order of calls decides which
 * script each gets.
 */
#include "ads/sdk/iron_source_sdk.h"

#include "ads/ad_service.h"
#include "engine/core/process_state.h"

namespace Kelvanto {

SimulatedIronSourceSdk::SimulatedIronSourceSdk(std::shared_ptr<SimulatedAdNetwork> network)
    : network(std::move(network)) {}

void SimulatedIronSourceSdk::setConsent(bool consent) {
    network->Record(std::string("setConsent(") + (consent ? "true" : "false") + ")");
}

void SimulatedIronSourceSdk::setMetaData(const std::string& key, const std::string& value) {
    network->Record("setMetaData(" + key + ", " + value + ")");
}

// The video load takes a load script of its own. With NoFill and Fill queued, init followed by
// loadInterstitial gives the video NoFill and the interstitial Fill.
void SimulatedIronSourceSdk::init(const std::string& app_key) {
    network->Record("init(" + app_key + ")");
    LoadVideo();
}

void SimulatedIronSourceSdk::Subscribe(std::weak_ptr<IronSourceEvents> events) {
    network->Record("Subscribe()");
    events_ = std::move(events);
}

void SimulatedIronSourceSdk::validateIntegration() { network->Record("validateIntegration()"); }

void SimulatedIronSourceSdk::LoadVideo() {
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    // events_ is read through self when the answer arrives, not at the call, so a listener
    // subscribed after init still hears of the first video.
    network->After(script.seconds, [weak = weak_from_this(), outcome = script.outcome] {
        auto self = weak.lock();
        if (!self) return;
        // Set before the event, so a handler that asks isRewardedVideoAvailable gets the new
        // value. The event goes out with each answer, even when the value stays the same.
        self->videoAvailable = outcome == SimulatedLoad::Fill;
        if (auto e = self->events_.lock()) e->RewardedVideoAvailabilityChanged(self->videoAvailable);
    });
}

void SimulatedIronSourceSdk::loadInterstitial() {
    network->Record("loadInterstitial()");
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    network->After(script.seconds, [weak = weak_from_this(), outcome = script.outcome] {
        auto self = weak.lock();
        if (!self) return;
        // A later load that does not fill turns a ready flag back to false.
        self->interstitialReady = outcome == SimulatedLoad::Fill;
        auto e = self->events_.lock();
        if (!e) return;
        if (self->interstitialReady)
            e->InterstitialAdReady();
        else
            e->InterstitialAdLoadFailed();
    });
}

bool SimulatedIronSourceSdk::isInterstitialReady() { return interstitialReady; }

void SimulatedIronSourceSdk::showInterstitial() {
    network->Record("showInterstitial()");
    // Asking isInterstitialReady first is the caller's part; the flag is only cleared here, at the
    // call, whatever the show script then decides.
    interstitialReady = false;
    auto events = events_;
    SimulatedAdNetwork::ShowEvents show;
    show.failed = [events] {
        if (auto e = events.lock()) e->InterstitialAdShowFailed();
    };
    show.opened = [events] {
        auto e = events.lock();
        if (!e) return;
        e->InterstitialAdOpened();
        e->InterstitialAdShowSucceeded();
    };
    show.closed = [events] {
        if (auto e = events.lock()) e->InterstitialAdClosed();
    };
    network->PlayShow("interstitial", show);
}

bool SimulatedIronSourceSdk::isRewardedVideoAvailable() { return videoAvailable; }

void SimulatedIronSourceSdk::showRewardedVideo() {
    network->Record("showRewardedVideo()");
    videoAvailable = false;
    auto events = events_;
    // Weak, since a strong pointer kept in the network's current events would make the SDK and its
    // network keep each other alive.
    std::weak_ptr<SimulatedIronSourceSdk> weak = weak_from_this();
    SimulatedAdNetwork::ShowEvents show;
    show.failed = [events] {
        if (auto e = events.lock()) e->RewardedVideoAdShowFailed();
    };
    show.opened = [events] {
        auto e = events.lock();
        if (!e) return;
        e->RewardedVideoAdOpened();
        e->RewardedVideoAdStarted();
    };
    show.rewarded = [events] {
        if (auto e = events.lock()) e->RewardedVideoAdRewarded();
    };
    show.closed = [events, weak] {
        if (auto e = events.lock()) {
            e->RewardedVideoAdEnded();
            e->RewardedVideoAdClosed();
        }
        // Outside the listener check, so loading goes on even with no subscriber left.
        if (auto self = weak.lock()) self->LoadVideo();  // the SDK fetches the next video by itself
    };
    network->PlayShow("video", show);
}

void SimulatedIronSourceSdk::loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position) {
    // The names follow the order of IronSourceBannerSize: SMART has the value 2 and gives
    // sizes[2]. A new enumerator needs its name added here, or the index runs past the array.
    const char* sizes[] = {"BANNER", "LARGE", "SMART"};
    network->Record(std::string("loadBanner(") + sizes[static_cast<int>(size)] + ", " +
                    (position == IronSourceBannerPosition::TOP ? "TOP" : "BOTTOM") + ")");
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    network->After(script.seconds, [events = events_, outcome = script.outcome] {
        auto e = events.lock();
        if (!e) return;
        if (outcome == SimulatedLoad::Fill)
            e->BannerAdLoaded();
        else
            e->BannerAdLoadFailed();
    });
}

void SimulatedIronSourceSdk::hideBanner() { network->Record("hideBanner()"); }

void SimulatedIronSourceSdk::displayBanner() { network->Record("displayBanner()"); }

void SimulatedIronSourceSdk::onApplicationPause(bool paused) {
    network->Record(std::string("onApplicationPause(") + (paused ? "true" : "false") + ")");
}

namespace {
struct Holder {
    std::shared_ptr<IIronSourceSdk> sdk;
};
Holder& TheHolder() {
    static engine::ResettableState<Holder> s;
    return s.Get();
}
}  // namespace

IIronSourceSdk& IronSourceSdk::Get() {
    auto& h = TheHolder();
    if (!h.sdk) {
        auto network = SimulatedAdNetwork::FromSettings("IronSource", AdService::SERVICE_IRONSOURCE);
        // This network's reward event trails the close; the adapter waits a few frames for it.
        network->defaultShow.rewardFramesAfterClose = 1;
        h.sdk = std::make_shared<SimulatedIronSourceSdk>(network);
    }
    return *h.sdk;
}

// After nullptr the next Get builds the default again, with both flags false and no video load
// until init.
void IronSourceSdk::Set(std::shared_ptr<IIronSourceSdk> sdk) { TheHolder().sdk = std::move(sdk); }

}  // namespace Kelvanto
