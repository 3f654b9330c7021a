/*
 * Defines the contract between the game and the own ad network's native library. Commands go out
 * through InterfaceNativeBridge, whose operations all return void, so results come back as
 * notifications with a text message. Receivers can be registered in two forms: by scene object and
 * method name, using the constants in Utils, or as callback objects. A notification is represented
 * as a KelvAdsEvent, which pairs an event id with the received data. Names and their order are
 * shared with the native side, so both sides have to change together.
 */
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Kelvanto::Ads {

// Names shared with the own network's native library.
struct Utils {
    // The scene object that carries the facade; native notifications address it by this name.
    static constexpr const char* KELV_ADS_OBJECT_NAME = "Kelvanto";
    // A dotted Java class name. Raw JNI FindClass wants slashes instead, as in
    // com/kelvanto/vendra/VendraBridge.
    static constexpr const char* ANDROID_NATIVE_BRIDGE_CLASS = "com.kelvanto.vendra.VendraBridge";
    // The engine's Java player class; its static field "currentActivity" holds the app's activity.
    static constexpr const char* VENDRA_ACTIVITY_CLASS = "com.kelvanto.engine.PlayerActivity";

    // These strings are looked up by name at run time, so the compiler cannot notice a spelling
    // that differs from the receiving method. Changing one means changing the receiver too.
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_LOADED = "OnInterstitialLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_OPENED = "OnInterstitialOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLICKED = "OnInterstitialClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLOSED = "OnInterstitialClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL = "OnInterstitialNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_ERROR = "OnInterstitialErrorCallback";
    // Interstitial videos have a completed event that plain interstitials lack, seven names
    // against six, and here clicked comes after closed and completed instead of before closed.
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED =
        "OnInterstitialVideoLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED =
        "OnInterstitialVideoOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED =
        "OnInterstitialVideoClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED =
        "OnInterstitialVideoCompletedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED =
        "OnInterstitialVideoClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL =
        "OnInterstitialVideoNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR =
        "OnInterstitialVideoErrorCallback";
    // Same seven events and same order as the interstitial video group.
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED = "OnRewardedVideoLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED = "OnRewardedVideoOpenedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED = "OnRewardedVideoClosedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED =
        "OnRewardedVideoCompletedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED = "OnRewardedVideoClickedCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL = "OnRewardedVideoNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR = "OnRewardedVideoErrorCallback";
    // Panels have five events and none for closing or completion.
    static constexpr const char* METHOD_NAME_EVENT_PANEL_LOADED = "OnPanelLoadedCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_SHOW = "OnPanelShowCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_CLICK = "OnPanelClickCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_NO_FILL = "OnPanelNoFillCallback";
    static constexpr const char* METHOD_NAME_EVENT_PANEL_ERROR = "OnPanelErrorCallback";
    // Belongs to a request from the native side and not to an ad event; its registration call
    // takes this single name instead of a list.
    static constexpr const char* METHOD_NAME_PRODUCTION_APP_ID_REQUEST = "RequestProductionAppId";

    // The receivers of each registration call, in the order the native side expects them.
    static const std::vector<std::string>& InterstitialReceivers();
    // Returned by reference, so a list can go straight into a registration call without being
    // copied.
    static const std::vector<std::string>& InterstitialVideoReceivers();
    static const std::vector<std::string>& RewardedVideoReceivers();
    static const std::vector<std::string>& PanelReceivers();
};

// One native notification.
class KelvAdsEvent {
public:
    // Values count up from 0 in groups: interstitials start at 0, interstitial videos at 6,
    // rewarded videos at 13 and panels at 20. Inserting an entry shifts all later ones, so add
    // with care wherever the numbers leave the program. Within each group the order matches that
    // of the name constants above.
    enum eventId {
        INTERSTITIAL_LOADED = 0,
        INTERSTITIAL_OPENED,
        INTERSTITIAL_CLICKED,
        INTERSTITIAL_CLOSED,
        INTERSTITIAL_NOFILL,
        INTERSTITIAL_ERROR,
        INTERSTITIAL_VIDEO_LOADED,
        INTERSTITIAL_VIDEO_OPENED,
        INTERSTITIAL_VIDEO_CLOSED,
        INTERSTITIAL_VIDEO_COMPLETED,
        INTERSTITIAL_VIDEO_CLICKED,
        INTERSTITIAL_VIDEO_NOFILL,
        INTERSTITIAL_VIDEO_ERROR,
        REWARDED_VIDEO_LOADED,
        REWARDED_VIDEO_OPENED,
        REWARDED_VIDEO_CLOSED,
        REWARDED_VIDEO_COMPLETED,
        REWARDED_VIDEO_CLICKED,
        REWARDED_VIDEO_NOFILL,
        REWARDED_VIDEO_ERROR,
        PANEL_LOADED,
        PANEL_SHOW,
        PANEL_CLICK,
        PANEL_NOFILL,
        PANEL_ERROR,
        PODUCTION_APP_ID_REQUEST,  // never carried by an event
    };
    // std::any keeps the exact type it is given: a string literal is stored as const char*, not as
    // std::string, and an any_cast to the other type fails. The argument is taken by value and
    // moved, so a temporary is not copied.
    KelvAdsEvent(eventId id, std::any data) : id(id), data(std::move(data)) {}
    eventId id;
    std::any data;  // the notification's text as received
    // The data as text ("" when it holds none).
    std::string DataText() const;
};

using EventCallbackDelegate = std::function<void(const std::string& _message)>;

// The game side of the native library: every operation the facade can ask of it.
class InterfaceNativeBridge {
public:
    // Virtual so that a platform bridge can be deleted through a pointer to this interface.
    virtual ~InterfaceNativeBridge() = default;
    // Separate from Init, which takes no arguments: this call gives the native side the name of
    // the object it is to address.
    virtual void InitNativeBridge(const std::string& _obj_name) = 0;
    virtual void Init() = 0;
    virtual void SetDebugMode(bool) = 0;
    // The timeouts are plain ints and carry no unit in their type, so a caller must know the unit
    // the native library expects.
    virtual void SetCacheIdleTimeout(int) = 0;
    virtual void SetCacheFailedTimeout(int) = 0;
    virtual void SetCacheHandleTimeout(int) = 0;
    virtual void SetConnectionSpeedLimit(int) = 0;
    virtual void SetConnectionTimeout(int) = 0;
    virtual void SetSpeedTestPacketUrl(const std::string&) = 0;
    virtual void SetSpeedTestPacketSize(int) = 0;
    virtual void SetVastUrl(const std::string&) = 0;
    virtual void InitSharedData(const std::string& _suite_name) = 0;
    // Cache limits and the automatic caching switches below are set separately for static ads,
    // videos and panels; changing one kind leaves the other two calls to be made.
    virtual void SetCacheStaticLimit(int) = 0;
    virtual void SetCacheVideoLimit(int) = 0;
    virtual void SetCachePanelLimit(int) = 0;
    virtual void SetAutoCacheStaticState(bool) = 0;
    virtual void SetAutoCacheVideoState(bool) = 0;
    virtual void SetAutoCachePanelState(bool) = 0;
    // Loading and showing are separate requests. Neither returns a result, so a caller learns of
    // success, no fill or an error only from the registered receivers.
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadInterstitialVideo() = 0;
    virtual void ShowInterstitialVideo() = 0;
    virtual void InterstitialVideoDuration(int) = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void SetCloseableVideo(bool) = 0;
    virtual void LoadPanel() = 0;
    // The flag chooses between an animated and an immediate change, and is given anew at each show
    // and hide.
    virtual void ShowPanel(bool _animated) = 0;
    virtual void HidePanel(bool _animated) = 0;
    // The capping calls form a grid: campaign, creative and game, each with on/off switches and
    // numeric limits, 18 calls in all. Singular and plural vary between the names, so mark
    // implementations with override to let the compiler catch a mismatch.
    virtual void SetCampaignCappingState(bool) = 0;
    virtual void SetCreativeCappingState(bool) = 0;
    virtual void SetGameCappingState(bool) = 0;
    virtual void SetCampaignInRowCappingState(bool) = 0;
    virtual void SetCreativeInRowCappingState(bool) = 0;
    virtual void SetGameInRowCappingState(bool) = 0;
    virtual void SetCampaignMaxLoadsCappingState(bool) = 0;
    virtual void SetCreativeMaxLoadsCappingState(bool) = 0;
    virtual void SetGameMaxLoadsCappingState(bool) = 0;
    virtual void SetCampaignsCappedByAdType(bool) = 0;
    virtual void SetCreativeCappedByAdType(bool) = 0;
    virtual void SetGamesCappedByAdType(bool) = 0;
    // Numbers only: the matching on/off switch is the separate InRowCappingState call, so a limit
    // and its switch are sent one by one.
    virtual void SetCampaignsInRowLimit(int) = 0;
    virtual void SetCreativeInRowLimit(int) = 0;
    virtual void SetGameInRowLimit(int) = 0;
    virtual void SetCappingPerCampaign(int) = 0;
    virtual void SetCappingPerCreative(int) = 0;
    virtual void SetCappingPerGame(int) = 0;
    virtual void Print(const std::string& _tag, const std::string& _message) = 0;
    virtual void TrackInstall() = 0;
    virtual void SetProductionAppId(const std::string&) = 0;
    virtual void SetInstallTrackingUrl(const std::string&) = 0;
    virtual void SetSingularEnabled(bool) = 0;
    // Receivers by name: the object name, then the receiver names.
    virtual void SetStaticEvents(const std::string& _object, const std::vector<std::string>& _names) = 0;
    // All the named forms take the receivers as a list without event ids, so position alone tells
    // the native side which name belongs to which event.
    virtual void SetVideoInterstitialEvents(const std::string& _object,
                                            const std::vector<std::string>& _names) = 0;
    virtual void SetVideoEvents(const std::string& _object, const std::vector<std::string>& _names) = 0;
    virtual void SetPanelEvents(const std::string& _object, const std::vector<std::string>& _names) = 0;
    // An overload of the callback version below. Both are pure virtual, so a concrete bridge has
    // to implement both, even if its platform uses one form.
    virtual void SetProductionAppIdRequest(const std::string& _object, const std::string& _name) = 0;
    // Receivers as callback objects (the form a platform without named messages uses).
    virtual void SetInterstitialEventCallbacks(const std::vector<EventCallbackDelegate>&) = 0;
    // The delegates carry no event id either, so their order in the vector has the same weight as
    // that of the names.
    virtual void SetInterstitialVideoEventCallbacks(const std::vector<EventCallbackDelegate>&) = 0;
    virtual void SetRewardedVideoEventCallbacks(const std::vector<EventCallbackDelegate>&) = 0;
    virtual void SetPanelEventCallbacks(const std::vector<EventCallbackDelegate>&) = 0;
    virtual void SetProductionAppIdRequest(const EventCallbackDelegate&) = 0;
};

}  // namespace Kelvanto::Ads
