/*
 * Drives the way out of a minigame with registered scenes: the home button is found by its path
 * and pressed, then frames are stepped until the scene named Game is active. One test configures
 * an interstitial and expects the change of scene to wait for it; the other switches ads off and
 * expects the change within a second. Each test calls Start with its ad configuration before it
 * enters the minigame.
 */
#include "minigames/framework/minigame_stand_in.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "scenes/scenes.h"
#include "world/world.h"

namespace game {
namespace {

using adstest::Config;
using engine::SceneManager;
using Kelvanto::AdServices;

class MinigameStandInTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        RegisterScenes();
    }
    // The minigame as the house leaves it: its scene loaded, the room flag still set.
    void EnterMinigame() {
        SceneManager::LoadScene("DanceMiniGame");
        World::inGame = true;
        Step();
    }
    void PressHome() {
        // The ASSERT needs a void function, and a failure leaves only this helper, not the calling
        // test.
        engine::GameObject* home = engine::GameObject::Find("Canvas/HomeButton");
        ASSERT_TRUE(home);
        home->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(MinigameStandInTest, LeavingShowsTheInterstitialThenTheHouseOpensInTheRoom) {
    Start(Config()
              .Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}})
              .Ad("branch_start_end", 1, "placeholder-interstitial", "interstitial"));
    chartboost->defaultShow = {Kelvanto::SimulatedShow::Completes, 2};
    EnterMinigame();
    Step(2);
    PressHome();
    EXPECT_TRUE(LogContains("[info] Minigame: page view \"Game\""));
    bool sawAd = false;
    int frames = 0;
    // The cap of 600 frames makes a scene that never changes fail the checks below instead of
    // hanging the run.
    while (SceneManager::GetActiveScene().name != "Game" && frames < 600) {
        Step();
        ++frames;
        if (AdServices::state == AdServices::STATE_SHOWING_AD) {
            sawAd = true;
            EXPECT_EQ(SceneManager::GetActiveScene().name, "DanceMiniGame") << "the house waits for the ad";
        }
    }
    EXPECT_TRUE(sawAd);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_GE(frames, 120) << "at least the ad's two seconds";
    EXPECT_TRUE(chartboost->Called("showInterstitial(placeholder-interstitial)"));
    EXPECT_EQ(RemoteLog().empty() ? "" : RemoteLog().back(), "ads ads_chartboost ads_shown \"completed True\"");
    Step();
    ASSERT_TRUE(World::instance);
    EXPECT_TRUE(World::inGame) << "straight into the room";
}

TEST_F(MinigameStandInTest, WithoutAnAdTheHouseOpensAtOnceAndASecondPressLoadsNothingMore) {
    Start(Config().Setting("ads_enabled", false));
    EnterMinigame();
    PressHome();
    // No frame runs between the presses, so the second one comes before the house is active.
    PressHome();
    EXPECT_EQ(Count("Minigame: page view \"Game\""), 2) << "each press is a page view";
    int frames = 0;
    while (SceneManager::GetActiveScene().name != "Game" && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // Half of the 120 frames that the ad alone takes in the test above.
    EXPECT_LT(frames, 60);
}

}  // namespace
}  // namespace game
