/*
 * Drives the shared minigame base class through a tiny concrete game living in simulated scenes,
 * covering the opening fade, losing, continuing by ad, doubling coins, restarting, leaving,
 * pausing and the end text. A test starts the ad services with a config, opens a scene whose
 * builder creates the game, steps frames and then reads the game's public fields, its popups,
 * saved values and the log. The game publishes itself through a static handle in Awake, and that
 * handle is how a test reaches it after a scene load. Start comes before Open throughout, so the
 * game is created with the ad setup already in place.
 */
#include "minigames/framework/base_minigame_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_test_support.h"
#include "ads/test_ads_wrapper.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "progression/popup_controller.h"
#include "world/global_message.h"

namespace game {
namespace {

using adstest::Config;
using engine::GameObject;
using engine::SceneManager;
using Kelvanto::AdServices;
using Kelvanto::SavedData;

// The smallest game on the framework: it pays `coins`, scores `score`, and counts its continues.
class TestGame : public BaseMinigameController {
public:
    // Points at the game created last. It reads as empty once that game's scene is gone, which the
    // restart and exit tests use to tell that a load really happened.
    static engine::Handle<TestGame> instance;
    int coins = 10;
    int score = 4;
    int continues = 0;
    int disabledControls = 0;

    void Awake() override {
        BaseMinigameController::Awake();
        instance = this;
    }
    // Counts instead of acting, so a test can check that losing switches the controls off exactly
    // once.
    void DisableControls() override { ++disabledControls; }
    RewardData GenerateRewardData() override {
        RewardData data = BaseMinigameController::GenerateRewardData();
        // The multiplied payout is three times `coins`, whatever the flag is called: 10 becomes
        // 30, the number the double coins test expects.
        data.coinsCollected = doubledCoins ? coins * 3 : coins;
        data.score = score;
        return data;
    }
    void PartialRestart() override {
        BaseMinigameController::PartialRestart();
        // Counted after the base restart has returned, so a higher count means that the whole
        // partial restart ran.
        ++continues;
    }
};
engine::Handle<TestGame> TestGame::instance;

// The popups, a fade and an end text on one canvas; `withFade` false leaves the fade out.
void BuildTestGame(bool withFade) {
    GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Makes a hidden popup under the canvas. Since it starts inactive, a popup found active later
    // was opened by the game.
    auto popup = [canvas](const char* name, Popups kind) {
        GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, canvas->transform());
        auto* p = go->AddComponent<PopupController>();
        p->popupType = kind;
        go->SetActive(false);
        return p;
    };
    GameObject* gameObject = GameObject::CreateWith<engine::RectTransform>("TestGame", canvas->transform());
    auto* game = gameObject->AddComponent<TestGame>();
    game->watchAdPopUp = popup("WatchAd", Popups::WatchAdToContinue);
    // Has the same popup type as the watch offer, so a test tells the two apart by the field they
    // sit in, not by their kind.
    game->noAdsPopUp = popup("NoAds", Popups::WatchAdToContinue);
    game->winPopUp = popup("Win", Popups::Win);
    game->loosePopUp = popup("Lose", Popups::Lose);
    GameObject* text = GameObject::CreateWith<engine::RectTransform>("EndText", canvas->transform());
    game->gameEndText = text->AddComponent<engine::Text>();
    game->gameEndText->text = "scene text";
    // One text per list makes the result predictable, however the game picks from a list.
    game->highscoreTexts = {"GREAT"};
    game->mediumScoreTexts = {"GOOD"};
    game->lowScoreTexts = {"TRY"};
    // These two limits apply when there is no highscore: 11 and up counts as high, 6 to 10 as
    // medium, 5 and below as low.
    game->defaultHighScore = 10;
    game->defaultMediumScore = 5;
    if (withFade) {
        GameObject* fade = GameObject::CreateWith<engine::RectTransform>("Fade", canvas->transform());
        game->imgFade = fade->AddComponent<engine::Image>();
        // Starts without catching touches, so that a true value in the pause test must come from
        // Pause.
        game->imgFade->raycastTarget = false;
    }
    // Every build of the scene brings its own toast object, which the tests without an available
    // ad query through GlobalMessage::IsActive.
    GameObject* toast = GameObject::Create("Toast");
    toast->AddComponent<GlobalMessage>();
}

class MinigameFrameworkTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The handle is static and outlives a single test, so it is cleared here as well as in
        // TearDown; a game from an earlier test cannot pass for the current one.
        TestGame::instance.Reset();
        // A registered scene is a builder that runs at each load, so a restart yields a new game
        // with default fields rather than the old one reset.
        SceneManager::AddToBuild("TestMinigame", [](engine::Scene&) { BuildTestGame(true); });
        SceneManager::AddToBuild("TestMinigameNoFade", [](engine::Scene&) { BuildTestGame(false); });
        // The destination of ExitGame. It holds no TestGame, so the static handle stays empty
        // after arriving here.
        SceneManager::AddToBuild("Game", [](engine::Scene&) { GameObject::Create("House"); });
    }
    void TearDown() override {
        TestGame::instance.Reset();
        AdsTest::TearDown();
    }
    // Loads the scene and steps one frame before reading the handle. The result is a raw pointer
    // that dies with the scene: after a restart or exit has reloaded, fetch the game from the
    // handle again.
    TestGame* Open(const char* scene = "TestMinigame") {
        SceneManager::LoadScene(scene);
        Step();
        return TestGame::instance.Get();
    }
    // False for a missing popup as well as for a hidden one. It reads the popup's own active flag,
    // not the state of the canvas above it.
    static bool Shown(const engine::Handle<PopupController>& popup) {
        return popup && popup->gameObject()->activeSelf();
    }
    static float FadeAlpha(TestGame* game) { return game->imgFade->color.a; }
    // Rewarded ads at the continue and multiply keywords, played by a scripted network.
    void StartWithRewardedAds() {
        Start(Config()
                  .Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}})
                  .Ad("purchase_live", 1, "live", "video")
                  .Ad("double_coins", 1, "double", "video"));
        Step(2);
    }
    // Tests the condition before each step, so one that already holds costs no frames. It reports
    // a timeout through its result instead of failing, hence the ASSERT_TRUE around the calls.
    bool WaitUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
};

