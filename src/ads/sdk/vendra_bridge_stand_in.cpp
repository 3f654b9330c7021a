/*
 * Plays the Java side of the ad bridge for callers that reach it through class lookups and method
 * calls by name. The lookup methods hand out placeholder Java objects that lead from the activity
 * class to the bridge instance, and CallStatic then takes the commands. Registration calls store
 * which object and methods want the events of each ad group, and Notify later sends named messages
 * to them. Loads and full-screen shows get their outcomes and timing from the simulated network,
 * while the panel is an object kept here. Load, show and panel commands have no effect until
 * "init" has been called, but registrations may come before it.
 */
#include "ads/sdk/vendra_bridge_stand_in.h"

#include "ads/ad_service.h"
#include "ads/interface_native_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/named_messages.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Kelvanto::Ads {
namespace {
using engine::JavaException;
using engine::JavaRef;

constexpr int kUiLayer = 5;
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kContextClass = "android.content.Context";

engine::GameObject* CreateUi(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}
}  // namespace

// The network must not be null, as it is used unchecked. The object has to be owned by a shared
// pointer, because its events and the panel's button refer to it weakly.
VendraBridgeStandIn::VendraBridgeStandIn(std::shared_ptr<SimulatedAdNetwork> network)
    : network(std::move(network)) {}

VendraBridgeStandIn::~VendraBridgeStandIn() = default;

// Knows two classes and throws for other names, as a Java lookup does. Each call makes a new
// object with its own id, even for the same name; the flag is true for a class and false for the
// instances made below.
JavaRef VendraBridgeStandIn::FindClass(const std::string& name) {
    if (name != Utils::VENDRA_ACTIVITY_CLASS && name != Utils::ANDROID_NATIVE_BRIDGE_CLASS)
        throw JavaException("java.lang.ClassNotFoundException: " + name);
    return std::make_shared<engine::JavaObject>(engine::JavaObject{name, true, ++nextId_});
}

// The one field that exists is currentActivity of the activity class; a null class or another name
// throws.
JavaRef VendraBridgeStandIn::GetStaticObjectField(const JavaRef& cls, const std::string& field) {
    if (!cls || cls->className != Utils::VENDRA_ACTIVITY_CLASS || field != "currentActivity")
        throw JavaException("java.lang.NoSuchFieldError: " + field);
    return std::make_shared<engine::JavaObject>(engine::JavaObject{kActivityClass, false, ++nextId_});
}

// Answers getApplicationContext on the activity object and nothing else; arguments are ignored.
JavaRef VendraBridgeStandIn::CallObject(const JavaRef& object, const std::string& method,
                                        const std::vector<engine::JavaValue>&) {
    if (!object || object->className != kActivityClass || method != "getApplicationContext")
        throw JavaException("java.lang.NoSuchMethodError: " + method);
    return std::make_shared<engine::JavaObject>(engine::JavaObject{kContextClass, false, ++nextId_});
}

JavaRef VendraBridgeStandIn::CallStaticObject(const JavaRef& target, const std::string& method,
                                              const std::vector<engine::JavaValue>& args) {
    // Needs exactly one argument, a non-null object. The order of the tests matters: the count is
    // checked before args[0] is read, and its type before std::get, which throws on another type.
    if (!target || target->className != Utils::ANDROID_NATIVE_BRIDGE_CLASS || method != "getInstance" ||
        args.size() != 1 || !std::holds_alternative<JavaRef>(args[0]) || !std::get<JavaRef>(args[0]))
        throw JavaException("java.lang.NoSuchMethodError: " + method);
    network->Record(std::string("getInstance(") + kActivityClass + ")");
    return std::make_shared<engine::JavaObject>(
        engine::JavaObject{Utils::ANDROID_NATIVE_BRIDGE_CLASS, false, ++nextId_});
}

