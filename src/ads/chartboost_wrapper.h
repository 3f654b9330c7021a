#pragma once

#include "ads/ad_service.h"
#include "ads/sdk/chartboost_sdk.h"

namespace Kelvanto {

// The Chartboost adapter (network id 1). Units are Chartboost locations named by the unit's key
// (the no-comp key for players over the kids-protection age, read at each load and show); the
// loaded events name the location, which is compared with the units' child keys only.
class ChartboostWrapper : public AdService, public ChartboostEvents {
public:
    bool completed = false;
    std::string app_id;
    std::string app_signature;

    ChartboostWrapper();

    void SetData(const AppConfigAdNetwork& data) override;
    std::vector<std::string> GetVersions() override;
    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;

    bool ShouldDisplayInterstitial(const std::string& location) override;
    void DidCacheInterstitial(const std::string& location) override;
    void DidClickInterstitial(const std::string& location) override;
    void DidCloseInterstitial(const std::string& location) override;
    void DidDismissInterstitial(const std::string& location) override;
    void DidFailToLoadInterstitial(const std::string& location, const std::string& error) override;
    bool ShouldDisplayRewardedVideo(const std::string& location) override;
    void DidCacheRewardedVideo(const std::string& location) override;
    void DidClickRewardedVideo(const std::string& location) override;
    void DidCloseRewardedVideo(const std::string& location) override;
    void DidDismissRewardedVideo(const std::string& location) override;
    void DidCompleteRewardedVideo(const std::string& location, int reward) override;
    void DidFailToLoadRewardedVideo(const std::string& location, const std::string& error) override;
    void WillDisplayVideo(const std::string& location) override;

private:
    const std::string& KeyOf(const AdData& ad) const;
};

}  // namespace Kelvanto
