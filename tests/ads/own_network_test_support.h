#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_test_support.h"
#include "ads/kelv_ads.h"
#include "ads/sdk/vendra_bridge_stand_in.h"

namespace adstest {

// The mediation with the own network behind the native library's stand-in (not drawn), whose
// loads and shows a test scripts through `network` and whose every bridge call `network->calls`
// records; the facade sits on the root object "Kelvanto".
class OwnNetworkTest : public AdsTest {
protected:
    void SetUp() override;
    // A fresh process state and set-up, for a table of cases that each need one.
    void Restart();
    // Creates the facade's object (SetUp does; a test may destroy it first).
    static Kelvanto::Ads::KelvAds* CreateFacade(const std::string& name = "Kelvanto");
    // A notification from the native side, by name as the Java library sends it; delivered next frame.
    void Notify(const std::string& receiver, const std::string& message = "");
    // The bridge calls whose name starts with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const;

    std::shared_ptr<Kelvanto::SimulatedAdNetwork> network;
    std::shared_ptr<Kelvanto::Ads::VendraBridgeStandIn> java;
};

}  // namespace adstest
