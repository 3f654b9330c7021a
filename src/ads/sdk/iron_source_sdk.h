#pragma once

#include <memory>
#include <string>

#include "ads/sdk/simulated_ad_network.h"

namespace Kelvanto {

// The IronSource mediation SDK's events the adapter relies on. Delivered on the main thread.
class IronSourceEvents {
public:
    virtual ~IronSourceEvents() = default;
    virtual void InterstitialAdReady() = 0;
    virtual void InterstitialAdLoadFailed() = 0;
    virtual void InterstitialAdShowSucceeded() = 0;
    virtual void InterstitialAdShowFailed() = 0;
    virtual void InterstitialAdClicked() = 0;
    virtual void InterstitialAdOpened() = 0;
    virtual void InterstitialAdClosed() = 0;
    virtual void RewardedVideoAdOpened() = 0;
    virtual void RewardedVideoAdClosed() = 0;
    virtual void RewardedVideoAvailabilityChanged(bool available) = 0;
    virtual void RewardedVideoAdStarted() = 0;
    virtual void RewardedVideoAdEnded() = 0;
    virtual void RewardedVideoAdRewarded() = 0;
    virtual void RewardedVideoAdShowFailed() = 0;
    virtual void RewardedVideoAdClicked() = 0;
    virtual void BannerAdLoaded() = 0;
    virtual void BannerAdLoadFailed() = 0;
    virtual void BannerAdClicked() = 0;
    virtual void BannerAdScreenPresented() = 0;
    virtual void BannerAdScreenDismissed() = 0;
    virtual void BannerAdLeftApplication() = 0;
};

enum class IronSourceBannerSize { BANNER, LARGE, SMART };
enum class IronSourceBannerPosition { TOP, BOTTOM };

// What the game calls of the IronSource mediation SDK. Main thread only.
class IIronSourceSdk {
public:
    virtual ~IIronSourceSdk() = default;
    virtual void setConsent(bool consent) = 0;
    virtual void setMetaData(const std::string& key, const std::string& value) = 0;
    virtual void init(const std::string& app_key) = 0;
    // Subscribes the events (the SDK keeps a weak reference).
    virtual void Subscribe(std::weak_ptr<IronSourceEvents> events) = 0;
    virtual void validateIntegration() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual void showRewardedVideo() = 0;
    virtual void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position) = 0;
    virtual void hideBanner() = 0;
    virtual void displayBanner() = 0;
    virtual void onApplicationPause(bool paused) = 0;
};

// The simulated IronSource mediation: a scripted fake in tests, the desktop stand-in in the game.
// Rewarded videos load by themselves: after init and after every video show, the next load script
// decides (fill: availability true; no fill or error: availability false; silent: nothing).
// Interstitial loads answer ready or load failed. A show opens (interstitial: opened and shown
// successfully; video: opened and started), and at its end the video reports ended, then closed,
// with the reward before the close or the script's number of frames after it; a failed show reports
// its show-failed event. Banners load by the load script and show nothing.
class SimulatedIronSourceSdk : public IIronSourceSdk, public std::enable_shared_from_this<SimulatedIronSourceSdk> {
public:
    explicit SimulatedIronSourceSdk(std::shared_ptr<SimulatedAdNetwork> network);
    std::shared_ptr<SimulatedAdNetwork> network;
    bool interstitialReady = false;
    bool videoAvailable = false;

    void setConsent(bool consent) override;
    void setMetaData(const std::string& key, const std::string& value) override;
    void init(const std::string& app_key) override;
    void Subscribe(std::weak_ptr<IronSourceEvents> events) override;
    void validateIntegration() override;
    void loadInterstitial() override;
    bool isInterstitialReady() override;
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo() override;
    void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position) override;
    void hideBanner() override;
    void displayBanner() override;
    void onApplicationPause(bool paused) override;

private:
    void LoadVideo();
    std::weak_ptr<IronSourceEvents> events_;
};

// The SDK in use: the desktop stand-in unless a test sets another. ProcessState::ResetAll goes back.
class IronSourceSdk {
public:
    static IIronSourceSdk& Get();
    static void Set(std::shared_ptr<IIronSourceSdk> sdk);
};

}  // namespace Kelvanto
