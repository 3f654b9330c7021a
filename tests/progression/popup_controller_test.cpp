/*
 * Runs the house room's popups against a scripted ad adapter and checks what they pay, save, log
 * and leave open. The fixture fills the static app config, registers the adapter and waits for the
 * mediation, so a test starts with ads ready to show. A test then usually enters the room, opens a
 * popup through the world or Create(), presses it, ends the ad with EndAd() and reads the result
 * from SavedData, the coins bar and the log. AdServices, SavedData and the input and network
 * switches are global state, so cases that loop put back or overwrite what they depend on.
 */
#include "progression/popup_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "ads/ads_test_support.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/network.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/json_mapping.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/app_config.h"
#include "foundation/app_config_data.h"
#include "foundation/saved_data.h"
#include "minigames/framework/base_minigame_controller.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/house_room_fixture.h"
#include "progression/popup_dev_menu.h"
#include "progression/timer.h"
#include "scenes/popup_templates.h"
#include "world/global_message.h"

namespace game {
namespace {

using engine::GameObject;
using Kelvanto::AdServices;
using Kelvanto::SavedData;

// A minigame controller that records what the result screens ask of it.
class RecordingGame : public BaseMinigameController {
public:
    // Holds the calls in order of arrival with the argument spelled out, so a test can tell a
    // manual exit from one that is not and can see a call that came twice.
    std::vector<std::string> calls;
    void Awake() override {}  // no scene of its own to fade in
    void Restart() override { calls.push_back("Restart"); }
    void ExitGame(bool manually) override { calls.push_back(manually ? "ExitGame(true)" : "ExitGame(false)"); }
    void ShowGameLostPopUp() override { calls.push_back("ShowGameLostPopUp"); }
};

// The room with the ad mediation over one scripted network (id 5) at the three rewarded placements.
class PopupTest : public testing::HouseRoomTest {
protected:
    void SetUp() override {
        HouseRoomTest::SetUp();
        // Registered ahead of AdServices::Init() below, so the mediation can build this adapter.
        // Its id, 5, is the one the config's ads name and the one Network() looks for.
        AdServices::AdapterRegistry()["AdMob"] = [] { return std::make_shared<adstest::FakeAdapter>(5); };
        adstest::Config config;
        config.Network(5, "A")
            .Ad("purchase_time_limit", 5, "s", "video")
            .Ad("movie_theater", 5, "m", "video")
            .Ad("purchase_live", 5, "l", "video");
        // The scripted document goes through the JSON mapping as text, and the static AppConfig is
        // then filled by hand and marked loaded, which takes the place of loading a config.
        Kelvanto::AppConfigData data;
        std::string error;
        ASSERT_TRUE(engine::Json::FromJson(config.doc.dump(), data, &error)) << error;
        // A section absent from the document becomes a default object, so readers of AppConfig
        // find no empty optional here.
        Kelvanto::AppConfig::info = data.info.value_or(Kelvanto::AppConfigInfo{});
        Kelvanto::AppConfig::settings = data.settings.value_or(Kelvanto::AppConfigSettings{});
        Kelvanto::AppConfig::ads = data.ads;
        Kelvanto::AppConfig::ad_networks = data.ad_networks;
        Kelvanto::AppConfig::state = Kelvanto::AppConfig::STATE_LOADED;
        GameObject* ticker = GameObject::Create("AdsTicker");
        ticker->AddComponent<adstest::AdsTicker>();
        // The ticker has to outlive the scene loads that tests do after SetUp.
        engine::Object::DontDestroyOnLoad(ticker);
        AdServices::Init();
        // Initialisation may take several frames. The loop gives it up to five and stops early
        // once the flag is set; the assertion then ends the setup if it still is not.
        for (int i = 0; i < 5 && !AdServices::ad_services_initialized; ++i) Step();
        ASSERT_TRUE(AdServices::ad_services_initialized);
        Step(2);  // the units load
    }