// Compares the target by class name alone, so both the class from FindClass and the instance from
// getInstance are accepted. The call is recorded before it is handled, so calls ignored before
// "init" and unknown method names show up in the list as well.
void VendraBridgeStandIn::CallStatic(const JavaRef& target, const std::string& method,
                                     const std::vector<engine::JavaValue>& args) {
    if (!target || target->className != Utils::ANDROID_NATIVE_BRIDGE_CLASS)
        throw JavaException("java.lang.NoSuchMethodError: " + method);
    std::string call = method + "(";
    for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + engine::JavaInterop::Describe(args[i]);
    network->Record(call + ")");

    // Collects the receiver method names, skipping argument 0, which is the object's name.
    // Arguments that are not strings are left out, so an index into this list counts strings only.
    auto names = [&args] {
        std::vector<std::string> list;
        for (size_t i = 1; i < args.size(); ++i)
            if (const std::string* s = std::get_if<std::string>(&args[i])) list.push_back(*s);
        return list;
    };
    // Gives an empty string for a missing or non-string argument; Notify treats an empty object
    // name as nobody registered.
    auto text = [&args](size_t i) {
        const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
        return s ? *s : std::string();
    };
    // The two arrays run in parallel: entry i of one belongs to entry i of the other, and the
    // loop's bound of 5 has to match their length.
    const Group registrations[] = {Interstitial, InterstitialVideo, RewardedVideo, Panel, AppIdRequest};
    const char* registrationMethods[] = {"setStaticEvents", "setVideoInterstitialEvents", "setVideoEvents",
                                         "setPanelEvents", "setProductionAppIdRequest"};
    for (size_t i = 0; i < 5; ++i) {
        if (method == registrationMethods[i]) {
            // There is one object name for all groups, so the latest registration decides where
            // the events of every group go. The group's earlier method names are replaced as a
            // whole.
            object_ = text(0);
            receivers_[registrations[i]] = names();
            return;
        }
    }
    if (method == "init") {
        // A repeated "init" is ignored, so the app id request goes out once.
        if (started_) return;
        started_ = true;
        std::weak_ptr<VendraBridgeStandIn> weak = weak_from_this();
        // The receiver is looked up when the half second is over, so setProductionAppIdRequest may
        // still be called after "init" within that time.
        network->After(0.5, [weak] {
            if (auto self = weak.lock()) self->Notify(AppIdRequest, 0, "");
        });
        return;
    }
    // Before "init" a load or show takes no script and sends no event.
    if (!started_) return;
    // The numbers are the positions of the no-fill and error receivers in the group's registered
    // list, counted from 0. A loadRewardedVideo without an ad uses position 5, the sixth method
    // name, which was argument 6 of setVideoEvents when all its arguments were strings. A method
    // name that matches none of these is ignored.
    if (method == "loadInterstitial")
        Load(Interstitial, 4, 5);
    else if (method == "loadInterstitialVideo")
        Load(InterstitialVideo, 5, 6);
    else if (method == "loadRewardedVideo")
        Load(RewardedVideo, 5, 6);
    else if (method == "loadPanel")
        Load(Panel, 3, 4);
    else if (method == "showInterstitial")
        Show(Interstitial, "interstitial");
    else if (method == "showInterstitialVideo")
        Show(InterstitialVideo, "interstitial_video");
    else if (method == "showRewardedVideo")
        Show(RewardedVideo, "video");
    else if (method == "showPanel")
        OpenPanel();
    else if (method == "hidePanel")
        ClosePanel();
}

// Sends nothing when the group has no registration or its list is too short for the index, so a
// caller may register fewer methods than there are events.
void VendraBridgeStandIn::Notify(Group group, size_t index, const std::string& message) {
    auto it = receivers_.find(group);
    if (object_.empty() || it == receivers_.end() || index >= it->second.size()) return;  // nobody registered
    engine::NamedMessages::Send(object_, it->second[index], message);
}

// Position 0 is the loaded receiver in each group that loads; the other two vary and are passed
// in. A silent script is used up without an answer. A fill is not remembered here, and Show does
// not look at earlier loads.
void VendraBridgeStandIn::Load(Group group, size_t noFillIndex, size_t errorIndex) {
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    std::weak_ptr<VendraBridgeStandIn> weak = weak_from_this();
    network->After(script.seconds, [weak, group, noFillIndex, errorIndex, outcome = script.outcome] {
        auto self = weak.lock();
        if (!self) return;
        if (outcome == SimulatedLoad::Fill)
            self->Notify(group, 0, "");
        else if (outcome == SimulatedLoad::NoFill)
            self->Notify(group, noFillIndex, "");
        else
            self->Notify(group, errorIndex, "LOAD_ERROR: the simulated network failed to load");
    });
}

