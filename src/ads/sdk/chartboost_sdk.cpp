#include "ads/sdk/chartboost_sdk.h"

#include "ads/ad_service.h"
#include "engine/core/process_state.h"

namespace Kelvanto {

SimulatedChartboostSdk::SimulatedChartboostSdk(std::shared_ptr<SimulatedAdNetwork> network)
    : network(std::move(network)) {}

void SimulatedChartboostSdk::SetAsAmazon() { network->Record("SetAsAmazon()"); }

void SimulatedChartboostSdk::CreateWithAppId(const std::string& app_id, const std::string& app_signature) {
    network->Record("CreateWithAppId(" + app_id + ", " + app_signature + ")");
}

void SimulatedChartboostSdk::Subscribe(std::weak_ptr<ChartboostEvents> events) {
    network->Record("Subscribe()");
    events_ = std::move(events);
}

void SimulatedChartboostSdk::cacheInterstitial(const std::string& location) {
    network->Record("cacheInterstitial(" + location + ")");
    Cache(location, false);
}

void SimulatedChartboostSdk::cacheRewardedVideo(const std::string& location) {
    network->Record("cacheRewardedVideo(" + location + ")");
    Cache(location, true);
}

void SimulatedChartboostSdk::showInterstitial(const std::string& location) {
    network->Record("showInterstitial(" + location + ")");
    Show(location, false);
}

void SimulatedChartboostSdk::showRewardedVideo(const std::string& location) {
    network->Record("showRewardedVideo(" + location + ")");
    Show(location, true);
}

// Serves both ad kinds, with video choosing the set and the event pair. The load script is taken
// at the call, so scripts match cache calls in call order, and a silent one is used up too.
void SimulatedChartboostSdk::Cache(const std::string& location, bool video) {
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    network->After(script.seconds, [weak = weak_from_this(), events = events_, location, video,
                                    outcome = script.outcome] {
        auto self = weak.lock();
        if (!self) return;
        auto e = events.lock();
        // The location goes into the set before the event is sent, so a handler that shows at once
        // finds it. The set holds it once: two fills of one location still give one show.
        if (outcome == SimulatedLoad::Fill) {
            (video ? self->cachedVideos : self->cachedInterstitials).insert(location);
            if (!e) return;
            if (video)
                e->DidCacheRewardedVideo(location);
            else
                e->DidCacheInterstitial(location);
            return;
        }
        if (!e) return;
        const std::string error = outcome == SimulatedLoad::NoFill ? "NO_AD_FOUND" : "INTERNAL";
        if (video)
            e->DidFailToLoadRewardedVideo(location, error);
        else
            e->DidFailToLoadInterstitial(location, error);
    });
}

void SimulatedChartboostSdk::Show(const std::string& location, bool video) {
    std::set<std::string>& cached = video ? cachedVideos : cachedInterstitials;
    // Captures by value because it runs in a later frame, when the caller's location string may be
    // gone.
    auto fail = [events = events_, location, video] {
        auto e = events.lock();
        if (!e) return;
        if (video)
            e->DidFailToLoadRewardedVideo(location, "NO_AD_FOUND");
        else
            e->DidFailToLoadInterstitial(location, "NO_AD_FOUND");
    };
    // The cached ad is used up here, at the call, so a show whose script then fails costs it as
    // well.
    if (cached.erase(location) == 0) {
        network->NextShow();  // the script of this show is used up all the same
        network->After(0, fail);
        return;
    }
    auto events = events_;
    SimulatedAdNetwork::ShowEvents show;
    show.failed = fail;
    show.opened = [events, location, video] {
        auto e = events.lock();
        if (!e) return;
        // The answer only decides whether WillDisplayVideo follows; the network has already made
        // the show current when it asks.
        if (video) {
            if (e->ShouldDisplayRewardedVideo(location)) e->WillDisplayVideo(location);
        } else {
            e->ShouldDisplayInterstitial(location);
        }
    };
    if (video)
        show.rewarded = [events, location] {
            if (auto e = events.lock()) e->DidCompleteRewardedVideo(location, 1);
        };
    show.closed = [events, location, video] {
        auto e = events.lock();
        if (!e) return;
        if (video) {
            e->DidCloseRewardedVideo(location);
            e->DidDismissRewardedVideo(location);
        } else {
            e->DidCloseInterstitial(location);
            e->DidDismissInterstitial(location);
        }
    };
    network->PlayShow(video ? "video" : "interstitial", show);
}

namespace {
struct Holder {
    std::shared_ptr<IChartboostSdk> sdk;
};
Holder& TheHolder() {
    static engine::ResettableState<Holder> s;
    return s.Get();
}
}  // namespace

IChartboostSdk& ChartboostSdk::Get() {
    auto& h = TheHolder();
    if (!h.sdk)
        h.sdk = std::make_shared<SimulatedChartboostSdk>(
            SimulatedAdNetwork::FromSettings("Chartboost", AdService::SERVICE_CHARTBOOST));
    return *h.sdk;
}

// Drops the holder's share of the previous SDK, so a reference from an earlier Get must not be
// used after this.
void ChartboostSdk::Set(std::shared_ptr<IChartboostSdk> sdk) { TheHolder().sdk = std::move(sdk); }

}  // namespace Kelvanto
