/*
 * Drives a panel ad controller frame by frame through its waiting, showing and disabled states,
 * against a fake network registered under the name "Kelvanto". The controller keeps waiting while
 * the mediation has not started, has no fill or has ads disabled. Once its request has gone out it
 * counts as showing until it is hidden.
 */
#include "ads/panel_ad_controller.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "engine/core/game_object.h"

namespace game {
namespace {

using adstest::Config;
using Kelvanto::AdData;
using Kelvanto::AdServices;

// A panel network as the own network behaves once it is connected: the panel loads, a show asks
// for it and answers false, so the mediation never enters its showing state.
class PanelNetwork : public adstest::FakeAdapter {
public:
    PanelNetwork() : FakeAdapter(17) {}
    int hides = 0;
    bool ShowAd(const std::shared_ptr<AdData>& ad) override {
        AdService::ShowAd(ad);
        // Counted although the answer is false, so a test can see a request that the mediation
        // does not treat as a running show.
        ++shows;
        return false;
    }
    void HidePanelAd(bool) override { ++hides; }
};

class PanelAdControllerTest : public adstest::AdsTest {
protected:
    PanelAdController* Create() {
        return engine::GameObject::Create("PanelAd")->AddComponent<PanelAdController>();
    }
    static std::shared_ptr<PanelNetwork> Panel() { return Adapter<PanelNetwork>(17); }
};

TEST_F(PanelAdControllerTest, WaitsEveryFrameUntilThePanelCanBeShownThenShowsItOnce) {
    // The factory has to be registered before the configuration is read, since the network entry
    // refers to it by name.
    AdServices::AdapterRegistry()["Kelvanto"] = [] { return std::make_shared<PanelNetwork>(); };
    Load(Config().Network(17, "Kelvanto").Ad("start_panel", 17, "p", "panel"));
    PanelAdController* panel = Create();
    Step();
    EXPECT_EQ(panel->state, PanelAdController::STATE_WAITING) << "the mediation has not started";
    AdServices::Init();
    Step();  // the configuration is read
    ASSERT_TRUE(Panel());
    Panel()->fill = false;
    Step(3);
    EXPECT_EQ(panel->state, PanelAdController::STATE_WAITING);
    Panel()->fill = true;
    Kelvanto::AdData* unit = Unit(17, "panel").get();
    // Back to empty with no timeout left, so that the two frames below are enough to load and
    // show.
    unit->state = AdData::STATE_EMPTY;
    unit->preload_timeout = 0;
    Step(2);
    EXPECT_EQ(panel->state, PanelAdController::STATE_SHOWING);
    EXPECT_EQ(Panel()->shows, 1);
    EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED) << "a panel never puts the mediation in its showing state";

    panel->Show();
    Step(3);
    EXPECT_EQ(Panel()->shows, 1) << "not again while showing";
    panel->Hide();
    EXPECT_EQ(Panel()->hides, 1);
    EXPECT_EQ(panel->state, PanelAdController::STATE_DISABLED);
    // No frame passes before the count is checked, so a loaded panel is requested inside Show
    // itself.
    panel->Show();
    EXPECT_EQ(Panel()->shows, 2) << "the panel unit stays loaded after the request";
}

TEST_F(PanelAdControllerTest, WithAdsDisabledItKeepsWaitingUntilHidden) {
    Start(Config().Setting("ads_enabled", false));
    PanelAdController* panel = Create();
    Step(5);
    EXPECT_EQ(panel->state, PanelAdController::STATE_WAITING);
    panel->Hide();
    // Two frames in which a leftover retry could still change the state.
    Step(2);
    EXPECT_EQ(panel->state, PanelAdController::STATE_DISABLED) << "no more retrying";
}

}  // namespace
}  // namespace game