void VendraBridgeStandIn::Show(Group group, const std::string& type) {
    std::weak_ptr<VendraBridgeStandIn> weak = weak_from_this();
    // The message is kept as a bare pointer until the event runs, so only string literals or other
    // text that outlives the show may be passed.
    auto notify = [weak, group](size_t index, const char* message) {
        return [weak, group, index, message] {
            if (auto self = weak.lock()) self->Notify(group, index, message);
        };
    };
    // Receiver order: interstitial loaded, opened, clicked, closed, no fill, error; videos loaded,
    // opened, closed, completed, clicked, no fill, error.
    SimulatedAdNetwork::ShowEvents events;
    // Interstitials have no completed receiver, so rewarded stays empty and the network skips it.
    if (group == Interstitial) {
        events.opened = notify(1, "");
        events.closed = notify(3, "");
        events.failed = notify(5, "SHOW_ERROR: the simulated network failed to show");
    } else {
        events.opened = notify(1, "");
        // Positions follow the registration order, not the order in time: by default a completed
        // video sends 3 and then 2.
        events.rewarded = notify(3, "");
        events.closed = notify(2, "");
        events.failed = notify(6, "SHOW_ERROR: the simulated network failed to show");
    }
    network->PlayShow(type, events);
}

// True for the undrawn marker object too, so the panel's state can be checked without a window.
bool VendraBridgeStandIn::panelShowing() const { return static_cast<bool>(panel_); }

// Opening a panel that is already up builds nothing new but still sends the opened event again.
void VendraBridgeStandIn::OpenPanel() {
    if (!panel_) {
        engine::Log::Info("VendraBridge stand-in: panel shown");
        if (network->onScreen) {
            // A canvas of its own over the whole screen, holding the strip along its foot.
            engine::GameObject* root = CreateUi(PANEL_OBJECT_NAME, nullptr);
            auto* canvas = root->AddComponent<engine::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 900;  // under the ad overlay
            root->AddComponent<engine::GraphicRaycaster>();
            engine::GameObject* strip = CreateUi("Strip", root->transform());
            // Stretched across the foot of the screen: 90 units high with its centre 45 above the
            // edge, so it covers 0 to 90.
            static_cast<engine::RectTransform*>(strip->transform())
                ->SetLayoutValues({0, 0}, {1, 0}, {0, 90}, {0, 45});
            strip->AddComponent<engine::Image>()->color = engine::Color(0.95f, 0.55f, 0.15f, 1);
            auto* button = strip->AddComponent<engine::Button>();
            // The button lives in the scene and must not keep the bridge alive, hence the weak
            // reference.
            std::weak_ptr<VendraBridgeStandIn> weak = weak_from_this();
            button->onClick.AddListener([weak] {
                if (auto self = weak.lock()) self->ClickPanel();
            });
            engine::GameObject* labelObject = CreateUi("Label", strip->transform());
            static_cast<engine::RectTransform*>(labelObject->transform())
                ->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
            auto* label = labelObject->AddComponent<engine::Text>();
            label->text = "KelvAds: simulated panel ad";
            label->fontSize = 36;
            label->alignment = engine::TextAnchor::MiddleCenter;
            label->color = engine::Color::White();
            // Lets touches on the text through to the strip's button.
            label->raycastTarget = false;
            panel_ = root;
        } else {
            // Not drawn (tests): a bare object marks the panel as up.
            panel_ = engine::GameObject::Create(PANEL_OBJECT_NAME);
        }
    }
    std::weak_ptr<VendraBridgeStandIn> weak = weak_from_this();
    // Sent in the next frame at the earliest, not inside the showPanel call. The panel's receivers
    // are loaded, opened, clicked, no fill and error, at 0 to 4.
    network->After(0, [weak] {
        if (auto self = weak.lock()) self->Notify(Panel, 1, "");
    });
}

// Does nothing when no panel is up, and sends no event when one is hidden.
void VendraBridgeStandIn::ClosePanel() {
    if (!panel_) return;
    engine::Log::Info("VendraBridge stand-in: panel hidden");
    if (engine::GameObject* go = panel_.Get()) engine::Object::Destroy(go);
    // Cleared at once, so panelShowing is false and a new showPanel builds a fresh panel whenever
    // the old object actually goes.
    panel_ = nullptr;
}

// Sends the click straight away, without the network's clock or a script.
void VendraBridgeStandIn::ClickPanel() {
    if (panel_) Notify(Panel, 2, "");
}

}  // namespace Kelvanto::Ads