TEST_F(MinigameFrameworkTest, TheSceneOpensBlackAndClearsInItsTransition) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    ASSERT_TRUE(game);
    // Open has already stepped a frame of the clearing fade, so the alpha may be a little under 1.
    EXPECT_GT(FadeAlpha(game), 0.8f);
    StepSeconds(0.4f);
    EXPECT_EQ(FadeAlpha(game), 0);
    EXPECT_GT(game->sceneStartTime, 0);
    EXPECT_TRUE(game->noAds);
}

TEST_F(MinigameFrameworkTest, WithoutAFadeImageTheFadesLogAndPauseStillToggles) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open("TestMinigameNoFade");
    ASSERT_TRUE(game);
    // No fade was requested by the test; the scene's own opening asks for one and logs the missing
    // image.
    EXPECT_TRUE(LogContains("[error] FadeOut() :: imgFade is null"));
    game->FadeIn(0.35f);
    EXPECT_TRUE(LogContains("[error] FadeIn() :: imgFade is null"));
    game->Pause();
    EXPECT_TRUE(game->isPaused);
    game->Pause();
    EXPECT_FALSE(game->isPaused);
}

TEST_F(MinigameFrameworkTest, WithAdsDisabledALostGameContinuesOnceForFreeThenShowsTheLostPopup) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    // Lets the opening fade finish, so that the alpha read after EndGame is the lost game's dim
    // and not a leftover of the opening.
    StepSeconds(0.5f);
    game->EndGame(false);
    EXPECT_EQ(game->disabledControls, 1);
    EXPECT_TRUE(Shown(game->noAdsPopUp));
    EXPECT_FALSE(Shown(game->watchAdPopUp));
    EXPECT_FLOAT_EQ(FadeAlpha(game), 0.5f);
    // With ads off the continue is granted inside this call: the count, the closed popup and the
    // cleared dim are checked without stepping a frame.
    game->ShowAd();  // the offer's watch button
    EXPECT_EQ(game->continues, 1);
    EXPECT_TRUE(game->continueForAdUsed);
    EXPECT_FALSE(Shown(game->noAdsPopUp));
    EXPECT_EQ(FadeAlpha(game), 0);
    // The free continue is spent, so a second loss skips the offer and goes straight to the lost
    // popup.
    game->EndGame(false);
    EXPECT_TRUE(Shown(game->loosePopUp));
    EXPECT_FALSE(Shown(game->noAdsPopUp));
    EXPECT_EQ(game->continues, 1);
}