    // Gives null if no service has id 5 or if that service is not a FakeAdapter. The tests
    // dereference the result directly, so call it only after SetUp has succeeded.
    static std::shared_ptr<adstest::FakeAdapter> Network() {
        for (const auto& s : AdServices::ad_services)
            if (s->service_id == 5) return std::dynamic_pointer_cast<adstest::FakeAdapter>(s);
        return nullptr;
    }
    // The ad on screen ends, and the mediation reports it in the next frame.
    void EndAd(bool completed) {
        // A failed assertion here returns from this helper alone; the calling test carries on.
        ASSERT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
        Network()->End(completed);
        Step();
    }
    CoinsBar& bar() { return *World::coinsBar.Get(); }
    // Counts log lines, not occurrences: a line that holds the fragment twice adds 1. Where
    // earlier steps may already have logged the same text, a test takes a count first and compares
    // against it.
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : logLines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
public:
    // Public because the functions in a case table receive the fixture as a PopupTest&, and a
    // derived test class cannot reach protected members through a reference to its base.
    void Frame() { Step(); }

protected:
    // Null when the room has no balls, so tests assert on it before using the timer.
    ZuzuBall* FirstBall() {
        auto balls = Balls();
        return balls.empty() ? nullptr : balls[0];
    }
    // Null when the room creates no object or the object has no PopupController. Without an
    // amount, -1 is handed on to CreatePopup as it is.
    PopupController* Create(Popups kind, int coins = -1) {
        GameObject* go = world().CreatePopup(kind, coins);
        return go ? go->GetComponent<PopupController>() : nullptr;
    }
    // A closed popup can still exist until it is destroyed, so the search result is narrowed to
    // those not closed and active together with their parents.
    static std::vector<PopupController*> OpenPopups() {
        std::vector<PopupController*> out;
        for (PopupController* p : GameObject::FindObjectsOfType<PopupController>())
            if (!p->closed() && p->gameObject()->activeInHierarchy()) out.push_back(p);
        return out;
    }
};

// ---- the skip offer ----

TEST_F(PopupTest, ACompletedSkipAdAddsTwentyMinutesEachTimeAndIsReported) {
    EnterRoom();
    ZuzuBall* ball = FirstBall();
    ASSERT_NE(ball, nullptr);
    // Two hours to go, so both skips leave it counting.
    ball->timer->SetTime(engine::WallClock::Now().AddSeconds(7200), engine::WallClock::Now());
    // The value is the running sum, not the step: 0 + 20 after the first ad, 20 + 20 after the
    // second. That is 40 of the 120 minutes on the timer.
    for (const int total : {20, 40}) {
        SCOPED_TRACE(total);
        TapBall(ball);
        // Fetched again in each round, because the offer of the round before has been closed and
        // the room's handle cleared.
        PopupController* offer = world().watchAdToSpeedupPopup.Get();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(world().popupActive);
        EXPECT_TRUE(world().dimScreen->activeSelf());
        offer->ButtonPress();
        EXPECT_EQ(offer->adState, AdState::Show);
        EndAd(true);
        // The saved total and the timer's own field must agree; if just one moved, the skip would
        // differ between the running room and the saved state.
        EXPECT_EQ(SavedData::GetInt("EggSkipMinutes0", 0), total);
        EXPECT_EQ(ball->timer->skipMinutes, total);
        EXPECT_FALSE(world().watchAdToSpeedupPopup) << "closed, and the room's record cleared at once";
        EXPECT_FALSE(world().popupActive);
        EXPECT_FALSE(world().dimScreen->activeSelf());
        Step();
    }
    // One line for each of the two completed ads; a reward handled twice would raise the count.
    EXPECT_EQ(Count("GoogleAnalytics: event \"Watched Ad To Speed Up Ball\" \"\" \"\""), 2);
}

TEST_F(PopupTest, AnAdClosedEarlyOrAnEarlierAdsFlagPaysNothing) {
    EnterRoom();
    ZuzuBall* ball = FirstBall();
    ASSERT_NE(ball, nullptr);
    TapBall(ball);
    PopupController* offer = world().watchAdToSpeedupPopup.Get();
    ASSERT_NE(offer, nullptr);
    AdServices::ad_completed = true;  // what an earlier ad left behind
    offer->ButtonPress();
    // The stale flag is true during these three frames, so a popup that trusted it without waiting
    // for its own ad would pay here.
    Step(3);
    EXPECT_EQ(SavedData::GetInt("EggSkipMinutes0", 0), 0) << "nothing while this ad runs";
    EndAd(false);
    EXPECT_EQ(SavedData::GetInt("EggSkipMinutes0", 0), 0);
    EXPECT_EQ(ball->timer->skipMinutes, 0);
    EXPECT_FALSE(world().watchAdToSpeedupPopup) << "the offer closes without a reward";
    EXPECT_FALSE(world().popupActive);
    EXPECT_EQ(Count("Watched Ad To Speed Up Ball"), 0);
}

TEST_F(PopupTest, WithoutNetworkOrAnAdTheToastShowsAndTheOfferStaysOpen) {
    // Two separate causes with the same outcome: first the network is unreachable, then it is
    // reachable but the adapter refuses to show.
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "no ad" : "no network");
        EnterRoom();
        engine::Network::SetReachable(network);
        if (network) Network()->showAnswer = false;
        PopupController* offer = Create(Popups::WatchAdGetCoins);
        ASSERT_NE(offer, nullptr);
        offer->ButtonPress();
        EXPECT_TRUE(GlobalMessage::IsActive());
        // The state stays None, so the offer is not left waiting for an ad that did not start.
        EXPECT_EQ(offer->adState, AdState::None);
        EXPECT_FALSE(offer->closed());
        // The message is global. Left up, it would satisfy the IsActive() check of the second
        // round whether or not that round raised its own.
        GlobalMessage::Hide();
        offer->Close();
        StepSeconds(3);
    }
}

