/*
 * Plays the clothes race through its scene with synthetic taps and compares score, coins, level,
 * clock and popups with hand-worked values, while the two layout tests call the level formulas
 * directly. A scene test calls Open first, which fills mode, and then StartPlay if the clock must
 * run. Fields such as score or coinsCollected are set after Open so that one rule can be tried
 * alone. The clock is moved by lowering timer->maxTime, which shortens TimeLeft at once without
 * waiting out a minute. Outcomes are read from the mode's fields, its static state, the log and
 * the saved data.
 */
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/clothes_race/clothes_race_test_support.h"
#include "minigames/clothes_race/gestures_tutorial.h"
#include "minigames/clothes_race/zerizez_aziduzira_item_target_display.h"
#include "progression/popup_controller.h"
#include "world/developer_keys.h"

namespace game {
namespace {
using Mode = ZerizezAziduziraModeTimerSingleItem;

// Levels beyond the listed rows reuse a row and grow it. Level 5 is level 0's 10 x 9 at 4.7 plus
// 2, 2 and 1.5, which gives 12 x 11 at 6.2, and level 10 adds that step twice for 14 x 13 at 7.7.
// Level 9 stands two steps above level 4: 14 + 4, 12 + 4 and 6.4 + 3.
TEST(ClothesRaceLayout, GridAndCameraOfEachLevel) {
    const Mode defaults;
    struct Row {
        int level, width, height;
        float size;
    };
    for (const Row& r : {Row{0, 10, 9, 4.7f}, Row{1, 13, 10, 5.2f}, Row{4, 14, 12, 6.4f}, Row{5, 12, 11, 6.2f},
                         Row{6, 15, 12, 6.7f}, Row{7, 15, 13, 7.2f}, Row{8, 19, 17, 9.4f}, Row{9, 18, 16, 9.4f},
                         Row{10, 14, 13, 7.7f}}) {
        const LevelLayout l = Mode::LayoutFor(defaults.levelsGrid, r.level);
        EXPECT_EQ(l.gridWidth, r.width) << "level " << r.level;
        EXPECT_EQ(l.gridHeight, r.height) << "level " << r.level;
        EXPECT_NEAR(l.cameraSize, r.size, 1e-4) << "level " << r.level;
    }
    // One row cannot grow by rounds of (rows - 1) levels: it repeats; no rows lay out nothing.
    const LevelLayout one = Mode::LayoutFor({{10, 9, 4.7f}}, 7);
    EXPECT_EQ(one.gridWidth, 10);
    EXPECT_EQ(Mode::LayoutFor({}, 3).gridWidth, 0);
}

TEST(ClothesRaceLayout, TimeLostByAMissAndGainedByAFind) {
    const Mode defaults;
    struct Row {
        int level;
        float miss, find;
    };
    for (const Row& r : {Row{0, 0.1f, 2}, Row{1, 0.3f, 1.8f}, Row{2, 0.5f, 1.6f}, Row{5, 1, 1}, Row{8, 1, 0.5f},
                         Row{30, 1, 0.5f}}) {
        EXPECT_NEAR(Mode::MissPenalty(r.level), r.miss, 1e-5) << "level " << r.level;
        EXPECT_NEAR(defaults.FindGain(r.level), r.find, 1e-5) << "level " << r.level;
    }
}

class ClothesRaceTest : public ClothesRaceSceneTest {};

TEST_F(ClothesRaceTest, LevelZeroSpawnsItsItemsAndWaitsForTheFirstTap) {
    Open();
    EXPECT_TRUE(LogContains("[info] Level: 0, spawned objects: "));
    EXPECT_EQ(mode->targetsCount, 3);
    EXPECT_EQ(mode->tapToStartWaits(), 1);
    EXPECT_EQ(Mode::state, Mode::GameState::PAUSED);
    StartPlay();
    EXPECT_TRUE(mode->targetItem);
    // The camera size is read only after StartPlay because the first tap starts the zoom. It must
    // end at the size the layout gives for level 0.
    EXPECT_NEAR(mode->cam->orthographicSize, 4.7f, 1e-3);
    EXPECT_EQ(mode->timer->timerText->text, "60s");
}

TEST_F(ClothesRaceTest, TapsHalfASecondApartAreJudgedEveryOtherTime) {
    Open();
    StartPlay();
    // A miss is taken off maxTime, so comparing maxTime leaves out the seconds that pass between
    // the taps. TimeLeft would mix the two.
    const float before = mode->timer->maxTime;
    const engine::Vector2 away = AwayFromTarget();
    for (int i = 0; i < 4; ++i) {
        input.Tap(away);
        // A tap itself takes two frames, so the wait is shortened by them and the taps start 0.5 s
        // apart. Of the four, the first and third are judged.
        StepSeconds(0.5f - 2 * kFrame);
    }
    // Two misses of 0.1 s each at level 0; the taps in the cool-down cost nothing.
    EXPECT_NEAR(before - mode->timer->maxTime, 0.2f, 1e-4);
}

TEST_F(ClothesRaceTest, FindsPayCoinsWhileFewerThanFiveThenOnlySlowOnes) {
    Open();
    StartPlay();
    // With the random share at 0, a coin can come only from the rules under test, so the counts
    // are the same in every run.
    mode->randomGiveCoinsPercentage = 0;
    mode->coinsCollected = 4;
    input.Tap(TargetOnScreen());  // the first target counts as found slowly anyway
    EXPECT_EQ(mode->coinsCollected, 5);
    EXPECT_EQ(mode->score, 1);
    // The pause lets the next target come up and the tap cool-down end, yet stays short enough for
    // the find to count as quick.
    StepSeconds(1);
    input.Tap(TargetOnScreen());  // quick, and five coins are in: no coin
    EXPECT_EQ(mode->coinsCollected, 5);
    StepSeconds(2.6f);
    input.Tap(TargetOnScreen());  // more than 2 s after its picture showed: a coin
    EXPECT_EQ(mode->coinsCollected, 6);
    // Every find is counted even when it pays nothing: three finds took the coins from 4 to 5, 5
    // and 6.
    EXPECT_EQ(mode->foundCount, 3);
}

TEST_F(ClothesRaceTest, AFindGainsTimeAndTheLastOneOpensTheLevelPopup) {
    Open();
    StartPlay();
    mode->timer->maxTime -= 20;  // gains at the cap would be lost
    for (int i = 0; i < 3; ++i) {
        // Read before the tap, so the tap's two frames belong to the time that passes. A find at
        // level 0 gains 2 s, and 0.9 s plus those two frames come off again.
        const float before = TimeLeft();
        input.Tap(TargetOnScreen());
        StepSeconds(0.9f);
        // The third find completes the level and stops the clock, so the sum for a running clock
        // holds only for the first two.
        if (i < 2) {
            EXPECT_NEAR(TimeLeft(), before + 2 - 0.9f - 2 * kFrame, 0.05f) << "find " << i;
        }
    }
    // The level number goes up when the level ends, before the popup's button is pressed.
    EXPECT_EQ(mode->level, 1);
    EXPECT_TRUE(mode->levelPopupController->gameObject()->activeSelf());
    EXPECT_TRUE(mode->timer->isPaused());
    EXPECT_EQ(Mode::state, Mode::GameState::PAUSED);
}

TEST_F(ClothesRaceTest, WithAdsOffTheResultHalvesTheScoreAndClampsTheCoins) {
    Open();
    // Set after Open, which puts noAds back to false.
    mode->noAds = true;
    mode->score = 6;
    mode->coinsCollected = 4;
    RewardData data = mode->GenerateRewardData();
    EXPECT_EQ(data.score, 3);
    // Four coins are lifted to the minimum of 30. The 6000 below are cut to 5000, which also shows
    // that coins are not halved like the score, since 3000 would lie under the cap.
    EXPECT_EQ(data.coinsCollected, 30);
    mode->coinsCollected = 6000;
    EXPECT_EQ(mode->GenerateRewardData().coinsCollected, 5000);
}

TEST_F(ClothesRaceTest, TheLostPopupSendsItsEventsAndSavesTheHighscore) {
    // The old best must be in place before the scene opens and lie below 5, so that this score
    // counts as a new one.
    Kelvanto::SavedData::SetInt("zerizezaziduzira_highscore", 2);
    Open();
    mode->score = 5;
    mode->coinsCollected = 3;
    mode->coinsBonus = 10;
    mode->level = 1;
    mode->ShowGameLostPopUp();
    EXPECT_TRUE(mode->loosePopUp->gameObject()->activeSelf());
    // The event carries the 3 coins from finds without the bonus of 10.
    EXPECT_TRUE(LogContains("event \"Minigames\" \"Coins Collected\" \"Revuvaruroreder\" 3"));
    EXPECT_TRUE(LogContains("event \"Minigames\" \"Score\" \"Revuvaruroreder\" 5"));
    EXPECT_TRUE(LogContains("event \"Revuvaruroreder\" \"Level Reached\" \"1\""));
    EXPECT_EQ(Kelvanto::SavedData::GetInt("zerizezaziduzira_highscore", 0), 5);
    // The highscore is saved within the call, but the end text is read only after the popup has
    // had half a second.
    StepSeconds(0.5f);
    EXPECT_EQ(mode->gameEndText->text, "New best!");
}

TEST_F(ClothesRaceTest, AContinueRestartsTheClockFromTheTimeLeftPlusTenAndASecondLossEndsAtOnce) {
    Open();
    StartPlay();
    // Lowering maxTime by all but 0.05 s of what is left, for instance by 39.95 with 40 s left,
    // brings the loss within the next few frames.
    mode->timer->maxTime -= TimeLeft() - 0.05f;  // 0.05 s left
    StepSeconds(0.2f);
    ASSERT_TRUE(Mode::isGameEnded);
    // The value at the loss is kept because the continue adds its ten seconds to it. It may lie
    // slightly below 0 as the clock is checked once a frame.
    const float left = mode->timer->TimeLeft();
    EXPECT_LE(left, 0.0f);
    EXPECT_TRUE(mode->watchAdPopUp->gameObject()->activeSelf() || mode->noAdsPopUp->gameObject()->activeSelf());
    const auto target = mode->targetItem;
    // Called directly, so the test does not depend on which of the two popups is showing or on an
    // ad.
    mode->PartialRestart();
    StepSeconds(0.3f + 0.5f + 0.6f);
    EXPECT_FALSE(Mode::isGameEnded);
    EXPECT_EQ(Mode::state, Mode::GameState::PLAYING);
    EXPECT_EQ(mode->targetItem, target) << "the current target stays";
    // The fill froze the clock for 0.5 s; it has counted for about 0.1 s since.
    EXPECT_NEAR(TimeLeft(), left + 10 - 0.1f, 0.1f);
    EXPECT_TRUE(LogContains("event \"Minigames\" \"Watch Ad To Continue\" \"Revuvaruroreder score\" 0"));

    mode->timer->maxTime -= TimeLeft() - 0.05f;
    StepSeconds(0.2f);
    // The one continue is used up, so the second loss goes straight to the final popup instead of
    // offering another.
    EXPECT_TRUE(mode->gameEnd);
    EXPECT_TRUE(mode->loosePopUp->gameObject()->activeSelf());
}

TEST_F(ClothesRaceTest, TheClockRunningOutAtTheLastFindLeavesOnlyTheLevelPopup) {
    Open();
    StartPlay();
    for (int i = 0; i < 2; ++i) {
        input.Tap(TargetOnScreen());
        StepSeconds(0.9f);
    }
    input.Tap(TargetOnScreen());
    // Taking off one second more than is left puts the clock at -1 right after the last find. The
    // level end is still on its way then, and the loss must not cut in before it.
    mode->timer->maxTime -= TimeLeft() + 1;  // the time is up in the same moment
    StepSeconds(1);
    EXPECT_FALSE(Mode::isGameEnded);
    EXPECT_FALSE(mode->watchAdPopUp->gameObject()->activeSelf());
    EXPECT_FALSE(mode->noAdsPopUp->gameObject()->activeSelf());
    EXPECT_TRUE(mode->levelPopupController->gameObject()->activeSelf());
    // The next level's clock counts on from the bonus.
    StepSeconds(4);
    mode->btnContinue->Press();
    StepSeconds(2.5f);
    EXPECT_EQ(Mode::state, Mode::GameState::PLAYING);
    // The clock is compared over a second of play: it must be above 0 at the start and lower at
    // the end, which proves that it was released after the pause under the popup.
    const float left = TimeLeft();
    EXPECT_GT(left, 0);
    StepSeconds(1);
    EXPECT_LT(TimeLeft(), left);
}

TEST_F(ClothesRaceTest, TheLevelPopupsContinueIsTakenOnce) {
    Open();
    StartPlay();
    mode->LevelCompleted();
    StepSeconds(4);
    // The first level's spawn line is dropped here, so the count below covers only what the button
    // causes.
    ClearLog();
    mode->btnContinue->Press();
    // Both presses come in the same frame, before the popup could react by closing. A second one
    // that got through would generate the level twice and log a second spawn line.
    mode->btnContinue->Press();
    Step();
    int spawns = 0;
    for (const std::string& line : logLines()) spawns += line.find("Level: 1, spawned objects:") != std::string::npos;
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(mode->level, 1);
}

TEST_F(ClothesRaceTest, LeavingByHandSavesTheFindsAndBonusesOnce) {
    Kelvanto::SavedData::SetInt("Coins", 7);
    Open();
    mode->coinsCollected = 3;
    mode->coinsBonus = 10;
    mode->SaveCoinsOnManuallExit();
    mode->SaveCoinsOnManuallExit();
    // 7 saved + 3 found + 10 bonus = 20. If the second call paid again, the sum would be 33.
    EXPECT_EQ(Kelvanto::SavedData::GetInt("Coins", 0), 20);
}

TEST_F(ClothesRaceTest, AGameEndedByTheClockSkipsALateLevelEnd) {
    Open();
    StartPlay();
    mode->GameEnd();
    // Taken after GameEnd, so the comparison isolates what LevelCompleted does once the game is
    // over: it must neither raise the level nor open the popup.
    const int level = mode->level;
    mode->LevelCompleted();
    EXPECT_EQ(mode->level, level);
    EXPECT_FALSE(mode->levelPopupController->gameObject()->activeSelf());
}

TEST_F(ClothesRaceTest, APauseBeforeTheLevelEndKeepsTheClockStoppedUnderTheLevelPopup) {
    Open();
    StartPlay();
    for (int i = 0; i < 3; ++i) {
        input.Tap(TargetOnScreen());
        // No wait follows the third find, so the pause below falls between the find and the popup.
        if (i < 2) StepSeconds(0.9f);
    }
    mode->Pause();  // within the half second before the level popup
    ASSERT_TRUE(mode->isPaused);
    StepSeconds(1);
    // Pause is a toggle, and this call resumes. The level has ended meanwhile, so resuming must
    // leave the state PAUSED and the clock stopped instead of returning to play.
    mode->Pause();
    ASSERT_FALSE(mode->isPaused);
    EXPECT_EQ(Mode::state, Mode::GameState::PAUSED);
    EXPECT_TRUE(mode->timer->isPaused());
    const float left = TimeLeft();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(TimeLeft(), left);
}

TEST_F(ClothesRaceTest, APauseInTheFirstMomentsResumesIntoPlay) {
    Open();
    // StartPlay is not used because it runs on until play has begun, and this pause must come
    // before that.
    input.Tap({640, 250});
    StepSeconds(1.6f);  // the camera is in; the card grows, play begins 0.4 s after
    mode->Pause();
    StepSeconds(1);
    EXPECT_EQ(Mode::state, Mode::GameState::PAUSED);
    mode->Pause();
    // No frame is stepped after the second Pause, so the call itself must restore PLAYING. The
    // moment when play would have begun passed during the one-second pause.
    EXPECT_EQ(Mode::state, Mode::GameState::PLAYING);
    EXPECT_FALSE(mode->timer->isPaused());
}

TEST_F(ClothesRaceTest, DeveloperKeysNeedDeveloperMode) {
    Open();
    StartPlay();
    input.PressKey(engine::KeyCode::A);
    input.PressKey(engine::KeyCode::E);
    // Read between the keys, so that Q is judged on its own. The limit may stay or fall, but a
    // rise would mean the key had worked.
    const float before = mode->timer->maxTime;
    input.PressKey(engine::KeyCode::Q);
    StepSeconds(0.6f);
    EXPECT_EQ(mode->level, 0);
    EXPECT_FALSE(mode->gameEnd);
    EXPECT_LE(mode->timer->maxTime, before);
}

TEST_F(ClothesRaceTest, LevelsWithoutFillerKindsHoldTheirTargetsOnly) {
    AllowLog("To Small amount of items in 'Scriptables List'");
    AllowLog("no filler kinds");
    Open();
    // Three kinds for three targets leave none over as filler. The lists are changed after Open
    // because they come with the scene, and GenerateNewLevel then reads them again.
    mode->scriptables[1].scriptablesList.resize(3);
    mode->targetItemsCount[1] = 3;
    mode->level = 1;
    ClearLog();
    mode->GenerateNewLevel();
    EXPECT_TRUE(LogContains("[error] To Small amount of items in 'Scriptables List'"));
    EXPECT_TRUE(LogContains("[info] Level: 1, spawned objects: 3"));
    EXPECT_EQ(mode->targetsCount, 3);
}

TEST_F(ClothesRaceTest, ALevelWithNoTargetsShowsAnEmptyBar) {
    Open();
    mode->itemTargetDisplay->UpdateFoundCount(0, 0);
    // Zero of zero must be caught before dividing: a NaN fill would not compare equal to 0.
    EXPECT_EQ(mode->itemTargetDisplay->countBar->fillAmount(), 0.0f);
}

// Scene data checked when the rule keeper wakes: short lists and one-row grids get error lines and
// the features they feed are skipped, never an inverted clamp or a division by zero.
TEST_F(ClothesRaceTest, ShortSceneListsAreReportedAndSurvived) {
    AllowLog("Clothes race:");
    AllowLog("imgFade is null");
    engine::GameObject* go = engine::GameObject::Create("Manager");
    // The object is inactive while the component is added and filled, so its wake-up checks run at
    // SetActive(true) and see these lists instead of empty ones.
    go->SetActive(false);
    auto* m = go->AddComponent<Mode>();
    m->levelsGrid = {{10, 9, 4.7f}};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* f = engine::GameObject::Create("Field");
        m->spawnBoundaries.emplace_back(f->AddComponent<engine::PolygonCollider2D>());
    }
    go->SetActive(true);
    EXPECT_TRUE(LogContains("[error] Clothes race: levelsGrid has one row"));
    EXPECT_TRUE(LogContains("[error] Clothes race: 2 play fields"));
    EXPECT_TRUE(LogContains("[error] Clothes race: no coin bonuses"));
    m->level = 4;
    m->LevelCompleted();  // level 5 of two fields, one grid row, no bonus lists
    EXPECT_EQ(m->level, 5);
    // Level 5 has no field of its own among two, so the last one is used.
    EXPECT_EQ(m->spawnBoundaryPolygonCollider2D.Get(), m->spawnBoundaries[1].Get());
    EXPECT_EQ(Mode::BonusCoinsValue(), 0);
    EXPECT_EQ(m->hintCount, 3);
}

}  // namespace
}  // namespace game
