#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/sdk/simulated_ad_network.h"
#include "engine/core/object.h"
#include "engine/platform/java_interop.h"

namespace Kelvanto::Ads {

// The own network's native library as the desktop has it: a Java side of our own that answers the
// look-ups of the Android back-end (the player class with its activity, the context, the bridge
// instance), records every call of the bridge class, and plays the network on the simulated
// network machinery (loads and shows scripted by the simulated_ads_* settings, full-screen ads drawn
// over the "AdOverlay", the panel as a strip at the foot of the screen). Its notifications go back
// by name through engine::NamedMessages to the registered receivers of the registered object, as
// the Java library does; after "init" it asks once for the production app id.
//
// Load and show requests before "init" are ignored, as the library does. Main thread only.
class VendraBridgeStandIn : public engine::IJavaInterop,
                            public std::enable_shared_from_this<VendraBridgeStandIn> {
public:
    static constexpr const char* PANEL_OBJECT_NAME = "SimulatedPanelAd";

    // `network` plays the loads and shows (FromSettings for the program, a scripted one in tests).
    explicit VendraBridgeStandIn(std::shared_ptr<SimulatedAdNetwork> network);
    ~VendraBridgeStandIn() override;

    std::shared_ptr<SimulatedAdNetwork> network;  // its `calls` record every bridge call

    engine::JavaRef FindClass(const std::string& name) override;
    engine::JavaRef GetStaticObjectField(const engine::JavaRef& cls, const std::string& field) override;
    void CallStatic(const engine::JavaRef& target, const std::string& method,
                    const std::vector<engine::JavaValue>& args) override;
    engine::JavaRef CallStaticObject(const engine::JavaRef& target, const std::string& method,
                                     const std::vector<engine::JavaValue>& args) override;
    engine::JavaRef CallObject(const engine::JavaRef& object, const std::string& method,
                               const std::vector<engine::JavaValue>& args) override;
    void ReleaseClass(const engine::JavaRef&) override {}

    bool panelShowing() const;
    // The panel strip's tap (the window's button; tests call it).
    void ClickPanel();

private:
    // Receiver groups as registered: interstitial, interstitial video, rewarded video, panel.
    enum Group { Interstitial, InterstitialVideo, RewardedVideo, Panel, AppIdRequest };
    void Notify(Group group, size_t index, const std::string& message);
    void Load(Group group, size_t noFillIndex, size_t errorIndex);
    void Show(Group group, const std::string& type);
    void OpenPanel();
    void ClosePanel();

    std::string object_;
    std::map<Group, std::vector<std::string>> receivers_;
    bool started_ = false;
    int nextId_ = 0;
    engine::Handle<engine::GameObject> panel_;
};

}  // namespace Kelvanto::Ads