// ---- coins for an ad ----

TEST_F(PopupTest, ACoinsAdFromTheShopPaysFiftyAfterHalfASecondAndReopensTheShop) {
    SavedData::SetInt("FirstGiftCoins", 1);
    EnterRoom();
    // Too few coins for the purchase below, and the base of the later sum: 14 + 50 = 64.
    bar().value = 14;
    world().Shop();
    StepSeconds(0.4f);
    EXPECT_TRUE(world().popupActive) << "the shop is a popup of the room";
    world().shopController->Buy();  // not enough coins: the shop closes and offers coins
    PopupController* offer = world().watchAdGetCoinsPopup.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->openedFromShop);
    EXPECT_FALSE(world().uiShop->gameObject()->activeSelf());
    EXPECT_TRUE(world().popupActive);
    offer->ButtonPress();
    offer->ButtonPress();  // a second press while the ad runs starts nothing
    EXPECT_EQ(Network()->shows, 1);
    EndAd(true);
    EXPECT_EQ(Count("[info] Reward coins"), 1);
    EXPECT_EQ(Count("GoogleAnalytics: event \"Watched Ad To Get Coins\""), 1);
    EXPECT_TRUE(world().uiShop->gameObject()->activeSelf()) << "the shop is back";
    EXPECT_FALSE(world().watchAdGetCoinsPopup);
    EXPECT_TRUE(world().popupActive) << "the reopened shop holds the room";
    EXPECT_EQ(bar().value, 14) << "the coins are still flying";
    // Just past the half second the payout waits. The bar and the saved coins are both checked,
    // since the saved value must follow the bar.
    StepSeconds(0.6f);
    EXPECT_EQ(bar().value, 64);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 64);
    // A second payment arriving late would turn 64 into 114 within this time.
    StepSeconds(1);
    EXPECT_EQ(bar().value, 64) << "paid once";
}

TEST_F(PopupTest, ADeclinedCoinsOfferFromTheShopReopensTheShopOnce) {
    SavedData::SetInt("FirstGiftCoins", 1);
    EnterRoom();
    world().OpenWatchAdGetCoinsPopUp(true);
    PopupController* offer = world().watchAdGetCoinsPopup.Get();
    ASSERT_NE(offer, nullptr);
    // Taken before closing, since the log may already hold views of the shop. Two closes must add
    // exactly one: the second has to find the popup closed and do nothing.
    const int shown = Count("BallShopController: page view \"Shop\"");
    offer->Close();
    offer->Close();
    EXPECT_EQ(Count("BallShopController: page view \"Shop\""), shown + 1);
    EXPECT_EQ(Count("BallShopController: page view \"Room\""), 0) << "the shop's opening closed nothing";
    EXPECT_TRUE(world().uiShop->gameObject()->activeSelf());
    EXPECT_TRUE(world().popupActive);
}

// ---- opening ----