TEST_F(MinigameFrameworkTest, WithNoAdAvailableTheContinueShowsTheToastThenTheLostPopup) {
    // No placement for the continue.
    Start(Config()
              .Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}})
              .Ad("between_scenes", 1, "i", "interstitial"));
    TestGame* game = Open();
    StepSeconds(0.5f);
    // Ads are on even though the continue has no placement, so the loss still offers the ad; that
    // none can be played shows up in ShowAd.
    ASSERT_FALSE(game->noAds);
    game->EndGame(false);
    EXPECT_TRUE(Shown(game->watchAdPopUp));
    game->ShowAd();
    EXPECT_TRUE(GlobalMessage::IsActive());
    EXPECT_FALSE(Shown(game->watchAdPopUp));
    EXPECT_TRUE(Shown(game->loosePopUp));
    EXPECT_EQ(game->continues, 0);
}

TEST_F(MinigameFrameworkTest, AWatchedContinueResumesAndAClosedOneShowsTheLostPopup) {
    StartWithRewardedAds();
    TestGame* game = Open();
    StepSeconds(0.5f);
    // The scripted outcome has to be queued before ShowAd, as the network takes it when the show
    // begins.
    chartboost->shows.push_back({Kelvanto::SimulatedShow::Completes, 1});
    game->EndGame(false);
    game->ShowAd();
    EXPECT_FALSE(Shown(game->watchAdPopUp));
    ASSERT_TRUE(WaitUntil([&] { return game->continues == 1; }));
    EXPECT_FALSE(Shown(game->loosePopUp));

    game->continueForAdUsed = false;  // a second offer, to see the other outcome
    StepSeconds(1);
    chartboost->shows.push_back({Kelvanto::SimulatedShow::ClosesEarly, 1});
    game->EndGame(false);
    game->ShowAd();
    ASSERT_TRUE(WaitUntil([&] { return Shown(game->loosePopUp); }));
    // Still 1 from the first half: closing the ad early earns no continue.
    EXPECT_EQ(game->continues, 1);
}

// A network that never closes its continue ad: the mediation's watchdog ends it, and the player
// sees the lost popup on the dim, not the dim alone.
TEST_F(MinigameFrameworkTest, AContinueAdEndedByTheWatchdogLeadsToTheLostPopup) {
    auto* controllerObject = GameObject::Create("TestAds");
    auto* controller = controllerObject->AddComponent<Kelvanto::TestAdsController>();
    controller->testAdScreen = engine::Prefab{
        "TestAdScreen", [](GameObject& root) { root.AddComponent<Kelvanto::TestAdsReferences>(); }};
    // Open loads another scene below, and the test ad controller has to survive that load to show
    // the ad.
    engine::Object::DontDestroyOnLoad(controllerObject);
    // Swaps the adapter factory for one that returns the test wrapper. Its service id, 5, matches
    // the network and the placement in the config, and it is registered before Start.
    AdServices::AdapterRegistry()["AdMob"] = [] {
        auto w = std::make_shared<Kelvanto::TestAdsWrapper>();
        w->service_id = 5;
        return w;
    };
    Start(Config().Network(5, "Test Ads").Ad("purchase_live", 5, "t", "video"));
    Step(2);
    TestGame* game = Open();
    StepSeconds(0.5f);
    game->EndGame(false);
    game->ShowAd();
    EXPECT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
    // The checks at 59 and 61 seconds bracket the watchdog's limit: no lost popup before it, and
    // one shortly after.
    StepSeconds(59);
    EXPECT_FALSE(Shown(game->loosePopUp));
    StepSeconds(2);
    EXPECT_TRUE(Shown(game->loosePopUp));
    EXPECT_FLOAT_EQ(FadeAlpha(game), 0.5f);
    EXPECT_EQ(game->continues, 0);
}

