/*
 * Plays the dance minigame in its real scene and checks scoring, payouts, pattern growth,
 * freestyle phases, the clock, pausing, popups and lights. Open() loads the scene, Play() also
 * starts the game, and DancePattern() taps the pattern's moves through the click handler, after
 * which the pattern controller moves PatternController::patternType from mode to mode. That mode
 * is static, so it outlives a scene, and helpers wait on it instead of counting frames. A second
 * fixture builds a lone PatternController from chosen data to reach the limits the real scene does
 * not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/ab_testing.h"
#include "foundation/saved_data.h"
#include "minigames/dance/action_click_handler.h"
#include "minigames/dance/dance_coins_bar.h"
#include "minigames/dance/dance_correct_fx.h"
#include "minigames/dance/dance_game_controller.h"
#include "minigames/dance/dance_timer.h"
#include "minigames/dance/dancing_animation_controller.h"
#include "minigames/dance/pattern_controller.h"
#include "minigames/dance/snap_to_screen_position.h"
#include "progression/popup_controller.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"
#include "world/global_variables.h"
#include "world/lights/blinking_light.h"
#include "world/lights/fade_in_out_loop.h"
#include "world/lights/lights_controller.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;
using Kelvanto::AdServices;
using Kelvanto::SavedData;

// The real dance scene, played through its controllers; move taps go straight to the handler.
class DanceGameTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SavedData::Init();
        RegisterScenes();
    }

    // The ad state is set before the load so that the game starts with it: it decides the pay for
    // a pattern and which continue popup is used.
    DanceGameController* Open(bool adsOn) {
        AdServices::state = adsOn ? AdServices::STATE_ENABLED : AdServices::STATE_DISABLED;
        SceneManager::LoadScene("DanceMiniGame");
        Step(2);
        return DanceGameController::instance.Get();
    }
    // Down and up fall in separate frames, so the game sees a touch that begins and then ends.
    void Tap(engine::Vector2 at = {640, 300}) {
        engine::Input::SyntheticTouchDown(0, at);
        Step();
        engine::Input::SyntheticTouchUp(0, at);
        Step();
    }
    // Opens the scene and taps to start; the first pattern is up.
    DanceGameController* Play(bool adsOn) {
        DanceGameController* game = Open(adsOn);
        Tap();
        EXPECT_TRUE(WaitForPattern());
        return game;
    }
    PatternController* patterns() { return PatternController::instance.Get(); }
    ActionClickHandler* handler() { return ActionClickHandler::instance.Get(); }
    DanceTimer* clock() { return DanceTimer::instance.Get(); }
    // Both conditions are needed, since the mode alone does not say that a pattern has been laid
    // out. The check comes before the first Step(), so a pattern already up costs no clock time.
    // 1200 frames are 20 seconds, enough to sit through a freestyle phase.
    bool WaitForPattern(int frames = 1200) {
        for (int i = 0; i < frames; ++i) {
            if (PatternController::patternType == PatternType::PATTERNS_MODE && !patterns()->currentPattern.empty())
                return true;
            Step();
        }
        return false;
    }
    // The moves are copied first, so the loop does not depend on what a click does to the live
    // pattern. One frame passes after each tap, so a pattern of five takes five frames.
    void DancePattern() {
        const std::vector<int> moves = patterns()->currentPattern;
        for (int m : moves) {
            handler()->OnButtonClicked(m);
            Step();
        }
    }
    // Dances `count` patterns, waiting through freestyle phases without tapping their offers.
    void DancePatterns(int count) {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run afterwards.
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(WaitForPattern()) << "pattern " << i;
            DancePattern();
        }
        StepSeconds(0.6f);  // the last coin lands
    }
    // The brighter of the stage's two freestyle glows.
    static float GlowAlpha() {
        // Gives 0 when there are no glows, and passes over a glow without a sprite renderer.
        float alpha = 0;
        for (FadeInOutLoop* glow : GameObject::FindObjectsOfType<FadeInOutLoop>(true))
            if (engine::SpriteRenderer* look = glow->spriteRenderer.Get()) alpha = std::max(alpha, look->color.a);
        return alpha;
    }
    int WrongMove() {
        const int right = patterns()->currentPattern.front();
        return right == 0 ? 1 : 0;
    }
};

// With ads on a pattern pays one coin and the score equals the landed coins. Seven patterns also
// cross the freestyle phase after the fifth, which must add no coins when its offers are ignored.
TEST_F(DanceGameTest, WithAdsSevenPatternsScoreSevenAndPaySeven) {
    DanceGameController* game = Play(true);
    ASSERT_TRUE(game);
    DancePatterns(7);
    EXPECT_FLOAT_EQ(game->coinsBar->coinsCollected, 7);
    const RewardData data = game->GenerateRewardData();
    EXPECT_EQ(data.score, 7);
    EXPECT_EQ(data.coinsCollected, 7);
}

// The variant multiplies by three and the result is held between 30 and 5000: 7 gives 21, raised
// to 30; 12 gives 36, paid as it is; 2000 gives 6000, cut to 5000.
TEST_F(DanceGameTest, TheDoubleCoinsAdPaysTheMultipliedScoreWithinBounds) {
    DanceGameController* game = Open(true);
    Kelvanto::ABTesting::test_id = GlobalVariables::REWARD_MULTIPLER_TEST;
    Kelvanto::ABTesting::variant_id = GlobalVariables::REWARD_MULTIPLER_VARIANT_TRIPLE;
    game->doubledCoins = true;
    struct Case {
        float landed;
        int coins;
    };
    for (const Case c : {Case{7, 30}, Case{12, 36}, Case{2000, 5000}}) {
        game->coinsBar->coinsCollected = c.landed;
        EXPECT_EQ(game->GenerateRewardData().coinsCollected, c.coins) << c.landed;
    }
}

// Seven patterns at two coins land 14, and halving them keeps the score at 7, comparable with a
// game played with ads. The payout is 30, not the 14 on the bar.
TEST_F(DanceGameTest, WithoutAdsEachPatternPaysTwoAndTheScoreIsHalf) {
    DanceGameController* game = Play(false);
    ASSERT_TRUE(game->noAds);
    DancePatterns(7);
    EXPECT_EQ(game->coinsBar->text->text, "14");
    const RewardData data = game->GenerateRewardData();
    EXPECT_EQ(data.score, 7);
    EXPECT_EQ(data.coinsCollected, 30);
}

// Two patterns stay short of the first freestyle at five, so the report still has the four
// starting moves and no freestyle. No highscore was saved before, so the score of 2 becomes the
// new one.
TEST_F(DanceGameTest, TheLostPopupReportsTheGameAndSavesTheHighscore) {
    DanceGameController* game = Play(true);
    DancePatterns(2);
    game->ShowGameLostPopUp();
    EXPECT_TRUE(game->loosePopUp->gameObject()->activeSelf());
    EXPECT_TRUE(LogContains("GoogleAnalytics: event \"Minigames\" \"Coins Collected\" \"Dancing\" 2"));
    EXPECT_TRUE(LogContains("GoogleAnalytics: event \"Minigames\" \"Score\" \"Dancing\" 2"));
    EXPECT_TRUE(LogContains("GoogleAnalytics: event \"Dancing\" \"Unlocked Buttons Count\" \"4\""));
    EXPECT_TRUE(LogContains("GoogleAnalytics: event \"Dancing\" \"Freestyle Reach Count\" \"0\""));
    EXPECT_EQ(SavedData::GetInt("DanceMiniGameHighscore", 0), 2);
}

// One right move and then a wrong one, so part of the pattern is already done when it fails. The
// whole pattern has to return with its icons visible again, and the run of correct patterns drops
// from 1 to 0.
TEST_F(DanceGameTest, AWrongTapMidPatternBringsBackTheSamePattern) {
    Play(true);
    DancePatterns(1);
    ASSERT_TRUE(WaitForPattern());
    EXPECT_EQ(patterns()->correctInRow, 1);
    const std::vector<int> pattern = patterns()->currentPattern;
    handler()->OnButtonClicked(pattern[0]);
    Step();
    // Picks 1 when the right move is 0, and 0 otherwise, so the tap is wrong whatever was drawn.
    handler()->OnButtonClicked(pattern[1] == 0 ? 1 : 0);
    Step();
    EXPECT_EQ(patterns()->currentPattern, pattern);
    EXPECT_EQ(patterns()->correctInRow, 0);
    for (auto& icon : patterns()->spawnedObjects) EXPECT_TRUE(icon->activeSelf());
}

// Patterns grow from three to four moves at 10 landed coins and from four to five at 20; one coin
// less changes nothing, and 400 coins do not push past five. The single target of 100 matters
// because freestyle lengthens patterns too and would blur the result.
TEST_F(DanceGameTest, PatternsGrowWithLandedCoinsAndNeverBeyondFive) {
    Play(true);
    PatternController* p = patterns();
    p->levelTargets = {100};  // no freestyle here
    DanceGameController* game = DanceGameController::instance.Get();
    struct Case {
        int length;
        float landed;
        int grown;
    };
    for (const Case c : {Case{3, 9, 3}, Case{3, 10, 4}, Case{4, 19, 4}, Case{4, 20, 5}, Case{5, 400, 5}}) {
        ASSERT_TRUE(WaitForPattern());
        // Set while a pattern is already up, so the present pattern keeps its moves and the new
        // length counts when it is completed. The coins it pays take half a second to land, so
        // they cannot disturb the landed value during the check.
        p->patternLength = c.length;
        game->coinsBar->coinsCollected = c.landed;
        DancePattern();
        EXPECT_EQ(p->patternLength, c.grown) << c.length << " at " << c.landed;
    }
}

TEST_F(DanceGameTest, TheFifthPatternStartsFreestyleThatUnlocksAMove) {
    Play(true);
    ASSERT_EQ(patterns()->levelTargets.front(), 5);
    DancePatterns(4);
    ASSERT_TRUE(WaitForPattern());
    // Danced apart from the first four because DancePatterns() would add 0.6 seconds at its end
    // and shift the times measured below.
    DancePattern();
    EXPECT_EQ(PatternController::patternType, PatternType::DISABLED);
    EXPECT_EQ(patterns()->freestyleCount, 1);
    EXPECT_EQ(patterns()->movesCount, 5);
    EXPECT_EQ(patterns()->patternLength, 4);  // the first freestyle lengthens the patterns
    StepSeconds(1.2f);
    EXPECT_EQ(PatternController::patternType, PatternType::DISABLED);
    StepSeconds(0.15f);
    EXPECT_EQ(PatternController::patternType, PatternType::REST_MODE);
    StepSeconds(7.9f);
    EXPECT_EQ(PatternController::patternType, PatternType::REST_MODE);
    StepSeconds(0.1f);
    EXPECT_EQ(PatternController::patternType, PatternType::REST_MODE_END);
    // The offers were left alone: freestyle ends and patterns come back.
    EXPECT_TRUE(WaitForPattern());
}

// The second earned in freestyle is not paid on the tap but when the phase ends. One offer is
// taken here, although it is tapped twice, so the clock gains exactly one second.
TEST_F(DanceGameTest, FreestyleMovesAddASecondEachAndAWrongOneCostsNothing) {
    Play(true);
    DancePatterns(5);
    StepSeconds(1.4f);
    ASSERT_EQ(PatternController::patternType, PatternType::REST_MODE);
    const int offered = handler()->randomIndex;
    handler()->OnButtonClicked(offered == 0 ? 1 : 0);  // wrong: the dancers dance it, nothing else
    EXPECT_EQ(handler()->correctClicked, 0);
    handler()->OnButtonClicked(offered);
    handler()->OnButtonClicked(offered);  // an offer is taken once
    EXPECT_EQ(handler()->correctClicked, 1);
    const float before = clock()->timeLeft;
    // Waits for the logged end of the phase, at most 900 frames or 15 seconds, since the time is
    // added only after that.
    for (int i = 0; i < 900 && !LogContains("PatternController: freestyle ends"); ++i) Step();
    StepSeconds(0.3f);  // the second is added over 0.1 s; the clock stands outside pattern mode
    EXPECT_NEAR(clock()->timeLeft, before + 1, 0.01f);
}

// A correct freestyle move schedules the next offer, which can come due after the phase has ended.
// Called while patterns are being laid out, ChooseRandomDanceMove() must leave the mode alone and
// show no bubble, or the coming pattern would be lost.
TEST_F(DanceGameTest, ALateFreestyleOfferNeverTurnsAPatternIntoFreestyle) {
    Play(true);
    DancePattern();
    for (int i = 0; i < 120 && PatternController::patternType != PatternType::DISABLED; ++i) Step();
    ASSERT_EQ(PatternController::patternType, PatternType::DISABLED);  // the next icons appear
    handler()->ChooseRandomDanceMove();  // what a correct freestyle move scheduled before the end
    EXPECT_EQ(PatternController::patternType, PatternType::DISABLED);
    EXPECT_FALSE(handler()->talkBubble->activeSelf());
    EXPECT_TRUE(WaitForPattern());
}

// The bonus is five seconds with a ceiling of 20: 12 becomes 17 and 18 stops at 20. A clock
// already above the ceiling keeps its 23 seconds instead of being cut, as earned freestyle seconds
// can take it there.
TEST_F(DanceGameTest, APatternBonusFillsTheClockUpToTwentyAndNeverTakesTime) {
    Open(true);
    DanceTimer* t = clock();
    struct Case {
        float left;
        float after;
    };
    for (const Case c : {Case{18, 20}, Case{12, 17}, Case{20, 20}, Case{23, 23}, Case{0, 5}}) {
        t->timeLeft = c.left;
        t->AddTimeBonus(0, false);
        EXPECT_FLOAT_EQ(t->timeLeft, c.after) << c.left;
    }
    t->timeLeft = 3;
    // The ceiling holds here too: 3 plus 100 gives 20.
    t->PartialRestart(100);  // a continue refills the whole clock
    EXPECT_FLOAT_EQ(t->timeLeft, 20);
    EXPECT_FALSE(t->gameOver);
}

// The first time out offers a continue, and taking it sets continueForAdUsed, so the next time out
// goes straight to the lost popup. The pattern that was up must survive the break unchanged.
TEST_F(DanceGameTest, WhenTheClockRunsOutTheContinueRefillsItAndThePatternGoesOn) {
    DanceGameController* game = Play(true);
    DancePatterns(1);
    ASSERT_TRUE(WaitForPattern());
    const std::vector<int> pattern = patterns()->currentPattern;
    // 0.05 seconds are three frames, so the clock reaches zero well within the 0.2 seconds
    // stepped.
    clock()->timeLeft = 0.05f;
    StepSeconds(0.2f);
    EXPECT_TRUE(clock()->gameOver);
    EXPECT_TRUE(game->watchAdPopUp->gameObject()->activeSelf());
    game->PartialRestart();  // the ad was watched
    EXPECT_TRUE(game->continueForAdUsed);
    EXPECT_FALSE(clock()->gameOver);
    EXPECT_FLOAT_EQ(clock()->timeLeft, 20);
    EXPECT_EQ(PatternController::patternType, PatternType::PATTERNS_MODE);
    EXPECT_EQ(patterns()->currentPattern, pattern);
    // The refilled clock stands for more than half a second and less than a full one: still 20
    // after 0.5 seconds, below it after 1.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(clock()->timeLeft, 20);  // the refill holds the clock
    StepSeconds(0.5f);
    EXPECT_LT(clock()->timeLeft, 20);
    // The second time the lost popup comes at once.
    clock()->timeLeft = 0.05f;
    StepSeconds(0.2f);
    EXPECT_TRUE(game->loosePopUp->gameObject()->activeSelf());
}

// Pause() is a toggle. The first call puts PAUSED in place of the current mode and the second
// brings that mode back, so the mode held before has to be remembered in between.
TEST_F(DanceGameTest, PauseHoldsTheClockAndTheModeAndResumeRestoresThem) {
    DanceGameController* game = Play(true);
    game->Pause();
    ASSERT_TRUE(game->isPaused);
    EXPECT_EQ(PatternController::patternType, PatternType::PAUSED);
    const float left = clock()->timeLeft;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(clock()->timeLeft, left);
    game->Pause();
    EXPECT_EQ(PatternController::patternType, PatternType::PATTERNS_MODE);
    StepSeconds(0.5f);
    EXPECT_LT(clock()->timeLeft, left);
}

// Leaving must undo the pause as resuming does. patternType is static and the house reads it, so a
// leftover PAUSED would follow the player out of the minigame.
TEST_F(DanceGameTest, LeavingFromThePausePanelGivesTheHouseTheModeThePauseHeld) {
    struct Case {
        const char* name;
        int patternsFirst;  // 5 reaches freestyle
        PatternType held;
    };
    for (const Case& c : {Case{"patterns", 0, PatternType::PATTERNS_MODE}, Case{"freestyle", 5, PatternType::REST_MODE}}) {
        SCOPED_TRACE(c.name);
        Play(true);
        DancePatterns(c.patternsFirst);
        // After five patterns the mode is still DISABLED for a moment, so this waits up to five
        // seconds for freestyle; in the first case it ends at once.
        for (int i = 0; i < 300 && PatternController::patternType != c.held; ++i) Step();
        ASSERT_EQ(PatternController::patternType, c.held);
        // The buttons are pressed as the scene wires them, so their bindings are covered along
        // with Pause() itself.
        GameObject::Find("Canvas/PauseButton")->GetComponent<engine::Button>()->Press();
        ASSERT_EQ(PatternController::patternType, PatternType::PAUSED);
        Step();  // the panel binds its buttons when it first shows
        GameObject::Find("Canvas/PausePanel/PauseHome")->GetComponent<engine::Button>()->Press();
        // The change of scene takes some frames; ten seconds are the most it may need.
        for (int i = 0; i < 600 && SceneManager::GetActiveScene().name != "Game"; ++i) Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name, "Game");
        Step(3);
        // The pause went with its panel; the house's lights read the mode play was in.
        EXPECT_EQ(PatternController::patternType, c.held);
    }
}

// Three light groups follow the mode: the bottom lamps blink from the first tap, while the beams
// and glows belong to freestyle and are off outside it. The three seconds before the tap are long
// enough to show that nothing starts on its own.
TEST_F(DanceGameTest, TheLampsBlinkFromTheFirstTapAndFreestyleLightsTheStage) {
    DanceGameController* game = Open(true);
    ASSERT_TRUE(game && patterns()->lights && !patterns()->bottomLights.empty());
    EXPECT_FALSE(patterns()->alwaysLightsOn);
    engine::SpriteRenderer* lamp = patterns()->bottomLights.front()->spriteRenderer.Get();
    GameObject* beams = patterns()->lights->gameObject();
    StepSeconds(3);
    EXPECT_EQ(lamp->color.a, 0);  // dark until play starts
    EXPECT_EQ(GlowAlpha(), 0);
    EXPECT_FALSE(beams->activeSelf());
    Tap();
    float brightest = 0;
    // A blinking lamp may be dark at any one moment, so its brightest value over three seconds is
    // taken.
    for (int i = 0; i < 180; ++i, Step()) brightest = std::max(brightest, lamp->color.a);
    EXPECT_GT(brightest, 0.5f);

    DancePatterns(5);
    StepSeconds(1.4f);
    ASSERT_EQ(PatternController::patternType, PatternType::REST_MODE);
    ASSERT_TRUE(beams->activeSelf());
    EXPECT_FLOAT_EQ(beams->GetComponent<LightsController>()->lights.front()->color.a, 1);
    StepSeconds(0.5f);
    EXPECT_GT(GlowAlpha(), 0);  // the glows run while freestyle lasts
    ASSERT_TRUE(WaitForPattern());
    // The beams are given 0.6 seconds to go out after the patterns return, and their object must
    // then be inactive, not merely transparent.
    StepSeconds(0.6f);
    EXPECT_FALSE(beams->activeSelf());  // out again with the patterns
}

// Play begins with the buttons 0 to 3, and the first freestyle unlocks the one at index 4. It
// carries SpecialEffectButton, which button 0 lacks, yet its tap has to count like any other
// freestyle move.
TEST_F(DanceGameTest, ANewMoveIsASpecialEffectButtonAndEveryTapFlashesItsButton) {
    Play(true);
    DancePatterns(5);
    StepSeconds(1.4f);
    ASSERT_EQ(PatternController::patternType, PatternType::REST_MODE);
    GameObject* newMove = handler()->actionButtons[4].Get();
    auto* special = newMove->GetComponent<SpecialEffectButton>();
    ASSERT_TRUE(special);
    EXPECT_TRUE(special->effectPrefab);
    EXPECT_EQ(special->actionClickHandler.Get(), handler());
    EXPECT_FALSE(handler()->actionButtons[0]->GetComponent<SpecialEffectButton>());
    // The offer is drawn at random, so it is fixed here; otherwise the press below would usually
    // be a wrong move.
    handler()->randomIndex = 4;  // the new move is on offer
    newMove->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(handler()->correctClicked, 1);  // an ordinary freestyle move
    auto* flash = newMove->transform()->Find("TapFlash")->gameObject()->GetComponent<engine::Image>();
    Step();
    // The flash is bright one frame after the press and has faded out fully 0.2 seconds later.
    EXPECT_GT(flash->color.a, 0.3f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(flash->color.a, 0);
}

// Ads on leads to watchAdPopUp and ads off to noAdsPopUp, both with the same popup type. Closing
// the first ends the game with the lost popup. Accepting the second continues at once, as there is
// no ad to wait for, and still uses up the one continue.
TEST_F(DanceGameTest, TheContinueOffersArePopupsWhoseButtonsReachTheGame) {
    struct Case {
        const char* name;
        bool adsOn;
        const char* press;  // under the offer's card
        bool continues;
    };
    for (const Case& c : {Case{"declined", true, "Close", false}, Case{"free", false, "WatchAdButton", true}}) {
        SCOPED_TRACE(c.name);
        DanceGameController* game = Play(c.adsOn);
        clock()->timeLeft = 0.05f;
        StepSeconds(2.5f);  // the offer grows in, its button last
        PopupController* offer = (c.adsOn ? game->watchAdPopUp : game->noAdsPopUp).Get();
        ASSERT_TRUE(offer && offer->gameObject()->activeSelf());
        EXPECT_EQ(offer->popupType, Popups::WatchAdToContinue);
        engine::Transform* button = offer->transform()->Find(std::string("Card/") + c.press);
        // The button has to be active together with its parents; this would fail if the popup had
        // not finished opening.
        ASSERT_TRUE(button && button->gameObject()->activeInHierarchy());
        button->gameObject()->GetComponent<engine::Button>()->Press();
        Step();
        EXPECT_FALSE(offer->gameObject()->activeSelf());
        EXPECT_EQ(game->continueForAdUsed, c.continues);
        EXPECT_EQ(game->loosePopUp->gameObject()->activeSelf(), !c.continues);
        if (c.continues) {
            EXPECT_FALSE(clock()->gameOver);
            EXPECT_EQ(PatternController::patternType, PatternType::PATTERNS_MODE);
        }
    }
}

// isClockTicking is static, so loading the scene again does not reset it by itself; the new timer
// has to clear it.
TEST_F(DanceGameTest, AReplayStartsWithACalmClock) {
    DanceTimer::isClockTicking = true;  // what a game that ended at 2 s left behind
    Open(true);
    EXPECT_FALSE(DanceTimer::isClockTicking);
}

// The wait is four seconds: no hint after 3.8, a hint after 4.2. It points at the button of the
// current move, and a valid tap hides it and starts the wait again from the full time.
TEST_F(DanceGameTest, TheHintShowsAfterFourSecondsWithoutAValidTapOncePerWait) {
    Play(true);
    SnapToScreenPosition* hint = handler()->hintFX.Get();
    clock()->hintTimer = DanceTimer::defaultHintTime;  // counts from here (the slide-in ran it already)
    StepSeconds(3.8f);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    StepSeconds(0.4f);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(hint->uiObject.Get(), handler()->actionButtons[static_cast<size_t>(PatternController::currentIndex())]->transform());
    // Drops the line of the hint already shown, so that a match after the next five seconds could
    // only come from a second one.
    ClearLog();
    StepSeconds(5);
    EXPECT_FALSE(LogContains("hint at move"));  // once per wait
    handler()->OnButtonClicked(PatternController::currentIndex());
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(clock()->hintTimer, DanceTimer::defaultHintTime);
}

// Each coin keeps its own half second. The first is paid at frame 0 and is still in the air at
// frame 29, landed at 31. The second is paid at frame 12, in the air at 41 and landed at 43. A
// timer shared by both would land them together or hold the first one back.
TEST_F(DanceGameTest, TwoCoinsPaidApartBothLandHalfASecondAfterPayment) {
    DanceGameController* game = Open(true);
    DanceCoinsBar* bar = game->coinsBar.Get();
    bar->AddCoins(1, {100, 100, 0});
    Step(12);  // 0.2 s
    bar->AddCoins(1, {100, 100, 0});
    Step(17);  // the first is 0.48 s old
    EXPECT_FLOAT_EQ(bar->coinsCollected, 0);
    Step(2);
    EXPECT_FLOAT_EQ(bar->coinsCollected, 1);
    Step(10);  // the second is 0.48 s old
    EXPECT_FLOAT_EQ(bar->coinsCollected, 1);
    Step(2);
    EXPECT_FLOAT_EQ(bar->coinsCollected, 2);
    EXPECT_EQ(bar->text->text, "2");
}

// The limits of 30 and 5000 apply to the amount added, not to the balance. Limiting the sum would
// cut a player with 6000 coins down to 5000. The second call must add nothing, so that leaving
// cannot pay twice.
TEST_F(DanceGameTest, AManualExitAfterTheDoubleCoinsAdBoundsOnlyWhatItAdds) {
    DanceGameController* game = Open(true);
    SavedData::SetInt("Coins", 6000);
    game->coinsBar->coinsCollected = 4;
    game->doubledCoins = true;
    game->SaveCoinsOnManuallExit();
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 6030);  // 4 counts as 30; the 6000 are kept
    game->SaveCoinsOnManuallExit();
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 6030);  // once
}

TEST_F(DanceGameTest, DamagedSavedValuesReadAsZeroWithALine) {
    SavedData::SetString("DanceMiniGameHighscore", "lots");
    SavedData::SetString("Zarabel", "yes");
    // Allowed before Open(), because the line about the doll is already logged while the scene
    // starts.
    AllowLog("DanceGameController: the saved \"DanceMiniGameHighscore\" is not a number");
    AllowLog("DanceGameController: the saved \"Zarabel\" is not a number");
    DanceGameController* game = Open(true);
    EXPECT_TRUE(LogContains("the saved \"Zarabel\" is not a number"));
    EXPECT_EQ(game->GenerateRewardData().highscore, 0);
}

// A single doll is saved as hatched, so there is one skin for the whole group and each dancer in
// dancingDolls must wear it.
TEST_F(DanceGameTest, HatchedDollsDressTheDancersAndTheLastSkinRepeats) {
    SavedData::SetInt("Lumira", 1);
    DanceGameController* game = Open(true);
    for (auto& dancer : game->dancingDolls) EXPECT_EQ(dancer->frontSkin, "Lumira_front");
}

// E brings up the lost popup and R starts a freestyle. Both keys are tried first without the
// setting, where they must do nothing, and again once developer_keys is on. Each is released
// before its next use, so that the later press counts as a new one.
TEST_F(DanceGameTest, DeveloperKeysWorkOnlyInDeveloperMode) {
    DanceGameController* game = Play(true);
    engine::Input::SyntheticKey(engine::KeyCode::E, true);
    Step();
    engine::Input::SyntheticKey(engine::KeyCode::E, false);
    Step();
    EXPECT_FALSE(game->loosePopUp->gameObject()->activeSelf());
    engine::Input::SyntheticKey(engine::KeyCode::R, true);
    Step();
    engine::Input::SyntheticKey(engine::KeyCode::R, false);
    Step();
    EXPECT_EQ(patterns()->freestyleCount, 0);

    engine::Settings::Set("developer_keys", "true");
    engine::Input::SyntheticKey(engine::KeyCode::R, true);
    Step();
    engine::Input::SyntheticKey(engine::KeyCode::R, false);
    Step();
    EXPECT_EQ(patterns()->freestyleCount, 1);
    engine::Input::SyntheticKey(engine::KeyCode::E, true);
    Step();
    EXPECT_TRUE(game->loosePopUp->gameObject()->activeSelf());
}

// Scene data the pattern rules cannot work with is checked when the controller is made.
class PatternDataTest : public testsupport::EngineTest {
protected:
    // The object stays inactive while its fields are filled, so the controller first wakes at the
    // last SetActive(true) and checks complete data. Woken earlier, it would find no images and no
    // targets.
    PatternController* Make(int images, std::vector<int> targets) {
        engine::GameObject* go = engine::GameObject::Create("Patterns");
        go->SetActive(false);
        auto* p = go->AddComponent<PatternController>();
        for (int i = 0; i < images; ++i)
            p->buttonImages.emplace_back(engine::GameObject::Create("Move")->AddComponent<engine::Image>());
        p->levelTargets = std::move(targets);
        go->SetActive(true);
        return p;
    }
};

// Play starts with four moves, or fewer when the scene has fewer images: one image gives 1 and
// three give 3. UnlockNewMove() must not go past that number either, as there would be no image
// for the move.
TEST_F(PatternDataTest, FewMovesCapTheUnlockedMovesAndPatternsStillEnd) {
    PatternController* p = Make(1, {5});
    EXPECT_EQ(p->movesCount, 1);
    EXPECT_TRUE(LogContains("PatternController: the scene has 1 move(s)"));
    // With a repeat limit of 1 and the pattern already holding move 0, the rule forbids the only
    // move there is.
    p->maxConsecativeDupes = 1;
    p->currentPattern = {0};
    EXPECT_EQ(p->GenerateIndex(), 0);  // the one move again, rather than a draw that never ends
    p->UnlockNewMove();
    EXPECT_EQ(p->movesCount, 1);
    PatternController* three = Make(3, {5});
    EXPECT_EQ(three->movesCount, 3);
}

// A limit of 1 forbids equal neighbours and a limit of 2 permits pairs but no triples. The draws
// are random, so 200 patterns are made for each limit.
TEST_F(PatternDataTest, GeneratedPatternsKeepTheRepeatLimit) {
    PatternController* p = Make(7, {5});
    for (int limit : {1, 2}) {
        p->maxConsecativeDupes = limit;
        for (int round = 0; round < 200; ++round) {
            p->currentPattern.clear();
            // GenerateIndex() judges repeats by what currentPattern already holds, so each result
            // has to be appended before the next is drawn.
            for (int i = 0; i < 5; ++i) p->currentPattern.push_back(p->GenerateIndex());
            int run = 1;
            for (size_t i = 1; i < p->currentPattern.size(); ++i) {
                // Counts the current run of equal moves: 2, 2, 3 gives 1, 2, 1.
                run = p->currentPattern[i] == p->currentPattern[i - 1] ? run + 1 : 1;
                ASSERT_LE(run, limit);
                ASSERT_LT(p->currentPattern[i], p->movesCount);
            }
        }
    }
}

// Without targets there is no progress to measure, so the mask must stay at -5 even with three
// correct patterns in a row, and completing a pattern must start no freestyle.
TEST_F(PatternDataTest, NoTargetsLeaveTheBarAndBringNoFreestyle) {
    PatternController* p = Make(7, {});
    EXPECT_TRUE(LogContains("PatternController: the scene has no level targets"));
    engine::GameObject* mask = engine::GameObject::Create("Mask");
    mask->transform()->SetLocalPosition({0, -5, 0});
    p->maskObject = mask;
    p->correctInRow = 3;
    p->MoveMask();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(mask->transform()->localPosition().y, -5);
    // No game is running, so the mode and a pattern of one move are set by hand; the single call
    // to ValidatePattern() then completes it.
    PatternController::patternType = PatternType::PATTERNS_MODE;
    p->currentPattern = {2};
    p->backupPattern = {2};
    p->ValidatePattern(2);
    EXPECT_EQ(p->freestyleCount, 0);
}

// Both 0 and -3 are raised to 1 while 4 is kept, so a freestyle needs at least one correct
// pattern.
TEST_F(PatternDataTest, ATargetBelowOneCountsAsOne) {
    PatternController* p = Make(7, {0, -3, 4});
    EXPECT_EQ(p->levelTargets, (std::vector<int>{1, 1, 4}));
    EXPECT_TRUE(LogContains("PatternController: level target 0 counts as 1"));
}

// -1 stands for no current move. ShowHint() has to stop on it before using it as an index into
// actionButtons, where it would turn into a huge unsigned number.
TEST_F(PatternDataTest, AnEmptyPatternHasNoCurrentMoveAndNoHint) {
    Make(7, {5});
    EXPECT_EQ(PatternController::currentIndex(), -1);
    auto* handlerObject = engine::GameObject::Create("Handler");
    auto* h = handlerObject->AddComponent<ActionClickHandler>();
    auto* hint = engine::GameObject::Create("Hint")->AddComponent<SnapToScreenPosition>();
    hint->gameObject()->SetActive(false);
    h->hintFX = hint;
    h->actionButtons.emplace_back(engine::GameObject::Create("Button"));
    h->ShowHint();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
}

// Fades alpha from 0.8 to 0 with three durations. Zero and negative lengths must jump straight to
// the end value, as there is no time to spread the change over.
TEST_F(PatternDataTest, AFadeRunsItsDurationKeepingTheColourAndOneOfNoLengthEndsAtOnce) {
    for (const float duration : {0.15f, 0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        engine::GameObject* go = engine::GameObject::Create("Flash");
        go->AddComponent<engine::Image>()->color = engine::Color(1, 0.5f, 0.25f, 1);
        auto* fade = go->AddComponent<PatternFade>();
        fade->SetDuration(duration);
        fade->StartRoutine(fade->Fade(0.8f, 0));
        const engine::Image* image = go->GetComponent<engine::Image>();
        // Two frames are about 0.03 of the 0.15 seconds, so the alpha has begun to fall but is
        // still far from its end.
        Step(2);
        if (duration > 0) {
            EXPECT_GT(image->color.a, 0.3f);  // on its way
            EXPECT_LT(image->color.a, 0.8f);
        } else {
            EXPECT_FLOAT_EQ(image->color.a, 0);  // at once
        }
        StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(image->color.a, 0);
        EXPECT_FLOAT_EQ(image->color.g, 0.5f);  // only the alpha moves
        engine::Object::DestroyImmediate(go);
    }
}

// An empty list of texts makes PlayFX() do nothing, and a missing list of colours does not keep a
// text from being shown. With the flag set, SetName() puts a space before the inner capital, so
// LumiRa becomes Lumi Ra; without it the name is used as given.
TEST_F(PatternDataTest, PraiseWithoutTextsOrColoursDoesWhatItCan) {
    auto* fx = engine::GameObject::Create("Praise")->AddComponent<DanceCorrectFX>();
    fx->PlayFX(0.6f);  // no texts: nothing
    auto* text = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
    text->gameObject()->SetActive(false);
    fx->effects.emplace_back(text);
    fx->PlayFX(0.6f);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(fx->currentIndex, 0);
    fx->SetName("LumiRa", true);
    EXPECT_EQ(text->text, "Lumi Ra");
    fx->SetName("LumiRa", false);
    EXPECT_EQ(text->text, "LumiRa");
}

}  // namespace
}  // namespace game