TEST_F(PopupTest, OpeningHoldsTheRoomAfterTheOlderPopupsCloseAndClosesNoShopThatIsNotOpen) {
    EnterRoom();
    // With false the offer does not come from the shop, so closing it does not bring the shop up.
    world().OpenWatchAdGetCoinsPopUp(false);
    PopupController* coins = world().watchAdGetCoinsPopup.Get();
    ASSERT_NE(coins, nullptr);
    world().OpenWatchAdToSpeedUpPopUp(FirstBall());
    EXPECT_TRUE(coins->closed()) << "the skip offer closes the coins offer first";
    EXPECT_FALSE(world().watchAdGetCoinsPopup);
    ASSERT_TRUE(world().watchAdToSpeedupPopup);
    // Closing the coins offer releases the room, so the new offer has to take hold after that
    // close. In the reverse order the flag would be false here with a popup open.
    EXPECT_TRUE(world().popupActive);
    world().watchAdToSpeedupPopup->Close();
    Step();

    // Closing an open shop logs a view of the room. An unchanged count shows that opening the gift
    // did not run that close on a shop that was not open.
    const int roomViews = Count("page view \"Room\"");
    PopupController* gift = Create(Popups::BonusCoins, 25);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(world().popupActive) << "set after the closes";
    EXPECT_TRUE(world().dimScreen->activeSelf());
    EXPECT_EQ(Count("page view \"Room\""), roomViews) << "no shop was open";
}

// ---- the bonus coins ----

TEST_F(PopupTest, BonusCoinsPayOnceWhateverClosesThem) {
    // Each way of closing is a plain function pointer, so the lambdas capture nothing and get the
    // fixture as an argument.
    struct Case {
        const char* name;
        void (*close)(PopupTest&, PopupController*);
    };
    const Case cases[] = {
        {"Close twice", [](PopupTest&, PopupController* p) { p->Close(); p->Close(); }},
        {"two presses in one frame", [](PopupTest&, PopupController* p) { p->ButtonPress(); p->ButtonPress(); }},
        {"two fingers on the button",
         [](PopupTest& t, PopupController* p) {
             // The layout has to be up to date before the button's screen rectangle is read, or
             // the touches could miss it.
             engine::Canvas::ForceUpdateCanvases();
             auto* rt = static_cast<engine::RectTransform*>(p->transform()->Find("Card/MainButton"));
             const engine::Vector2 at = rt->GetScreenRect().center();
             engine::Input::SyntheticTouchDown(0, at);
             // Both fingers go down before one frame and up before the next, so two releases over
             // the button are handled in the same frame.
             engine::Input::SyntheticTouchDown(1, at);
             t.Frame();
             engine::Input::SyntheticTouchUp(0, at);
             engine::Input::SyntheticTouchUp(1, at);
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterRoom();
        // Bar and saved coins restart at 0, so every round expects 40; carried over, the second
        // would end at 80.
        bar().value = 0;
        SavedData::SetInt("Coins", 0);
        PopupController* gift = Create(Popups::BonusCoins, 40);
        ASSERT_NE(gift, nullptr);
        int paid = 0;
        // Counts payouts apart from the coins, so a repeated payout is caught even if the bar does
        // not show it.
        gift->onPaid = [&paid] { ++paid; };
        StepSeconds(1);  // grown in
        c.close(*this, gift);
        StepSeconds(1);
        EXPECT_EQ(bar().value, 40);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(SavedData::GetInt(PopupController::kFirstBonusCoinsKey, 0), 1);
        EXPECT_FALSE(world().popupActive);
        EXPECT_TRUE(OpenPopups().empty());
    }
}

// ---- result screens ----

TEST_F(PopupTest, TheLoseLabelOffersTheMultiplierOrTheCoinsUpToThirty) {
    EnterRoom();
    struct Case {
        int coins;
        int bonus;
        const char* text;
    };
    // No A/B test: the multiplier is 3.
    for (const Case c : {Case{10, 0, "+20"}, Case{15, 0, "X3"}, Case{5, 5, "+25"}, Case{31, 0, "X3"}}) {
        SCOPED_TRACE(c.coins);
        PopupController* lose = Create(Popups::Lose);
        ASSERT_NE(lose, nullptr);
        RewardData data;
        data.coinsCollected = c.coins;
        data.bonus = c.bonus;
        lose->InitPopupData(&data);
        EXPECT_EQ(lose->meshPro_doubleCoins->text, c.text);
        EXPECT_EQ(lose->meshPro_coinsCollected->text, std::to_string(c.coins));
        lose->ButtonPress();
        Step();
    }
}

TEST_F(PopupTest, TheOtherResultScreensShowTheDoubledCoinsOrWithAdsOffTheClampedCoins) {
    EnterRoom();
    struct Case {
        bool adsOn;
        int coins;
        const char* text;
    };
    // With ads on the coins are tripled and then clamped to 30..5000: 40 gives 120, 5 gives 15 and
    // is raised to 30, 2000 gives 6000 and is cut to 5000. With ads off the clamp alone applies:
    // 10 becomes 30, 40 stays, 9000 becomes 5000.
    for (const Case c : {Case{true, 40, "120"}, Case{true, 5, "30"}, Case{true, 2000, "5000"}, Case{false, 10, "30"},
                         Case{false, 40, "40"}, Case{false, 9000, "5000"}}) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.adsOn ? " ads on" : " ads off"));
        // Has to be set before the popup is created, because it adapts to the ad state when it
        // opens.
        AdServices::state = c.adsOn ? AdServices::STATE_ENABLED : AdServices::STATE_DISABLED;
        PopupController* win = Create(Popups::Win);
        ASSERT_NE(win, nullptr);
        RewardData data;
        data.score = 7;
        data.highscore = 9;
        data.coinsCollected = c.coins;
        win->InitPopupData(&data);
        EXPECT_EQ(win->doubleCoins->text, c.text);
        EXPECT_EQ(win->score->text, "7");
        EXPECT_EQ(win->highscore->text, "9");
        EXPECT_EQ(win->noAds, !c.adsOn);
        EXPECT_EQ(win->btnDoubleCoins->gameObject()->activeSelf(), c.adsOn) << "an ad object";
        win->ButtonPress();
        Step();
    }
    // The last case left ads off; the dancing screen is checked with them on.
    AdServices::state = AdServices::STATE_ENABLED;
    PopupController* dance = Create(Popups::DancingWin);
    RewardData perfect;
    // This screen uses the high score as a flag: 1 selects the perfect text and 0 the other.
    perfect.highscore = 1;
    dance->InitPopupData(&perfect);
    EXPECT_EQ(dance->highscore->text, "Level passed perfectly!");
    perfect.highscore = 0;
    dance->InitPopupData(&perfect);
    EXPECT_EQ(dance->highscore->text, "Level passed not perfectly.");
    dance->InitPopupData(nullptr);  // nothing without data
    EXPECT_EQ(dance->highscore->text, "Level passed not perfectly.");
}

