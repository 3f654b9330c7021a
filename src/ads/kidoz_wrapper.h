#pragma once

#include "ads/ad_service.h"
#include "ads/sdk/kidoz_sdk.h"

namespace Kelvanto {

// The Kidoz adapter (network id 4): one interstitial and one rewarded video; the keys are the
// developer id and the token. An interstitial counts as completed once it has opened; a video only
// with the rewarded-done event before its close.
class KidozWrapper : public AdService, public KidozEvents {
public:
    bool completed = false;
    std::string dev_id;
    std::string token;

    KidozWrapper();

    void SetData(const AppConfigAdNetwork& data) override;
    std::vector<std::string> GetVersions() override;
    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;

    void InterstitialOpen() override;
    void InterstitialClose() override;
    void InterstitialReady() override;
    void InterstitialLoadFail() override;
    void InterstitialNoOffers() override;
    void RewardedDone() override;
    void RewardedVideoStarted() override;
    void RewardedOpen() override;
    void RewardedClose() override;
    void RewardedReady() override;
    void RewardedLoadFail() override;
    void RewardedNoOffers() override;
};

}  // namespace Kelvanto
