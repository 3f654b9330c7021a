#pragma once

#include <memory>
#include <set>
#include <string>

#include "ads/sdk/simulated_ad_network.h"

namespace Kelvanto {

// The Chartboost SDK's events the adapter relies on; each carries the Chartboost location's name.
// Delivered on the main thread.
class ChartboostEvents {
public:
    virtual ~ChartboostEvents() = default;
    // Answers whether the ad may be displayed.
    virtual bool ShouldDisplayInterstitial(const std::string& location) = 0;
    virtual void DidCacheInterstitial(const std::string& location) = 0;
    virtual void DidClickInterstitial(const std::string& location) = 0;
    virtual void DidCloseInterstitial(const std::string& location) = 0;
    virtual void DidDismissInterstitial(const std::string& location) = 0;
    virtual void DidFailToLoadInterstitial(const std::string& location, const std::string& error) = 0;
    virtual bool ShouldDisplayRewardedVideo(const std::string& location) = 0;
    virtual void DidCacheRewardedVideo(const std::string& location) = 0;
    virtual void DidClickRewardedVideo(const std::string& location) = 0;
    virtual void DidCloseRewardedVideo(const std::string& location) = 0;
    virtual void DidDismissRewardedVideo(const std::string& location) = 0;
    virtual void DidCompleteRewardedVideo(const std::string& location, int reward) = 0;
    virtual void DidFailToLoadRewardedVideo(const std::string& location, const std::string& error) = 0;
    virtual void WillDisplayVideo(const std::string& location) = 0;
};

// What the game calls of the Chartboost SDK (its settings, its start and its location-named caches
// and shows). Main thread only.
class IChartboostSdk {
public:
    virtual ~IChartboostSdk() = default;
    virtual void SetAsAmazon() = 0;  // CBSettings: the Amazon store build
    virtual void CreateWithAppId(const std::string& app_id, const std::string& app_signature) = 0;
    // Subscribes the events (the SDK keeps a weak reference).
    virtual void Subscribe(std::weak_ptr<ChartboostEvents> events) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
    virtual void cacheRewardedVideo(const std::string& location) = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    virtual void showRewardedVideo(const std::string& location) = 0;
};

// The simulated Chartboost: a scripted fake in tests, the desktop stand-in in the game.
// A load answers DidCache (fill), DidFailToLoad with "NO_AD_FOUND" (no fill) or "INTERNAL" (error)
// or nothing; a show of a cached location asks ShouldDisplay, then (videos) WillDisplayVideo, and
// at its end DidComplete (videos, with reward 1), DidClose and DidDismiss; a show that fails, or of
// a location that is not cached, reports DidFailToLoad ("NO_AD_FOUND") and nothing else.
class SimulatedChartboostSdk : public IChartboostSdk, public std::enable_shared_from_this<SimulatedChartboostSdk> {
public:
    explicit SimulatedChartboostSdk(std::shared_ptr<SimulatedAdNetwork> network);
    std::shared_ptr<SimulatedAdNetwork> network;
    std::set<std::string> cachedInterstitials, cachedVideos;

    void SetAsAmazon() override;
    void CreateWithAppId(const std::string& app_id, const std::string& app_signature) override;
    void Subscribe(std::weak_ptr<ChartboostEvents> events) override;
    void cacheInterstitial(const std::string& location) override;
    void cacheRewardedVideo(const std::string& location) override;
    void showInterstitial(const std::string& location) override;
    void showRewardedVideo(const std::string& location) override;

private:
    void Cache(const std::string& location, bool video);
    void Show(const std::string& location, bool video);
    std::weak_ptr<ChartboostEvents> events_;
};

// The SDK in use: the desktop stand-in unless a test sets another. ProcessState::ResetAll goes back.
class ChartboostSdk {
public:
    static IChartboostSdk& Get();
    static void Set(std::shared_ptr<IChartboostSdk> sdk);  // nullptr: back to the default
};

}  // namespace Kelvanto
