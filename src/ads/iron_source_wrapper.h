#pragma once

#include "ads/ad_service.h"
#include "ads/sdk/iron_source_sdk.h"

namespace Kelvanto {

// The IronSource mediation adapter (network id 7), which itself mediates further networks. One
// interstitial, one rewarded video (the SDK loads videos by itself; the adapter polls their
// availability every frame) and a banner that shows without the showing state. The reward of a
// video may arrive up to four frames after its close event and still count.
class IronSourceWrapper : public AdService, public IronSourceEvents {
public:
    static constexpr int WAIT_ITERATION_LIMIT = 3;

    std::string APP_KEY;
    bool completed = false;
    bool wait_for_reward = false;
    int iteration_count = 0;

    IronSourceWrapper();

    void SetData(const AppConfigAdNetwork& data) override;
    std::vector<std::string> GetVersions() override;
    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;
    void HideBannerAd() override;
    void Update() override;
    // Forwarded to the SDK (nothing in this game calls it).
    void OnApplicationPause(bool paused);

    void InterstitialAdReady() override;
    void InterstitialAdLoadFailed() override;
    void InterstitialAdShowSucceeded() override;
    void InterstitialAdShowFailed() override;
    void InterstitialAdClicked() override;
    void InterstitialAdOpened() override;
    void InterstitialAdClosed() override;
    void RewardedVideoAdOpened() override;
    void RewardedVideoAdClosed() override;
    void RewardedVideoAvailabilityChanged(bool available) override;
    void RewardedVideoAdStarted() override;
    void RewardedVideoAdEnded() override;
    void RewardedVideoAdRewarded() override;
    void RewardedVideoAdShowFailed() override;
    void RewardedVideoAdClicked() override;
    void BannerAdLoaded() override;
    void BannerAdLoadFailed() override;
    void BannerAdClicked() override;
    void BannerAdScreenPresented() override;
    void BannerAdScreenDismissed() override;
    void BannerAdLeftApplication() override;
};

}  // namespace Kelvanto
