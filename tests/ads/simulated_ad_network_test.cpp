/*
 * Checks the simulated network from three sides: how settings become its default load and show,
 * how its queued events run against frames and seconds, and how an ad on screen reports its
 * result. The event tests queue callbacks directly on the fixture's Chartboost network, while the
 * on-screen test goes the whole way from a configuration through AdServices::ShowAd to the result
 * callback.
 */
#include "ads/sdk/simulated_ad_network.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "ads/sdk/simulated_ad_view.h"
#include "engine/core/game_object.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/kelvanto.h"

namespace Kelvanto {
namespace {

using adstest::Config;

class SimulatedAdNetworkTest : public adstest::AdsTest {};

TEST_F(SimulatedAdNetworkTest, TheSettingsChooseHowTheDesktopNetworksBehave) {
    // Read before this test writes a setting, so these are the values for absent settings: a fill
    // after 1 s and a show completed after 3 s.
    auto defaults = SimulatedAdNetwork::FromSettings("Kidoz", 4);
    EXPECT_EQ(defaults->defaultLoad.outcome, SimulatedLoad::Fill);
    EXPECT_EQ(defaults->defaultLoad.seconds, 1);
    EXPECT_EQ(defaults->defaultShow.outcome, SimulatedShow::Completes);
    EXPECT_EQ(defaults->defaultShow.seconds, 3);
    EXPECT_TRUE(defaults->onScreen);

    const struct {
        const char* load;
        const char* show;
        SimulatedLoad loadOutcome;
        SimulatedShow showOutcome;
    } cases[] = {
        {"no_fill", "closes_early", SimulatedLoad::NoFill, SimulatedShow::ClosesEarly},
        {"error", "fails", SimulatedLoad::Error, SimulatedShow::Fails},
        {"silent", "never_closes", SimulatedLoad::Silent, SimulatedShow::NeverCloses},
    };
    for (const auto& c : cases) {
        engine::Settings::Set("simulated_ads_load", c.load);
        engine::Settings::Set("simulated_ads_show", c.show);
        engine::Settings::Set("simulated_ads_load_seconds", "0.5");
        engine::Settings::Set("simulated_ads_length", "7");
        auto network = SimulatedAdNetwork::FromSettings("Kidoz", 4);
        EXPECT_EQ(network->defaultLoad.outcome, c.loadOutcome) << c.load;
        EXPECT_EQ(network->defaultShow.outcome, c.showOutcome) << c.show;
        EXPECT_EQ(network->defaultLoad.seconds, 0.5);
        EXPECT_EQ(network->defaultShow.seconds, 7);
    }

    // None of these is a load outcome. As a length, "sometimes" is no number, "-1" is negative,
    // "1e9" is far too long and "3 s" has text after the number, so the defaults return.
    for (const char* bad : {"sometimes", "-1", "1e9", "3 s"}) {
        engine::Settings::Set("simulated_ads_load", bad);
        engine::Settings::Set("simulated_ads_length", bad);
        auto network = SimulatedAdNetwork::FromSettings("Kidoz", 4);
        EXPECT_EQ(network->defaultLoad.outcome, SimulatedLoad::Fill) << bad;
        EXPECT_EQ(network->defaultShow.seconds, 3) << bad;
    }
    // Four networks were built from bad values, yet each setting is warned about once rather than
    // once per network.
    EXPECT_EQ(Count("[warning] SimulatedAdNetwork: the setting \"simulated_ads_load\""), 1) << "named once";
    EXPECT_EQ(Count("[warning] SimulatedAdNetwork: the setting \"simulated_ads_length\""), 1);
}

TEST_F(SimulatedAdNetworkTest, EventsComeNoEarlierThanTheNextFrameAndInOrder) {
    std::vector<int> seen;
    chartboost->After(0, [&] { seen.push_back(1); });
    // Queued between the two immediate events but due a frame later: the first step gives 1 and 2
    // in the order they were queued, the second gives 3.
    chartboost->AfterFrames(2, [&] { seen.push_back(3); });
    chartboost->After(0, [&] { seen.push_back(2); });
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    chartboost->After(1, [&] { seen.push_back(4); });
    // 0.95 s stays short of the 1 s delay and the next 0.1 s brings the total to 1.05 s, which
    // leaves room for frame steps on both sides.
    StepSeconds(0.95f);
    EXPECT_EQ(seen.size(), 3u);
    StepSeconds(0.1f);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FALSE(chartboost->HasPendingEvents());
}

TEST_F(SimulatedAdNetworkTest, EventsOfANetworkThatIsGoneDoNothing) {
    bool ran = false;
    chartboost->After(0, [&] { ran = true; });
    // The SDK pointer and the fixture's references go before a frame has passed, so the event is
    // still queued when its network disappears.
    ChartboostSdk::Set(nullptr);
    chartboostSdk.reset();
    chartboost.reset();
    Step(2);
    EXPECT_FALSE(ran);
}

// The desktop stand-in's ad, drawn over the root's overlay: network, type and placement, a
// countdown, and a Close button that ends it at once without a reward.
TEST_F(SimulatedAdNetworkTest, TheAdOnScreenCountsDownAndItsCloseButtonEndsItWithoutReward) {
    engine::GameObject* root = engine::GameObject::Create("Kelvanto");
    engine::GameObject* overlay = engine::GameObject::CreateWith<engine::RectTransform>("AdOverlay", root->transform());
    Kelvanto::adOverlay = overlay->transform();
    chartboost->onScreen = true;
    chartboost->defaultShow = {SimulatedShow::Completes, 3};
    Start(Config().Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}}).Ad("movie_theater", 1, "v", "video"));
    Step(3);
    // Empty until the callback runs, so a callback that never came cannot pass for a false result.
    std::optional<bool> result;
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { result = s; }));
    Step();
    engine::GameObject* view = engine::GameObject::Find("Kelvanto/AdOverlay/SimulatedAd");
    ASSERT_TRUE(view);
    auto text = [&](const char* child) { return view->transform()->Find(child)->gameObject()->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(text("Title"), "Chartboost");
    EXPECT_EQ(text("Kind"), "simulated video ad at \"movie_theater\"");
    EXPECT_EQ(text("Countdown"), "Closes in 3 s");
    // About 1.8 s of the 3 s remain, and the countdown rounds up to 2.
    StepSeconds(1.2f);
    EXPECT_EQ(text("Countdown"), "Closes in 2 s");

    view->transform()->Find("Close")->gameObject()->GetComponent<engine::Button>()->Press();
    Step(2);
    EXPECT_EQ(result, false) << "closed early: no reward";
    EXPECT_FALSE(engine::GameObject::Find("Kelvanto/AdOverlay/SimulatedAd"));

    // Frames for the unit to load again, without which the second show would be refused.
    Step(3);
    ASSERT_TRUE(AdServices::ShowAd("movie_theater", [&](bool s) { result = s; }));
    // Just past the 3 s length, so this time the ad ends by itself and the reward is given.
    StepSeconds(3.2f);
    EXPECT_EQ(result, true) << "watched to its end";
}

TEST(SimulatedAdViewTest, Countdown) {
    // Rounding up keeps 0 for the moment when no time is left: 2.2 reads as 3. The flag in the
    // second argument overrides the remaining time, so the 5 in the last case does not appear.
    EXPECT_EQ(SimulatedAdView::CountdownText(2.2, false), "Closes in 3 s");
    EXPECT_EQ(SimulatedAdView::CountdownText(0, false), "Closes in 0 s");
    EXPECT_EQ(SimulatedAdView::CountdownText(5, true), "This ad never closes");
}

}  // namespace
}  // namespace Kelvanto
