#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Kelvanto {

class SimulatedAdNetwork;

// The ad of a simulated network as the window shows it: the network, the ad type and the placement
// keyword, a countdown and a Close button that ends the ad at once without a reward. It sits over
// the service root's "AdOverlay" (which covers the game while an ad shows), or on a canvas of its
// own when there is no root.
//
// Update refreshes the countdown from the network's clock. Main thread only.
class SimulatedAdView : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "SimulatedAd";

    std::weak_ptr<SimulatedAdNetwork> network;
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> countdown;
    bool neverCloses = false;

    // Builds the view of an ad of `type` that `network` is showing now.
    static engine::GameObject* Create(std::weak_ptr<SimulatedAdNetwork> network, const std::string& type,
                                      bool neverCloses);
    // The placement keyword of the ad `network` is showing ("" when unknown).
    static std::string PlacementOf(int serviceId);
    // The countdown text for `seconds` left.
    static std::string CountdownText(double seconds, bool neverCloses);

    void Update() override;
    // The Close button.
    void Close();
};

}  // namespace Kelvanto
