#pragma once

#include <memory>
#include <string>

#include "ads/sdk/simulated_ad_network.h"

namespace Kelvanto {

// The Kidoz SDK's events the adapter relies on. Delivered on the main thread.
class KidozEvents {
public:
    virtual ~KidozEvents() = default;
    virtual void InterstitialOpen() = 0;
    virtual void InterstitialClose() = 0;
    virtual void InterstitialReady() = 0;
    virtual void InterstitialLoadFail() = 0;
    virtual void InterstitialNoOffers() = 0;
    virtual void RewardedDone() = 0;
    virtual void RewardedVideoStarted() = 0;
    virtual void RewardedOpen() = 0;
    virtual void RewardedClose() = 0;
    virtual void RewardedReady() = 0;
    virtual void RewardedLoadFail() = 0;
    virtual void RewardedNoOffers() = 0;
};

// What the game calls of the Kidoz SDK. Main thread only.
class IKidozSdk {
public:
    virtual ~IKidozSdk() = default;
    virtual void init(const std::string& developer_id, const std::string& token) = 0;
    // Subscribes the events (the SDK keeps a weak reference).
    virtual void Subscribe(std::weak_ptr<KidozEvents> events) = 0;
    virtual void loadInterstitialAd(bool auto_show) = 0;
    virtual void loadRewardedAd(bool auto_show) = 0;
    virtual void showInterstitial() = 0;
    virtual void showRewarded() = 0;
};

// The simulated Kidoz: a scripted fake in tests, the desktop stand-in in the game. A load answers
// ready (fill), no offers (no fill), load fail (error) or nothing. An interstitial show opens and
// later closes; a rewarded show opens, reports started, at its end rewarded done, then closes. A
// failed show reports nothing (Kidoz has no show-failure event; the show lock ends it).
class SimulatedKidozSdk : public IKidozSdk, public std::enable_shared_from_this<SimulatedKidozSdk> {
public:
    explicit SimulatedKidozSdk(std::shared_ptr<SimulatedAdNetwork> network);
    std::shared_ptr<SimulatedAdNetwork> network;

    void init(const std::string& developer_id, const std::string& token) override;
    void Subscribe(std::weak_ptr<KidozEvents> events) override;
    void loadInterstitialAd(bool auto_show) override;
    void loadRewardedAd(bool auto_show) override;
    void showInterstitial() override;
    void showRewarded() override;

private:
    void Load(bool video);
    std::weak_ptr<KidozEvents> events_;
};

// The SDK in use: the desktop stand-in unless a test sets another. ProcessState::ResetAll goes back.
class KidozSdk {
public:
    static IKidozSdk& Get();
    static void Set(std::shared_ptr<IKidozSdk> sdk);
};

}  // namespace Kelvanto