TEST_F(PopupTest, WithAdsOffTheLoseCoinsLabelMovesOnceHoweverOftenItIsFilled) {
    EnterRoom();
    AdServices::state = AdServices::STATE_DISABLED;
    PopupController* lose = Create(Popups::Lose);
    ASSERT_NE(lose, nullptr);
    auto* label = static_cast<engine::RectTransform*>(lose->meshPro_coinsCollected->transform());
    auto* parent = static_cast<engine::RectTransform*>(label->parent());
    // Measured after the popup has opened, so the one shift is already included. The fills below
    // must leave it alone; a shift repeated by one of them would widen 390 to 520.
    const engine::Vector2 size = label->sizeDelta();
    const engine::Vector2 at = label->anchoredPosition();
    EXPECT_FLOAT_EQ(size.x, 260 + 130) << "moved when it opened with ads off";
    RewardData data;
    data.coinsCollected = 12;
    lose->InitPopupData(&data);
    lose->UpdateCoinsText(24);
    lose->UpdateCoinsText(48);
    EXPECT_EQ(label->sizeDelta(), size);
    EXPECT_EQ(label->anchoredPosition(), at);
    EXPECT_EQ(parent->anchoredPosition(), (engine::Vector2{-30, 47}));
    EXPECT_EQ(lose->meshPro_coinsCollected->text, "48");
}

