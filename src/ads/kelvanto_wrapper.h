#pragma once

#include <vector>

#include "ads/ad_service.h"
#include "ads/kelv_ads.h"

namespace Kelvanto {

// The adapter of the maker's own ad network (network id 17): talks to the network only through the
// facade Ads::KelvAds. It serves interstitials, interstitial videos, rewarded videos and the house's
// panel; rewarded and interstitial videos share the network's one video cache.
//
// Its event subscriptions hold it weakly and are dropped in the destructor, so an adapter the
// mediation dropped (an Init that failed) is never called. Main thread only.
class KelvantoWrapper : public AdService {
public:
    // The app-group identifier of the network's shared data.
    static constexpr const char* shared_data_name = "group.com.kelvanto.shared";

    bool completed = false;

    KelvantoWrapper();
    ~KelvantoWrapper() override;

    // Throws when the facade's object is missing or the native bridge cannot be set up.
    void Init() override;
    bool LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>& preferences) override;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override;
    void HidePanelAd(bool show_animation) override;
    void Update() override;

private:
    using Handler = void (KelvantoWrapper::*)(const Ads::KelvAdsEvent&);
    void Subscribe(Ads::KelvAdsEventHandler& event, Handler handler);
    void Unsubscribe();
    // An error notification of a kind ("interstitial" or "video", the video cache's two types).
    void OnError(const Ads::KelvAdsEvent& e, const char* words, bool videoKind);

    void OnInterstitialLoaded(const Ads::KelvAdsEvent&);
    void OnInterstitialOpened(const Ads::KelvAdsEvent&);
    void OnInterstitialClicked(const Ads::KelvAdsEvent&);
    void OnInterstitialClosed(const Ads::KelvAdsEvent&);
    void OnInterstitialNoFill(const Ads::KelvAdsEvent&);
    void OnInterstitialError(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoLoaded(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoOpened(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoClosed(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoCompleted(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoClicked(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoNoFill(const Ads::KelvAdsEvent&);
    void OnInterstitialVideoError(const Ads::KelvAdsEvent&);
    void OnRewardedVideoLoaded(const Ads::KelvAdsEvent&);
    void OnRewardedVideoOpened(const Ads::KelvAdsEvent&);
    void OnRewardedVideoClosed(const Ads::KelvAdsEvent&);
    void OnRewardedVideoCompleted(const Ads::KelvAdsEvent&);
    void OnRewardedVideoClicked(const Ads::KelvAdsEvent&);
    void OnRewardedVideoNoFill(const Ads::KelvAdsEvent&);
    void OnRewardedVideoError(const Ads::KelvAdsEvent&);
    void OnPanelLoaded(const Ads::KelvAdsEvent&);
    void OnPanelShow(const Ads::KelvAdsEvent&);
    void OnPanelClick(const Ads::KelvAdsEvent&);
    void OnPanelNoFill(const Ads::KelvAdsEvent&);
    void OnPanelError(const Ads::KelvAdsEvent&);

    std::vector<Ads::KelvAdsEventHandler::Subscription> subscriptions_;
};

}  // namespace Kelvanto
