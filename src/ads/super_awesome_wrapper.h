#pragma once

#include "ads/ad_service.h"
#include "ads/sdk/super_awesome_sdk.h"

namespace Kelvanto {

// The SuperAwesome adapter (network id 3). A unit's key (the no-comp key in no-comp mode) is a
// list of placement ids separated by ";" (a piece that is not a number is 0): a load asks for a
// random one, a show plays the first that has an ad. Every 10 s of game time it polls the SDK's
// availability for the first interstitial and video units it was asked to load.
class SuperAwesomeWrapper : public AdService, public SuperAwesomeEvents {
public:
    static constexpr int AVAILABILITY_TIME_LIMIT = 10;

    double availability_timeout = AVAILABILITY_TIME_LIMIT;
    bool completed = false;
    std::string app_key;
    std::shared_ptr<AdData> interstitial_ad;
    std::shared_ptr<AdData> rewarded_video_ad;

    SuperAwesomeWrapper();

    // The placement ids of a unit's key text.
    static std::vector<int> PlacementIds(const std::string& key);

    void SetData(const AppConfigAdNetwork& data) override;
    std::vector<std::string> GetVersions() override;
    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;
    void Update() override;

    void OnInterstitialEvent(int placement_id, SAEvent event) override;
    void OnVideoEvent(int placement_id, SAEvent event) override;

private:
    std::vector<int> IdsOf(const AdData& ad) const;
    void OnEvent(bool video, int placement_id, SAEvent event);
    void PollAvailability();
};

}  // namespace Kelvanto