TEST_F(PopupTest, AResultScreensButtonsReachTheRunningGameOncePerFrame) {
    LoadHouse();
    auto* game = GameObject::Create("Game")->AddComponent<RecordingGame>();
    engine::Transform* canvas = world().canvas->transform();
    // Invokes the click handler directly with no frame in between, so several presses all fall in
    // the same frame.
    auto press = [](engine::Handle<engine::Button> b, int times) {
        for (int i = 0; i < times; ++i) b->onClick.Invoke();
    };
    PopupController* win = BuildPopup(Popups::Win, canvas)->GetComponent<PopupController>();
    press(win->btnRestart, 2);
    EXPECT_EQ(game->calls, std::vector<std::string>{"Restart"}) << "two presses in one frame: once";
    // A new frame lifts the limit, and the same screen can be pressed again.
    Step();
    press(win->btnHome, 1);
    EXPECT_EQ(game->calls.back(), "ExitGame(false)");
    PopupController* race = BuildPopup(Popups::ZozaruzivariridComplete, canvas)->GetComponent<PopupController>();
    // No frame has passed since the home press on the win screen, yet this one gets through: the
    // limit belongs to a screen, not to the game.
    press(race->btnHome, 1);
    EXPECT_EQ(game->calls.back(), "ExitGame(true)");
    Step();
    PopupController* screen = BuildPopup(Popups::DoubleCoinsScreen, canvas)->GetComponent<PopupController>();
    press(screen->btnCollectCoins, 1);
    EXPECT_EQ(game->calls.back(), "ShowGameLostPopUp");

    // Set before the lose screen is built, because the screen decides then whether to offer
    // doubling.
    game->doubledCoins = true;
    PopupController* lose = BuildPopup(Popups::Lose, canvas)->GetComponent<PopupController>();
    EXPECT_FALSE(lose->btnDoubleCoins->gameObject()->activeSelf()) << "already doubled";

    // The end of a doubling: the number shown, tripled and clamped; a text without one is left.
    win->coinsCollected->text = "40";
    // The amount is read back from the label itself: 40 * 3 = 120. The button then goes, so the
    // same coins cannot be offered again.
    win->OnCoinsDoubled();
    EXPECT_EQ(win->coinsCollected->text, "120");
    EXPECT_FALSE(win->btnDoubleCoins->gameObject()->activeSelf());
    AllowLog("PopupController::OnCoinsDoubled: no number");
    win->coinsCollected->text = "lots";
    win->OnCoinsDoubled();
    EXPECT_EQ(win->coinsCollected->text, "lots");
    // Digits alone, but far beyond a 32-bit int. The text stays as it was and is not clamped to
    // 5000.
    win->coinsCollected->text = "99999999999999";
    win->OnCoinsDoubled();
    EXPECT_EQ(win->coinsCollected->text, "99999999999999");
}

TEST_F(PopupTest, TheExtraHeartOfferInTheHouseClosesWithoutAQuizBoard) {
    EnterRoom();
    for (const bool completed : {true, false}) {
        // A handle, not a raw pointer, because the popup may be destroyed during the frame in
        // EndAd(). The check below accepts either a cleared handle or a closed popup.
        engine::Handle<PopupController> heart = Create(Popups::GetHP);
        ASSERT_TRUE(heart);
        heart->ButtonPress();
        EndAd(completed);
        EXPECT_TRUE(!heart || heart->closed()) << completed;
        EXPECT_FALSE(world().popupActive);
        Step();
    }
}

// ---- the developer menu ----

TEST_F(PopupTest, EveryKindOpensFromTheDeveloperMenuAndCloses) {
    SavedData::SetInt("FirstGiftCoins", 1);
    EnterRoom();
    // Walks the enum by number, so the kinds must run from 0 to kPopupsCount - 1 without gaps; a
    // kind added within that range is covered here without further changes.
    for (int k = 0; k < kPopupsCount; ++k) {
        const auto kind = static_cast<Popups>(k);
        SCOPED_TRACE(k);
        PopupDevMenu::Open(world(), kind);
        // Lets the popup finish growing, so the X is at its final size and place when it is
        // tapped.
        StepSeconds(1);
        std::vector<PopupController*> open = OpenPopups();
        // Exactly one also proves that the kind before it has gone. It must be an assertion, since
        // the next line takes the first entry.
        ASSERT_EQ(open.size(), 1u);
        PopupController* popup = open[0];
        EXPECT_EQ(popup->popupType, kind);
        EXPECT_TRUE(world().popupActive);
        // The corner X every kind has (the shop and games panels their own).
        engine::Transform* x = popup->transform()->Find("Card/Close");
        // Panels without a card keep their X directly under the root.
        if (!x) x = popup->transform()->Find("Close");
        ASSERT_NE(x, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        // The tap needs frames to pass, and the callback lets the input helper advance them
        // through the fixture.
        engine::SyntheticInput input([this] { Step(); });
        input.Tap(static_cast<engine::RectTransform*>(x)->GetScreenRect().center());
        StepSeconds(0.5f);
        EXPECT_TRUE(OpenPopups().empty());
        EXPECT_FALSE(world().popupActive);
        EXPECT_FALSE(world().dimScreen->activeSelf());
    }
}

}  // namespace
}  // namespace game