TEST_F(MinigameFrameworkTest, DoubleCoinsOnTheEndScreenCompletesThePopupAndTheOfferFallsBackToTheLostPopup) {
    StartWithRewardedAds();
    TestGame* game = Open();
    StepSeconds(0.5f);
    chartboost->shows.push_back({Kelvanto::SimulatedShow::Completes, 1});
    game->EndGame(true);
    EXPECT_TRUE(Shown(game->winPopUp));
    int completed = 0;
    // True marks the call as coming from the end screen, which is told of success through the
    // callback; false is the offer made after a loss.
    game->DoubleCoins(true, [&] { ++completed; });
    ASSERT_TRUE(WaitUntil([&] { return completed == 1; }));
    EXPECT_TRUE(game->doubledCoins);
    EXPECT_FALSE(Shown(game->loosePopUp));
    // 10 coins times 3, because the flag is now set.
    EXPECT_EQ(game->GenerateRewardData().coinsCollected, 30);
}

TEST_F(MinigameFrameworkTest, DoubleCoinsWithoutAnAdShowsTheToastAndOnlyTheOfferGoesToTheLostPopup) {
    Start(Config()
              .Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}})
              .Ad("between_scenes", 1, "i", "interstitial"));
    TestGame* game = Open();
    StepSeconds(0.5f);
    game->EndGame(true);
    // The callback fails the test if it runs at all, which proves that a missing ad is not
    // reported as a completion.
    game->DoubleCoins(true, [] { FAIL() << "no ad, no completion"; });
    EXPECT_TRUE(GlobalMessage::IsActive());
    EXPECT_FALSE(Shown(game->loosePopUp));
    EXPECT_TRUE(Shown(game->winPopUp));

    // The same game now ends as a loss, so the offer's path can be compared with the end screen's:
    // here the popup closes and the lost one replaces it.
    game->EndGame(false);
    EXPECT_TRUE(Shown(game->watchAdPopUp));
    game->DoubleCoins(false, nullptr);
    EXPECT_TRUE(Shown(game->loosePopUp));
    EXPECT_FALSE(Shown(game->watchAdPopUp));
    EXPECT_FALSE(game->doubledCoins);
}

TEST_F(MinigameFrameworkTest, ARestartThenAnExitOfTheSameGamePaysOnceAndReloadsTheScene) {
    Start(Config().Setting("ads_enabled", false));
    SavedData::SetInt("Coins", 100);
    TestGame* game = Open();
    StepSeconds(0.5f);
    game->Restart();
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 110);
    // No frame passes between these calls, so they all act on one game. Restart has already saved
    // 100 + 10, and neither the exit nor a direct save may add another 10.
    game->ExitGame(false);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 110) << "a game pays once";
    game->SaveCoins();
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 110);
}

TEST_F(MinigameFrameworkTest, RestartDarkensAndLoadsTheSceneAgain) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* first = Open();
    // After the reload `first` is dangling and must not be read; the handle can still be asked
    // whether the object exists.
    engine::Handle<TestGame> firstHandle(first);
    StepSeconds(0.5f);
    // Set by hand, so that its clearing by Restart can be seen.
    first->gameEndTextShown = true;
    first->Restart();
    EXPECT_FALSE(first->gameEndTextShown);
    // At 0.3 s the old scene is still there and nearly dark, so `first` is valid; by 0.5 s the new
    // scene has replaced it.
    StepSeconds(0.3f);
    EXPECT_GT(FadeAlpha(first), 0.7f);
    StepSeconds(0.2f);
    EXPECT_FALSE(firstHandle) << "the scene was loaded again";
    ASSERT_TRUE(TestGame::instance);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "TestMinigame");
    EXPECT_FALSE(TestGame::instance->rewardCollected);
}

