/*
 * Stands in for Kidoz by recording calls and turning the network's scripts into KidozEvents. A
 * load only sends an event and leaves no readiness flag here, so remembering what is ready falls
 * to the listener. Shows pass their callbacks to PlayShow, which runs them in later frames.
 */
#include "ads/sdk/kidoz_sdk.h"

#include "ads/ad_service.h"
#include "engine/core/process_state.h"

namespace Kelvanto {

SimulatedKidozSdk::SimulatedKidozSdk(std::shared_ptr<SimulatedAdNetwork> network) : network(std::move(network)) {}

void SimulatedKidozSdk::init(const std::string& developer_id, const std::string& token) {
    network->Record("init(" + developer_id + ", " + token + ")");
}

void SimulatedKidozSdk::Subscribe(std::weak_ptr<KidozEvents> events) {
    network->Record("Subscribe()");
    events_ = std::move(events);
}

// auto_show is recorded but not passed to Load, so a filled ad waits for showInterstitial.
void SimulatedKidozSdk::loadInterstitialAd(bool auto_show) {
    network->Record(std::string("loadInterstitialAd(") + (auto_show ? "true" : "false") + ")");
    Load(false);
}

void SimulatedKidozSdk::loadRewardedAd(bool auto_show) {
    network->Record(std::string("loadRewardedAd(") + (auto_show ? "true" : "false") + ")");
    Load(true);
}

void SimulatedKidozSdk::Load(bool video) {
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    // Copies the subscriber at the call, so Subscribe has to come before the loads whose answers
    // it should get.
    network->After(script.seconds, [events = events_, video, outcome = script.outcome] {
        auto e = events.lock();
        if (!e) return;
        switch (outcome) {
            case SimulatedLoad::Fill:
                video ? e->RewardedReady() : e->InterstitialReady();
                break;
            case SimulatedLoad::NoFill:
                video ? e->RewardedNoOffers() : e->InterstitialNoOffers();
                break;
            // Error lands here; Silent has already returned before the event was queued.
            default:
                video ? e->RewardedLoadFail() : e->InterstitialLoadFail();
                break;
        }
    });
}

void SimulatedKidozSdk::showInterstitial() {
    network->Record("showInterstitial()");
    auto events = events_;
    // failed stays empty, and the network's After ignores an empty event, so a scripted failure
    // ends without a callback.
    SimulatedAdNetwork::ShowEvents show;
    show.opened = [events] {
        if (auto e = events.lock()) e->InterstitialOpen();
    };
    show.closed = [events] {
        if (auto e = events.lock()) e->InterstitialClose();
    };
    network->PlayShow("interstitial", show);
}

void SimulatedKidozSdk::showRewarded() {
    network->Record("showRewarded()");
    auto events = events_;
    SimulatedAdNetwork::ShowEvents show;
    show.opened = [events] {
        auto e = events.lock();
        if (!e) return;
        e->RewardedOpen();
        e->RewardedVideoStarted();
    };
    // Skipped when the show closes early, and sent ahead of closed unless the script sets
    // rewardFramesAfterClose.
    show.rewarded = [events] {
        if (auto e = events.lock()) e->RewardedDone();
    };
    show.closed = [events] {
        if (auto e = events.lock()) e->RewardedClose();
    };
    network->PlayShow("video", show);
}

namespace {
struct Holder {
    std::shared_ptr<IKidozSdk> sdk;
};
Holder& TheHolder() {
    static engine::ResettableState<Holder> s;
    return s.Get();
}
}  // namespace

IKidozSdk& KidozSdk::Get() {
    auto& h = TheHolder();
    if (!h.sdk)
        h.sdk = std::make_shared<SimulatedKidozSdk>(SimulatedAdNetwork::FromSettings("Kidoz", AdService::SERVICE_KIDOZ));
    return *h.sdk;
}

void KidozSdk::Set(std::shared_ptr<IKidozSdk> sdk) { TheHolder().sdk = std::move(sdk); }

}  // namespace Kelvanto
