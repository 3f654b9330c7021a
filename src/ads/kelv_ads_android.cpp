/*
 * Carries the facade's calls over to a Java bridge object through the engine's Java interop.
 * InitNativeBridge has to come first: it fetches the activity, the context and the bridge, then
 * tells the bridge which object and method names to send notifications to. The helpers check the
 * references they need and drop the call without a report when one is missing. The rest supplies
 * the receiver names in their fixed order and reads an event's data as text.
 */
#include "ads/kelv_ads_android.h"

namespace Kelvanto::Ads {
namespace {
using engine::JavaInterop;
using engine::JavaRef;

// Releases a class handle however the block is left.
struct ClassHandle {
    // Released in the destructor, so a handle mustn't be copied: both copies would release the
    // same class.
    JavaRef cls;
    ~ClassHandle() {
        if (cls) JavaInterop::Get().ReleaseClass(cls);
    }
};
}  // namespace

// The steps build on each other: the context is read from the activity, getInstance takes the
// activity, and the name lists are dropped by Names unless both bridge and activity are set.
void KelvAdsAndroid::InitNativeBridge(const std::string& _obj_name) {
    engine::IJavaInterop& java = JavaInterop::Get();
    {
        // The inner block releases the class as soon as the lookups are done, while the activity
        // and context stay in members for later calls.
        ClassHandle player{java.FindClass(Utils::VENDRA_ACTIVITY_CLASS)};
        activity = java.GetStaticObjectField(player.cls, "currentActivity");
        context = java.CallObject(activity, "getApplicationContext", {});
    }
    {
        ClassHandle bridge{java.FindClass(Utils::ANDROID_NATIVE_BRIDGE_CLASS)};
        nativeBridge = java.CallStaticObject(bridge.cls, "getInstance", {activity});
    }
    SetStaticEvents(_obj_name, Utils::InterstitialReceivers());
    SetVideoInterstitialEvents(_obj_name, Utils::InterstitialVideoReceivers());
    SetVideoEvents(_obj_name, Utils::RewardedVideoReceivers());
    SetPanelEvents(_obj_name, Utils::PanelReceivers());
    SetProductionAppIdRequest(_obj_name, std::string(Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST));
}

// Makes no check of its own; the helpers below test nativeBridge before they come here.
void KelvAdsAndroid::Call(const std::string& method, const std::vector<engine::JavaValue>& args) {
    JavaInterop::Get().CallStatic(nativeBridge, method, args);
}

void KelvAdsAndroid::Bool(const char* method, bool v) {
    if (nativeBridge) Call(method, {v});
}

// The braces make a list of one argument: a v of 3 sends the number 3, not three arguments.
void KelvAdsAndroid::Int(const char* method, int v) {
    if (nativeBridge) Call(method, {v});
}

void KelvAdsAndroid::Text(const char* method, const std::string& v) {
    if (nativeBridge) Call(method, {v});
}

void KelvAdsAndroid::Init() { WithContext("init"); }

// For methods whose single argument is the context, so it has to be present as well as the bridge.
void KelvAdsAndroid::WithContext(const char* method) {
    if (nativeBridge && context) Call(method, {context});
}

void KelvAdsAndroid::LoadPanel() {
    if (nativeBridge && activity && context) Call("loadPanel", {activity, context});
}

// The Java side gets activity, context and flag in that order.
void KelvAdsAndroid::Panel(const char* method, bool animated) {
    if (nativeBridge && activity && context) Call(method, {activity, context, animated});
}

// Also waits for the activity, though it isn't among the arguments.
void KelvAdsAndroid::SetSpeedTestPacketUrl(const std::string& url) {
    if (nativeBridge && activity) Call("setSpeedTestPacketUrl", {url});
}

void KelvAdsAndroid::Print(const std::string& _tag, const std::string& _message) {
    if (nativeBridge) Call("print", {_tag, _message});
}

// Sends the object's name first and then the method names in list order, so the five panel names
// make a call with six arguments. Position alone says which name is for which event.
void KelvAdsAndroid::Names(const char* method, const std::string& object,
                           const std::vector<std::string>& names) {
    if (!nativeBridge || !activity) return;
    std::vector<engine::JavaValue> args{object};
    for (const std::string& name : names) args.emplace_back(name);
    Call(method, args);
}

// This and the three lists below follow the order of their groups in KelvAds::Receivers and use
// the same constants, so the names given to Java match those registered for messages.
const std::vector<std::string>& Utils::InterstitialReceivers() {
    static const std::vector<std::string> names{
        METHOD_NAME_EVENT_INTERSTITIAL_LOADED,  METHOD_NAME_EVENT_INTERSTITIAL_OPENED,
        METHOD_NAME_EVENT_INTERSTITIAL_CLICKED, METHOD_NAME_EVENT_INTERSTITIAL_CLOSED,
        METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL, METHOD_NAME_EVENT_INTERSTITIAL_ERROR};
    return names;
}

const std::vector<std::string>& Utils::InterstitialVideoReceivers() {
    static const std::vector<std::string> names{
        METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED,  METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED,
        METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED,  METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED,
        METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED, METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL,
        METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR};
    return names;
}

const std::vector<std::string>& Utils::RewardedVideoReceivers() {
    static const std::vector<std::string> names{
        METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED,  METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED,
        METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED,  METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED,
        METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED, METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL,
        METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR};
    return names;
}

const std::vector<std::string>& Utils::PanelReceivers() {
    static const std::vector<std::string> names{
        METHOD_NAME_EVENT_PANEL_LOADED, METHOD_NAME_EVENT_PANEL_SHOW, METHOD_NAME_EVENT_PANEL_CLICK,
        METHOD_NAME_EVENT_PANEL_NO_FILL, METHOD_NAME_EVENT_PANEL_ERROR};
    return names;
}

std::string KelvAdsEvent::DataText() const {
    // The pointer form of any_cast gives null on another type instead of throwing, so the types
    // can be tried in turn.
    if (const std::string* s = std::any_cast<std::string>(&data)) return *s;
    // A stored null pointer becomes empty text, as building a std::string from null isn't allowed.
    if (const char* const* c = std::any_cast<const char*>(&data)) return *c ? *c : "";
    // Reached for no data or another type; a stored int 5 gives empty text, not "5".
    return "";
}

}  // namespace Kelvanto::Ads