TEST_F(MinigameFrameworkTest, ADamagedCoinsValueCountsAsNothingOnRestartAndExit) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    StepSeconds(0.5f);
    SavedData::SetString("Coins", "lots");
    game->Restart();
    EXPECT_TRUE(LogContains("[error] Minigame: the saved \"Coins\" is not a number"));
    // The unreadable value counts as 0 and is overwritten with a number again: 0 + 10.
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 10);
    StepSeconds(0.5f);
    game = TestGame::instance.Get();
    ASSERT_TRUE(game);
    // Restart repaired the value, so it is damaged again to take ExitGame through the same case.
    SavedData::SetString("Coins", "lots");
    game->ExitGame(true);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 10);
    ASSERT_TRUE(WaitUntil([] { return SceneManager::GetActiveScene().name == "Game"; }));
}

TEST_F(MinigameFrameworkTest, ExitingTwiceLoadsTheHouseOnceWithTwoPageViews) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    StepSeconds(0.5f);
    EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::BelowNormal);
    game->ExitGame(false);
    EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::Low)
        << "the house loads behind the fade at low priority";
    // A second exit while the first is under way still logs its page view but does not begin
    // another load.
    game->ExitGame(false);
    EXPECT_EQ(Count("Minigame: page view \"Game\""), 2);
    EXPECT_TRUE(game->isLoadingScene);
    StepSeconds(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "TestMinigame") << "the fade runs first";
    ASSERT_TRUE(WaitUntil([] { return SceneManager::GetActiveScene().name == "Game"; }, 60));
    EXPECT_FALSE(TestGame::instance);
}

TEST_F(MinigameFrameworkTest, PauseDimsAndCatchesTouchesThenClears) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    StepSeconds(0.5f);
    // Switched off first, to show that Pause activates the fade object itself and does not rely on
    // finding it active.
    game->imgFade->gameObject()->SetActive(false);
    game->Pause();
    EXPECT_TRUE(game->isPaused);
    EXPECT_TRUE(game->imgFade->gameObject()->activeSelf());
    EXPECT_TRUE(game->imgFade->raycastTarget);
    EXPECT_FLOAT_EQ(FadeAlpha(game), 0.65f);
    game->Pause();
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(game->imgFade->raycastTarget);
    EXPECT_EQ(FadeAlpha(game), 0);
}

TEST_F(MinigameFrameworkTest, TheEndTextFollowsTheScoreOncePerGame) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    // With a highscore the limits are inclusive shares of it: 8 of 8 is high, 6 of 8 medium, 5 of
    // 8 (0.625) low. A score of 0 gets its own text even when a highscore exists.
    const struct {
        int score, highscore;
        const char* text;
    } cases[] = {
        {8, 8, "GREAT"}, {6, 8, "GOOD"},                     // 6 = 0.75 x 8
        {5, 8, "TRY"},   {11, 0, "GREAT"}, {10, 0, "GOOD"},  // without a highscore, strictly above
        {6, 0, "GOOD"},  {5, 0, "TRY"},    {0, 8, "Oopsie!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " of " << c.highscore);
        // Without clearing the flag, every case after the first would keep the first one's text.
        game->gameEndTextShown = false;
        game->SetGameEndText(c.score, c.highscore);
        EXPECT_EQ(game->gameEndText->text, c.text);
        EXPECT_TRUE(game->gameEndTextShown);
    }
    // The flag is still set from the last case, so a score worth "GREAT" leaves that case's text
    // in place.
    game->SetGameEndText(8, 8);
    EXPECT_EQ(game->gameEndText->text, "Oopsie!") << "once per game";
}

TEST_F(MinigameFrameworkTest, AnEmptyTextListKeepsTheLabelWithAWarningAndTheStampStillPlays) {
    Start(Config().Setting("ads_enabled", false));
    TestGame* game = Open();
    game->lowScoreTexts.clear();
    // 1 of 8 falls into the low band, whose list was just emptied.
    game->SetGameEndText(1, 8);
    EXPECT_EQ(game->gameEndText->text, "scene text");
    EXPECT_TRUE(LogContains("[warning] Minigame: no end texts for this score"));
    // The stamp begins at ten times the size within the same call and has settled at normal size a
    // second later.
    EXPECT_FLOAT_EQ(game->gameEndText->transform()->localScale().x, 10);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(game->gameEndText->transform()->localScale().x, 1);
}

}  // namespace
}  // namespace game
