/*
 * Carries the ad network's settings, load and show requests and receiver names from C++ to Java.
 * Most overrides are one-line forwards that pick a private helper by the shape of their arguments
 * (a flag, a number, a text, a list of names) and give it the Java method's name as a string.
 * InitNativeBridge has to come first, because it fills the Java references that the later calls
 * depend on. Receivers reach Java as an object name with method names, so the overrides that take
 * C++ delegates have empty bodies.
 */
#pragma once

#include "ads/interface_native_bridge.h"
#include "engine/platform/java_interop.h"

namespace Kelvanto::Ads {

// The Android back-end: each operation is one static call of the Java bridge class through the
// engine's Java interop. An operation whose Java objects are missing (no bridge was obtained, or
// no activity) does nothing; a failing Java call is passed on to the caller.
class KelvAdsAndroid : public InterfaceNativeBridge {
public:
    // InitNativeBridge fills these three references, and a failure midway can leave them partly
    // filled. One being set therefore proves nothing about the others: there may be an activity
    // and still no bridge.
    engine::JavaRef nativeBridge;
    engine::JavaRef activity;
    engine::JavaRef context;

    // Takes the activity, its application context and the bridge instance, then registers the
    // receivers of `_obj_name` by name. A failing Java call is passed on after the class handles
    // are released; the fields keep only what was obtained before the failure.
    void InitNativeBridge(const std::string& _obj_name) override;
    // The adapter calls the facade's Init after the bridge is set up and the settings are sent.
    void Init() override;
    // The string is looked up in Java at run time. A misspelt name compiles, and shows up as a
    // failing Java call when the setting is sent. The same holds for the other names in this
    // class.
    void SetDebugMode(bool v) override { Bool("setDebugMode", v); }
    // The forward neither checks the range nor converts the unit, so the caller's number must
    // already be what the Java method expects.
    void SetCacheIdleTimeout(int v) override { Int("setCacheIdleTimeout", v); }
    void SetCacheFailedTimeout(int v) override { Int("setCacheFailedTimeout", v); }
    void SetCacheHandleTimeout(int v) override { Int("setCacheHandleTimeout", v); }
    void SetConnectionSpeedLimit(int v) override { Int("setConnectionSpeedLimit", v); }
    void SetConnectionTimeout(int v) override { Int("setConnectionTimeout", v); }
    void SetSpeedTestPacketUrl(const std::string& url) override;
    void SetSpeedTestPacketSize(int v) override { Int("setSpeedTestPacketSize", v); }
    void SetVastUrl(const std::string& url) override { Text("setVastUrl", url); }
    void InitSharedData(const std::string&) override {}  // nothing on Android
    void SetCacheStaticLimit(int v) override { Int("setCacheStaticLimit", v); }
    void SetCacheVideoLimit(int v) override { Int("setCacheVideoLimit", v); }
    void SetCachePanelLimit(int v) override { Int("setCachePanelLimit", v); }
    void SetAutoCacheStaticState(bool v) override { Bool("setAutoCacheStaticState", v); }
    void SetAutoCacheVideoState(bool v) override { Bool("setAutoCacheVideoState", v); }
    void SetAutoCachePanelState(bool v) override { Bool("setAutoCachePanelState", v); }
    // Returning from a load or show means that the request was handed over, no more. Whether an ad
    // was loaded, opened or not found is reported later through the network's events.
    void LoadInterstitial() override { WithContext("loadInterstitial"); }
    void ShowInterstitial() override { WithContext("showInterstitial"); }
    void LoadInterstitialVideo() override { WithContext("loadInterstitialVideo"); }
    void ShowInterstitialVideo() override { WithContext("showInterstitialVideo"); }
    // This one has no "set" prefix in either language, so the string must keep that spelling.
    void InterstitialVideoDuration(int v) override { Int("interstitialVideoDuration", v); }
    void LoadRewardedVideo() override { WithContext("loadRewardedVideo"); }
    void ShowRewardedVideo() override { WithContext("showRewardedVideo"); }
    void SetCloseableVideo(bool v) override { Bool("setCloseableVideo", v); }
    void LoadPanel() override;
    void ShowPanel(bool _animated) override { Panel("showPanel", _animated); }
    void HidePanel(bool _animated) override { Panel("hidePanel", _animated); }
    void SetCampaignCappingState(bool v) override { Bool("setCampaignCappingState", v); }
    void SetCreativeCappingState(bool v) override { Bool("setCreativeCappingState", v); }
    void SetGameCappingState(bool v) override { Bool("setGameCappingState", v); }
    void SetCampaignInRowCappingState(bool v) override { Bool("setCampaignInRowCappingState", v); }
    void SetCreativeInRowCappingState(bool v) override { Bool("setCreativeInRowCappingState", v); }
    void SetGameInRowCappingState(bool v) override { Bool("setGameInRowCappingState", v); }
    void SetCampaignMaxLoadsCappingState(bool v) override { Bool("setCampaignMaxLoadsCappingState", v); }
    void SetCreativeMaxLoadsCappingState(bool v) override { Bool("setCreativeMaxLoadsCappingState", v); }
    void SetGameMaxLoadsCappingState(bool v) override { Bool("setGameMaxLoadsCappingState", v); }
    // Singular and plural are mixed in these names (Campaigns, Creative, Games). The strings
    // repeat the C++ spelling, so changing a string alone would break the lookup.
    void SetCampaignsCappedByAdType(bool v) override { Bool("setCampaignsCappedByAdType", v); }
    void SetCreativeCappedByAdType(bool v) override { Bool("setCreativeCappedByAdType", v); }
    void SetGamesCappedByAdType(bool v) override { Bool("setGamesCappedByAdType", v); }
    void SetCampaignsInRowLimit(int v) override { Int("setCampaignsInRowLimit", v); }
    void SetCreativeInRowLimit(int v) override { Int("setCreativeInRowLimit", v); }
    void SetGameInRowLimit(int v) override { Int("setGameInRowLimit", v); }
    void SetCappingPerCampaign(int v) override { Int("setCappingPerCampaign", v); }
    void SetCappingPerCreative(int v) override { Int("setCappingPerCreative", v); }
    void SetCappingPerGame(int v) override { Int("setCappingPerGame", v); }
    void Print(const std::string& _tag, const std::string& _message) override;
    void TrackInstall() override {}  // nothing on Android
    void SetProductionAppId(const std::string& id) override { Text("setProductionAppId", id); }
    void SetInstallTrackingUrl(const std::string& url) override { Text("setInstallTrackingUrl", url); }
    void SetSingularEnabled(bool v) override { Bool("setSingularEnabled", v); }
    // The list goes on in the caller's order and unfiltered, including an empty list or empty
    // names.
    void SetStaticEvents(const std::string& _object, const std::vector<std::string>& _names) override {
        Names("setStaticEvents", _object, _names);
    }
    void SetVideoInterstitialEvents(const std::string& _object,
                                    const std::vector<std::string>& _names) override {
        Names("setVideoInterstitialEvents", _object, _names);
    }
    void SetVideoEvents(const std::string& _object, const std::vector<std::string>& _names) override {
        Names("setVideoEvents", _object, _names);
    }
    void SetPanelEvents(const std::string& _object, const std::vector<std::string>& _names) override {
        Names("setPanelEvents", _object, _names);
    }
    // Wraps the single name in a one-element list so that it can share the helper of the event
    // lists: "onId" becomes {"onId"}.
    void SetProductionAppIdRequest(const std::string& _object, const std::string& _name) override {
        Names("setProductionAppIdRequest", _object, {_name});
    }
    // Android takes receivers by name only.
    void SetInterstitialEventCallbacks(const std::vector<EventCallbackDelegate>&) override {}
    void SetInterstitialVideoEventCallbacks(const std::vector<EventCallbackDelegate>&) override {}
    void SetRewardedVideoEventCallbacks(const std::vector<EventCallbackDelegate>&) override {}
    void SetPanelEventCallbacks(const std::vector<EventCallbackDelegate>&) override {}
    // The argument type selects the overload: two strings are registered with Java, while a
    // delegate passed here is dropped and not called.
    void SetProductionAppIdRequest(const EventCallbackDelegate&) override {}

private:
    // The values' types must match the parameters the Java method declares, since Java tells
    // methods apart by parameter types as well as by name.
    void Call(const std::string& method, const std::vector<engine::JavaValue>& args);
    // Kept apart from Int because boolean and int are different parameter types in Java, although
    // C++ would silently convert one to the other.
    void Bool(const char* method, bool v);
    void Int(const char* method, int v);
    void Text(const char* method, const std::string& v);
    void WithContext(const char* method);
    void Panel(const char* method, bool animated);
    void Names(const char* method, const std::string& object, const std::vector<std::string>& names);
};

}  // namespace Kelvanto::Ads
