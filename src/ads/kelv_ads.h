#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/interface_native_bridge.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Kelvanto::Ads {

class KelvAdsAndroid;

// One event of the facade: a list of subscribers, each called with the notification's record.
// Subscribing and unsubscribing replace the list as a whole, and a notification runs over the list
// as it was when it began, so a handler may (un)subscribe. A handler that fails is logged and the
// others still run.
class KelvAdsEventHandler {
    struct Core;

public:
    using Handler = std::function<void(const KelvAdsEvent&)>;
    // One subscription. Cancel is safe after the event is gone (process reset, program exit).
    class Subscription {
    public:
        Subscription() = default;
        void Cancel();

    private:
        friend class KelvAdsEventHandler;
        std::weak_ptr<Core> core_;
        int token_ = 0;
    };

    Subscription Subscribe(Handler handler);
    void Unsubscribe(Subscription& subscription) { subscription.Cancel(); }
    bool HasSubscribers() const;
    void Invoke(const KelvAdsEvent& e, const char* name) const;

private:
    using List = std::vector<std::pair<int, Handler>>;
    struct Core {
        std::shared_ptr<const List> subscribers;
        int next = 0;
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

// The game side of the own ad network: sits on the persistent root object (named
// Utils::KELV_ADS_OBJECT_NAME, which native notifications address), holds the native back-end,
// drops load and show requests until the network is started, and turns each native notification
// into one of its 25 events.
//
// Awake: the first facade becomes `instance`, its object persists, and its 26 receivers are
// registered for named messages; a facade on another object destroys that object. The statics
// (back-end, started flag, events, instance) are reset with the process state. Main thread only.
class KelvAds : public engine::Component {
public:
    static engine::Handle<KelvAds> instance;
    static bool is_initialized;
    // The native back-end, made on first use: the Android one on every platform.
    static KelvAdsAndroid* kelvAds();
    // Lets a test put another back-end in (nullptr: none at all).
    static void SetBackEnd(std::shared_ptr<InterfaceNativeBridge> backEnd);
    static InterfaceNativeBridge* BackEnd();

    static KelvAdsEventHandler OnInterstitialLoaded, OnInterstitialOpened, OnInterstitialClicked,
        OnInterstitialClosed, OnInterstitialNoFill, OnInterstitialError;
    static KelvAdsEventHandler OnInterstitialVideoLoaded, OnInterstitialVideoOpened,
        OnInterstitialVideoClosed, OnInterstitialVideoCompleted, OnInterstitialVideoClicked,
        OnInterstitialVideoNoFill, OnInterstitialVideoError;
    static KelvAdsEventHandler OnRewardedVideoLoaded, OnRewardedVideoOpened, OnRewardedVideoClosed,
        OnRewardedVideoCompleted, OnRewardedVideoClicked, OnRewardedVideoNoFill, OnRewardedVideoError;
    static KelvAdsEventHandler OnPanelLoaded, OnPanelShow, OnPanelClick, OnPanelNoFill, OnPanelError;

    void Awake() override;
    void OnDestroy() override;

    static void InitNativeBridge();
    static void setEventCallbacks();
    static void Init();

    static void LoadInterstitial();
    static void ShowInterstitial();
    static void LoadInterstitialVideo();
    static void ShowInterstitialVideo();
    static void LoadRewardedVideo();
    static void ShowRewardedVideo();
    static void LoadPanel();
    static void ShowPanel(bool animated);
    static void HidePanel(bool animated);

    static void SetDebugMode(bool);
    static void SetCacheIdleTimeout(int);
    static void SetCacheFailedTimeout(int);
    static void SetCacheHandleTimeout(int);
    static void SetConnectionSpeedLimit(int);
    static void SetConnectionTimeout(int);
    static void SetSpeedTestPacketUrl(const std::string&);
    static void SetSpeedTestPacketSize(int);
    static void SetVastUrl(const std::string&);
    static void initSharedData(const std::string&);
    static void SetCacheStaticLimit(int);
    static void SetCacheVideoLimit(int);
    static void SetCachePanelLimit(int);
    static void SetAutoCacheStaticState(bool);
    static void SetAutoCacheVideoState(bool);
    static void SetAutoCachePanelState(bool);
    static void InterstitialVideoDuration(int);
    static void SetCloseableVideo(bool);
    static void SetCampaignCappingState(bool);
    static void SetCreativeCappingState(bool);
    static void SetGameCappingState(bool);
    static void SetCampaignInRowCappingState(bool);
    static void SetCreativeInRowCappingState(bool);
    static void SetGameInRowCappingState(bool);
    static void SetCampaignMaxLoadsCappingState(bool);
    static void SetCreativeMaxLoadsCappingState(bool);
    static void SetGameMaxLoadsCappingState(bool);
    static void SetCampaignsCappedByAdType(bool);
    static void SetCreativeCappedByAdType(bool);
    static void SetGamesCappedByAdType(bool);
    static void SetCampaignsInRowLimit(int);
    static void SetCreativeInRowLimit(int);
    static void SetGameInRowLimit(int);
    static void SetCappingPerCampaign(int);
    static void SetCappingPerCreative(int);
    static void SetCappingPerGame(int);
    static void Print(const std::string& tag, const std::string& message);
    static void TrackInstall();
    static void SetInstallTrackingUrl(const std::string&);
    static void SetSingularEnabled(bool);

    // Native receivers (one text each).
    void OnInterstitialLoadedCallback(const std::string& message);
    void OnInterstitialOpenedCallback(const std::string& message);
    void OnInterstitialClickedCallback(const std::string& message);
    void OnInterstitialClosedCallback(const std::string& message);
    void OnInterstitialNoFillCallback(const std::string& message);
    void OnInterstitialErrorCallback(const std::string& message);
    void OnInterstitialVideoLoadedCallback(const std::string& message);
    void OnInterstitialVideoOpenedCallback(const std::string& message);
    void OnInterstitialVideoClosedCallback(const std::string& message);
    void OnInterstitialVideoCompletedCallback(const std::string& message);
    void OnInterstitialVideoClickedCallback(const std::string& message);
    void OnInterstitialVideoNoFillCallback(const std::string& message);
    void OnInterstitialVideoErrorCallback(const std::string& message);
    void OnRewardedVideoLoadedCallback(const std::string& message);
    void OnRewardedVideoOpenedCallback(const std::string& message);
    void OnRewardedVideoClosedCallback(const std::string& message);
    void OnRewardedVideoCompletedCallback(const std::string& message);
    void OnRewardedVideoClickedCallback(const std::string& message);
    void OnRewardedVideoNoFillCallback(const std::string& message);
    void OnRewardedVideoErrorCallback(const std::string& message);
    void OnPanelLoadedCallback(const std::string& message);
    void OnPanelShowCallback(const std::string& message);
    void OnPanelClickCallback(const std::string& message);
    void OnPanelNoFillCallback(const std::string& message);
    void OnPanelErrorCallback(const std::string& message);
    void RequestProductionAppId(const std::string& message);

    // The 26 receivers by name, as the native side calls them (for named messages and callbacks).
    static const std::vector<std::pair<const char*, void (KelvAds::*)(const std::string&)>>& Receivers();
};

}  // namespace Kelvanto::Ads
