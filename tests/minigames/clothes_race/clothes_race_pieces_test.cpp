/*
 * Exercises the parts of the clothes race one by one: the countdown clock, the hint circle, the
 * level popup, the camera gestures, tap picking and the gesture lesson. The clock and the hint are
 * built from bare objects, and the camera bounds need no scene at all; the other fixtures open the
 * full scene and reach its parts through `mode`. Pointer and wheel input is synthetic and takes
 * effect with the next frame, so a Step follows it before the result is read. Timed behaviour is
 * checked by stepping to moments just before and just after the expected change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/input/gesture_recognizer.h"
#include "engine/skeleton/animator.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "minigames/clothes_race/clothes_race_test_support.h"
#include "minigames/clothes_race/finger_interactions.h"
#include "minigames/clothes_race/gestures_tutorial.h"
#include "minigames/clothes_race/ray2d_shooter.h"
#include "minigames/clothes_race/zerizez_aziduzira_hint.h"
#include "minigames/clothes_race/zerizez_aziduzira_timer.h"
#include "minigames/clothes_race/zozaruzivaririd_level_complete_popup.h"
#include "progression/popup_controller.h"
#include "support/engine_test.h"
#include "world/ui_pulsate.h"

namespace game {
namespace {
using engine::GameObject;
using Mode = ZerizezAziduziraModeTimerSingleItem;

// ---- the clock ----

class ClothesRaceClockTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Timer");
        // The clock is not handed this text, yet the tests read it through `timerText`: the clock
        // finds it by itself, so the child is made before the component.
        GameObject::Create("Text", go->transform())->AddComponent<engine::Text>();
        clock = go->AddComponent<ZerizezAziduziraTimer>();
        clock->Init(60, [this] { ++ended; });
    }
    // Moves the clock's end rather than its start. With 60.3 s left, SetLeft(30) takes 30.3 off
    // `maxTime`.
    void SetLeft(float seconds) { clock->maxTime += seconds - clock->TimeLeft(); }
    ZerizezAziduziraTimer* clock = nullptr;
    int ended = 0;
};

TEST_F(ClothesRaceClockTest, StartsAtTheCapAndShowsWholeSecondsWithTwoDigits) {
    // The clock starts 0.3 s above the 60 given to Init, and the label still reads 60s.
    EXPECT_NEAR(clock->TimeLeft(), 60.3f, 1e-4);
    Step();
    EXPECT_EQ(clock->timerText->text, "60s");
    // The extra frame is used up by the Step below, which leaves 7 s when the label is written.
    SetLeft(7 + kFrame);
    Step();
    EXPECT_EQ(clock->timerText->text, "07s");
    // Time below zero, by a fraction or by half a minute, shows as 00s and not as a negative
    // number.
    for (float left : {-0.6f, -1.4f, -30.0f}) EXPECT_EQ(ZerizezAziduziraTimer::FormatSeconds(left), "00s") << left;
}

TEST_F(ClothesRaceClockTest, AGainWithTheFillWaitHoldsTheClockAndFlashesTwice) {
    SetLeft(30);
    // 30 + 10 = 40. Had the clock run during the half second that follows, it would show about
    // 39.5, well outside the tolerance.
    clock->AddTime(10, true);
    StepSeconds(0.5f);
    EXPECT_NEAR(clock->TimeLeft(), 40, 0.02f) << "no counting while the gain fills";
    EXPECT_FALSE(clock->waitForFillComplete);
    StepSeconds(3);
    EXPECT_EQ(clock->flashCount(), 2);
    clock->AddTime(2, false);
    StepSeconds(3);
    // The count adds up over gains: two flashes from the 10 s gain and one from this gain.
    EXPECT_EQ(clock->flashCount(), 3) << "a gain of 2 s flashes once";
}

TEST_F(ClothesRaceClockTest, GainsAtTheCapAreLostAndTheEndComesOnce) {
    // The clock is already full, so these 5 s must not lift it above 60.3.
    clock->AddTime(5, false);
    StepSeconds(1);
    EXPECT_LE(clock->TimeLeft(), 60.3f);
    SetLeft(0.02f);
    StepSeconds(0.5f);
    EXPECT_EQ(ended, 1);
    // More time passes at zero to show that the end callback is not repeated.
    StepSeconds(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(clock->timerText->text, "00s");
}

TEST_F(ClothesRaceClockTest, APausedGainIsCarriedByTheResume) {
    SetLeft(20);
    clock->PauseTimer(true);
    clock->AddTimeWithoutAnimation(5);
    StepSeconds(2);
    clock->PauseTimer(false);
    // 20 + 5: the two paused seconds cost nothing, and the gain made during the pause is kept. No
    // frame follows the resume, so the tolerance can be tight.
    EXPECT_NEAR(clock->TimeLeft(), 25, 1e-3);
}

// ---- the hint ----

class ClothesRaceHintCircleTest : public testsupport::EngineTest {};

TEST_F(ClothesRaceHintCircleTest, TheCircleClosesInOverSevenSecondsThenPulses) {
    GameObject* go = GameObject::Create("Hint");
    auto* hint = go->AddComponent<ZerizezAziduziraHint>();
    GameObject* circle = GameObject::Create("Circle", go->transform());
    hint->hintSpriteRenderer = circle->AddComponent<engine::SpriteRenderer>();
    Step();
    hint->hintEnabled = true;
    // Runs the routine directly with a target of (2, 1), without a game choosing an item.
    hint->StartRoutine(hint->TeleportToNewTargetRoutine({2, 1}));
    Step(2);
    EXPECT_NEAR(circle->transform()->localScale().x, 4, 0.1f) << "offset 3 + 1";
    // Together with the two frames above this stays just short of seven seconds, so the circle is
    // still closing; the next half second carries it past.
    StepSeconds(6.7f);
    EXPECT_FALSE(hint->pulsing());
    StepSeconds(0.5f);
    ASSERT_TRUE(hint->pulsing()) << "the last step lands on the target within the tolerance";
    const engine::Vector3 at = circle->transform()->position();
    EXPECT_NEAR(at.x, 2, 1e-3);
    EXPECT_NEAR(at.y, 1, 1e-3);
    StepSeconds(0.3f);
    EXPECT_GT(circle->transform()->localScale().x, 1.1f) << "pulsing towards 1.4";
}

// ---- the level popup ----

class ClothesRaceLevelPopupTest : public ClothesRaceSceneTest {
protected:
    // Prepares what the popup takes from the mode, then activates its object before calling
    // ShowPoup, because hiding that object stops a running count. The coins are 4 and the hints 3,
    // the totals before the bonus.
    void ShowFirstLevelPopup() {
        Open();
        mode->level = 1;
        mode->coinsCollected = 4;
        mode->slider->SetValue(0.5f);
        mode->levelPopupController->gameObject()->SetActive(true);
        popup = mode->levelCompletePopUp.Get();
        popup->ShowPoup(1, 60, 3);
    }
    // Expects `popup` to be set and `i` to be a valid index. A line still waiting for its turn has
    // a scale of 0.01.
    float LineScale(int i) const { return popup->bonusTexts[static_cast<size_t>(i)]->transform()->localScale().x; }
    ZozaruzivariridLevelCompletePopup* popup = nullptr;
};

TEST_F(ClothesRaceLevelPopupTest, ShowsTheLevelTheTotalsBeforeTheBonusAndTheScaledBar) {
    ShowFirstLevelPopup();
    EXPECT_EQ(popup->levelCompletePopupTitle->text, "LEVEL 1");
    EXPECT_EQ(popup->hintCountPopupText->text, "3x");
    EXPECT_EQ(popup->coinsCountText->text, "4");
    EXPECT_EQ(popup->coinBonus->text, "+10");
    EXPECT_EQ(popup->timeBonus->text, "+5");
    // The bar shows the slider's value scaled by 0.71: 0.5 becomes 0.355.
    EXPECT_NEAR(popup->timeSlider->value(), 0.5f * 0.71f, 1e-5);
}

TEST_F(ClothesRaceLevelPopupTest, TheBonusLinesPopInSevenTenthsOfASecondApart) {
    ShowFirstLevelPopup();
    // The lines start at 0.3, 1.0 and 1.7 s, and the checks fall at 0.25, 0.4, 1.1 and 1.8 s. At
    // each of the middle two, one line has begun to grow while the next still has its waiting
    // size.
    StepSeconds(0.25f);
    EXPECT_FALSE(popup->bonusTexts[0]->activeSelf()) << "ShowBonusTexts waits 0.3 s";
    StepSeconds(0.15f);  // 0.1 s after the lines were shown
    EXPECT_GT(LineScale(0), 0.02f);
    EXPECT_FLOAT_EQ(LineScale(1), 0.01f);
    StepSeconds(0.7f);
    EXPECT_GT(LineScale(1), 0.02f);
    EXPECT_FLOAT_EQ(LineScale(2), 0.01f);
    StepSeconds(0.7f);
    EXPECT_GT(LineScale(2), 0.02f);
    StepSeconds(3);
    // The bonus has been counted in: 4 + 10 coins, and one hint on top of 3.
    EXPECT_EQ(popup->coinsCountText->text, "14");
    EXPECT_EQ(popup->hintCountPopupText->text, "4x");
    EXPECT_TRUE(popup->btnContinue->gameObject()->activeSelf());
}

TEST_F(ClothesRaceLevelPopupTest, HidingThePopupStopsALongCount) {
    ShowFirstLevelPopup();
    // A bonus of 200 makes the count long enough to be still running when the popup is hidden.
    // ShowPoup is called again so that it uses the new amount.
    mode->bonusCoinsOnLevelComplete[0] = 200;
    popup->ShowPoup(1, 60, 3);
    StepSeconds(2.5f);
    const std::string counted = popup->coinsCountText->text;
    EXPECT_NE(counted, "4");
    mode->levelPopupController->gameObject()->SetActive(false);
    StepSeconds(1);
    mode->levelPopupController->gameObject()->SetActive(true);
    // The second spent hidden added nothing, and the count stands where it was stopped.
    EXPECT_EQ(popup->coinsCountText->text, counted);
    mode->level = 2;
    popup->ShowPoup(2, 60, 3);
    Step();
    // The mode still holds 4 coins, so the new popup shows 4 and not the half-counted number of
    // the previous one.
    EXPECT_EQ(popup->coinsCountText->text, "4") << "the next level's popup starts from its own total";
}

// ---- gestures ----

TEST(ClothesRaceGestures, CameraBoundsFromTheSizeAndTheScreen) {
    FingerInteractions f;
    // Half the view is 4.7 high and 4.7 x 1920 / 1080 = 8.356 wide. Taken from half the default
    // map, 50, that leaves 45.3 and 41.644 for the camera's centre.
    f.ComputeBounds(4.7f, 1920, 1080);
    EXPECT_NEAR(f.minX, -41.644f, 1e-3);
    EXPECT_NEAR(f.maxX, 41.644f, 1e-3);
    EXPECT_NEAR(f.minY, -45.3f, 1e-4);
    EXPECT_NEAR(f.maxY, 45.3f, 1e-4);
    // A view wider and taller than the map sits at its middle.
    f.mapX = 10;
    f.mapY = 6;
    // Half the map is now 5 by 3, less than half the view both ways. Plain subtraction would put
    // the minimum above the maximum, so both limits become 0.
    f.ComputeBounds(4.7f, 1920, 1080);
    EXPECT_EQ(f.minX, 0);
    EXPECT_EQ(f.maxX, 0);
    EXPECT_EQ(f.minY, 0);
    EXPECT_EQ(f.maxY, 0);
}

class ClothesRaceGestureSceneTest : public ClothesRaceSceneTest {
protected:
    FingerInteractions* Fingers() { return mode->cam->GetComponent<FingerInteractions>(); }
};

TEST_F(ClothesRaceGestureSceneTest, AWheelNotchPinchesOnceAtTheFormulasRate) {
    Open();
    // A wide range keeps the zoom limits from influencing the result.
    Fingers()->cameraFovRange = {1, 10};
    mode->cam->orthographicSize = 5;
    engine::Input::SyntheticMouseWheel({0, 1});  // a multiplier of 1.1
    Step();
    // A plain division, 5 / 1.1, would give 4.545; the expected step is smaller than that.
    EXPECT_NEAR(mode->cam->orthographicSize, 4.669f, 1e-3);
    Step();
    EXPECT_NEAR(mode->cam->orthographicSize, 4.669f, 1e-3) << "one notch, one step";
}

TEST_F(ClothesRaceGestureSceneTest, APanOnAPortraitScreenStillMoves) {
    engine::Device::SetScreenSize(720, 1280);  // w div h is 0 here
    Open();
    // Widens the map so the bounds leave the camera room to move sideways.
    Fingers()->mapX = 200;
    const float x = mode->cam->transform()->position().x;
    Fingers()->PanGestureCallback(*Fingers()->panGesture);  // not executing: nothing
    EXPECT_EQ(mode->cam->transform()->position().x, x);
    // Dragging to the left pulls the map along, so the camera itself moves right.
    input.Drag({900, 300}, {600, 300}, 10);
    EXPECT_GT(mode->cam->transform()->position().x, x + 0.1f);
}

// ---- tap picking ----

class ClothesRaceRayTest : public ClothesRaceSceneTest {
protected:
    void SetUp() override {
        ClothesRaceSceneTest::SetUp();
        Open();
        shooter = mode->ray2DShooter.Get();
        // Counts a hit with a null transform too, so a tolerance hit raises `hits` while clearing
        // `hitTransform`.
        shooter->onCollider2DHit.AddListener([this](engine::Vector3, engine::Transform* t) {
            ++hits;
            hitTransform = t;
        });
        shooter->onMiss.AddListener([this](engine::Vector3, engine::Transform*) { ++misses; });
    }
    // A 1 by 1 box tagged as an item, on the item layer, before any garment is a target.
    GameObject* Box(engine::Vector2 at) {
        GameObject* go = GameObject::Create("Box");
        go->tag = "Item";
        go->layer = 8;
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::BoxCollider2D>();
        return go;
    }
    // Turns a world position into a pointer position, steps so the input is taken over, then
    // shoots. The hit itself is dropped; tests judge by the result and the listeners.
    bool ShootAt(engine::Vector2 world) {
        engine::Input::SyntheticMouseMove(ScreenOf({world.x, world.y, 0}));
        Step();
        engine::RaycastHit2D hit;
        return shooter->ShootRaycast2D(hit);
    }
    Ray2DShooter* shooter = nullptr;
    int hits = 0, misses = 0;
    engine::Transform* hitTransform = nullptr;
};

TEST_F(ClothesRaceRayTest, ATapOnAUiItemIsNeitherHitNorMiss) {
    engine::Input::SyntheticMouseMove({120, 960});  // the home button (a 1920 by 1080 screen, y up)
    Step();
    engine::RaycastHit2D hit;
    EXPECT_FALSE(shooter->ShootRaycast2D(hit));
    // The sum is zero only if neither event fired: a tap on the UI is ignored, not counted as a
    // miss.
    EXPECT_EQ(hits + misses, 0);
}

TEST_F(ClothesRaceRayTest, ANearMissOntoTheToleranceAreaIsAHitWithoutTransform) {
    GameObject* box = Box({0, 0});
    EXPECT_TRUE(ShootAt({0.2f, 0}));
    EXPECT_EQ(hitTransform, box->transform());
    // The box reaches 0.5 from its centre. A tap at 0.2 is inside it, 0.7 is 0.2 past the edge and
    // within the tolerance, and 1.2 is too far.
    EXPECT_TRUE(ShootAt({0.7f, 0}));
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(hitTransform, nullptr);
    EXPECT_FALSE(ShootAt({1.2f, 0}));
    EXPECT_EQ(misses, 1);
}

TEST_F(ClothesRaceRayTest, ASecondTapWhereTheLastMissedAndATapOnTheFieldAreMisses) {
    EXPECT_FALSE(ShootAt({3, -1}));  // on the play field, no item
    // If the ray could see the tolerance area, this shot would hit what the first one left behind.
    EXPECT_FALSE(ShootAt({3, -1}));  // the tolerance area was left here
    EXPECT_EQ(misses, 2);
    EXPECT_EQ(hits, 0);
    // Scene data: the ray's mask holds the item layer only.
    EXPECT_EQ(shooter->layerMask & (1 << engine::GameObject::Find("ToleranceArea")->layer), 0);
    EXPECT_EQ(shooter->layerMask & (1 << engine::GameObject::Find("PlayField0")->layer), 0);
}

TEST_F(ClothesRaceRayTest, OfTwoCollidersTheNearestCentreWinsAndATieKeepsTheFirst) {
    GameObject* left = Box({-0.3f, 0});
    GameObject* right = Box({0.3f, 0});
    // The boxes overlap from -0.2 to 0.2, so both lie under the tap. At 0.1 the right centre is
    // 0.2 away and the left one 0.4; at -0.1 it is the reverse.
    EXPECT_TRUE(ShootAt({0.1f, 0}));
    EXPECT_EQ(hitTransform, right->transform());
    EXPECT_TRUE(ShootAt({-0.1f, 0}));
    EXPECT_EQ(hitTransform, left->transform());
    // The tie is built by hand, so the order of the candidates is known: seen from the origin both
    // centres are 0.3 away, and the first in the list is kept.
    std::vector<engine::RaycastHit2D> tie(2);
    tie[0].collider = left->GetComponent<engine::Collider2D>();
    tie[1].collider = right->GetComponent<engine::Collider2D>();
    engine::RaycastHit2D picked;
    ASSERT_TRUE(Ray2DShooterPrioritizationByDistanceToShootPosition::Nearest(picked, tie, {0, 0}));
    EXPECT_EQ(picked.collider, tie[0].collider);
}

TEST_F(ClothesRaceRayTest, WithoutAPrioritizationTheToleranceAreaDecides) {
    // The error is expected here and has to be allowed before the component is added, since it is
    // logged at that moment.
    AllowLog("Ray2DShooter did not find IRay2DShooterPrioritization component");
    GameObject* go = GameObject::Create("BareShooter");
    auto* bare = go->AddComponent<Ray2DShooter>();
    EXPECT_TRUE(LogContains("[error] Ray2DShooter did not find IRay2DShooterPrioritization component"));
    // A shooter made in code has no scene wiring, so it borrows the scene's camera and tolerance
    // area.
    bare->cam = mode->cam;
    bare->target = GameObject::Find("ToleranceArea")->GetComponent<engine::Collider2D>();
    int found = 0;
    bare->onCollider2DHit.AddListener([&found](engine::Vector3, engine::Transform*) { ++found; });
    Box({0, 0});
    engine::Input::SyntheticMouseMove(ScreenOf({0, 0, 0}));
    Step();
    engine::RaycastHit2D hit;
    EXPECT_TRUE(bare->ShootRaycast2D(hit));
    // A repeated shot at the same spot, with the box still under it, must be found again.
    EXPECT_TRUE(bare->ShootRaycast2D(hit));
    EXPECT_EQ(found, 2);
}

// ---- the gesture lesson ----

class ClothesRaceTutorialTest : public ClothesRaceSceneTest {
protected:
    // Opens the scene with false so that the lesson runs, and requires it to be active as soon as
    // the scene is open.
    void OpenWithLesson() {
        Open(false);
        tutorial = GesturesTutorial::instance.Get();
        ASSERT_TRUE(tutorial);
        ASSERT_TRUE(tutorial->isActive());
    }
    GesturesTutorial* tutorial = nullptr;
};

TEST_F(ClothesRaceTutorialTest, TheFirstVisitSavesTheLessonAsDone) {
    OpenWithLesson();
    // The lesson is saved as done on opening, while it is still showing, and not when the player
    // completes it.
    EXPECT_EQ(Kelvanto::SavedData::GetInt("gestures_tutorial_finished", 0), 1);
    EXPECT_EQ(mode->tapToStartWaits(), 0);
}

// The ways a lesson can end: skipped or timed out at the first step, or brought to the tap step
// and then timed out, skipped or tapped.
enum class LessonWay { SkipAtOnce, TimeoutAtFirstStep, StepsThenTimeout, StepsThenSkip, StepsThenTap };

class ClothesRaceLessonWayTest : public ClothesRaceTutorialTest, public ::testing::WithParamInterface<LessonWay> {};

TEST_P(ClothesRaceLessonWayTest, EveryWayOutOfTheLessonStartsTheTapWaitOnce) {
    const LessonWay way = GetParam();
    OpenWithLesson();
    if (way == LessonWay::SkipAtOnce) tutorial->SkipTutorial();
    // Slightly longer than a step's timeout, so the lesson closes by itself.
    if (way == LessonWay::TimeoutAtFirstStep) StepSeconds(7.2f);
    if (way == LessonWay::StepsThenTimeout || way == LessonWay::StepsThenSkip || way == LessonWay::StepsThenTap) {
        // Four changes lead from the first step to the tap step, the one that starts the wait.
        for (int i = 0; i < 4; ++i) tutorial->ChangeState();
        EXPECT_EQ(tutorial->state, GesturesTutorial::TutorialTrigger::Tap);
        EXPECT_EQ(mode->tapToStartWaits(), 1) << "the tap step starts the wait";
    }
    if (way == LessonWay::StepsThenTimeout) StepSeconds(7.2f);
    if (way == LessonWay::StepsThenSkip) tutorial->SkipTutorial();
    if (way == LessonWay::StepsThenTap) input.Tap({640, 250});
    Step(2);
    EXPECT_FALSE(tutorial->isActive());
    // Leaving early must start the wait, and leaving from the tap step must not start a second
    // one; both give 1.
    EXPECT_EQ(mode->tapToStartWaits(), 1);
}

// A new LessonWay value has to be listed here as well, or the test will not run for it.
INSTANTIATE_TEST_SUITE_P(Ways, ClothesRaceLessonWayTest,
                         ::testing::Values(LessonWay::SkipAtOnce, LessonWay::TimeoutAtFirstStep,
                                           LessonWay::StepsThenTimeout, LessonWay::StepsThenSkip,
                                           LessonWay::StepsThenTap));

TEST_F(ClothesRaceTutorialTest, TheTapStepsTimeoutNeitherRestartsTheClockNorDropsTheTarget) {
    OpenWithLesson();
    for (int i = 0; i < 4; ++i) tutorial->ChangeState();
    StepSeconds(7.2f);  // the tap step times out: the lesson hides, the wait goes on
    EXPECT_FALSE(tutorial->isActive());
    input.Tap({640, 250});
    // Gives the round time to get from the starting tap to play, which the next check requires.
    StepSeconds(2.6f);
    ASSERT_EQ(Mode::state, Mode::GameState::PLAYING);
    const auto target = mode->targetItem;
    input.Tap(AwayFromTarget());  // a miss: no second wait takes it as a start
    StepSeconds(3);
    EXPECT_EQ(mode->tapToStartWaits(), 1);
    EXPECT_EQ(mode->targetItem, target);
    // A clock restarted by the missed tap would hold about 60.3 - 3 = 57.3 s or more here; one
    // that kept running is below 57.
    EXPECT_LT(TimeLeft(), 57);
    EXPECT_EQ(Mode::state, Mode::GameState::PLAYING);
}

}  // namespace
}  // namespace game
