/*
 * Follows a ball from its countdown through its taps to the doll that comes out, in a house room
 * whose frames the tests step by hand. FreeBall enters a fresh room, the ten-second countdown is
 * stepped away, and then OpenBall or a tap counter set by hand leads to the opening; the doll
 * follows 0.3 s after the last tap. Results are read from the live objects and from the saved keys
 * that a restart would load. Tests that begin from a saved state must load the house, write their
 * keys and only then start the room.
 */
#include "progression/zuzu_ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/world_text.h"
#include "engine/skeleton/animator.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/house_room_fixture.h"
#include "progression/popup_controller.h"
#include "progression/speed_up_timer.h"
#include "progression/timer.h"
#include "progression/zuzu_ball_anim_controller.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "world/camera_movement.h"
#include "world/doll_behaviour.h"
#include "world/doll_prefab.h"
#include "world/saveable.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kelvanto::SavedData;

// Adds ball helpers to the house-room fixture. They act on whatever room is current, so a test
// that restarts must fetch its ball and doll pointers anew.
class BallTest : public testing::HouseRoomTest {
protected:
    // The fresh room's free ball (its countdown: the house's first hatch time, 10 s).
    ZuzuBall* FreeBall() {
        // Entering the room is what puts the ball there. A failed expectation does not stop a
        // function that returns a value, so an empty room gives null and callers must assert on
        // the result.
        EnterRoom();
        EXPECT_EQ(Balls().size(), 1u);
        return Balls().empty() ? nullptr : Balls()[0];
    }
    // Taps the ball, half a second apart, until its doll is out (at most `taps` taps).
    DollBehaviour* OpenBall(ZuzuBall* ball, int taps = 8) {
        // Counting from the dolls already present lets the helper open a second ball while the
        // first doll is in the room.
        const size_t before = world().dolls.size();
        for (int i = 0; i < taps && world().dolls.size() == before; ++i) {
            // Taps less than half a second apart count as one, so 0.55 s makes each tap count. The
            // same wait outlasts the 0.3 s between the last tap and the doll, so the loop sees the
            // doll before it would tap again.
            TapBall(ball);
            StepSeconds(0.55f);
        }
        // The newest doll is at the end of the list. Null means the taps ran out first.
        return world().dolls.size() > before ? world().dolls.back().Get() : nullptr;
    }
    // True from the tap that opens the ball until the room is given back, whether or not a doll
    // came out.
    bool Opening() { return world().camMovement->ballOpening; }
    // Returns the raw label text, so expected values must include the mspace tag.
    static std::string Label(const ZuzuBall* ball) { return ball->timer->timerText->text; }
};

// ---- the countdown ----

struct TimeLeftCase {
    // Time left; fractions round up, and negative values count as zero.
    double seconds;
    const char* text;
};

// Rounding has to come before the split into units: 59.5 becomes 60 and reads 01:00, not 00:60.
// The choice to show hours also follows the rounded value, so 3599.5 becomes 3600 and reads
// 01:00:00, while 119.2 becomes 120 and reads 02:00.
TEST(TimerTest, TheLabelRoundsTheSecondsUpAndCarriesThemIntoMinutesAndHours) {
    const TimeLeftCase cases[] = {{3725, "01:02:05"}, {119.2, "02:00"},   {59.5, "01:00"}, {0.2, "00:01"},
                                  {3600, "01:00:00"}, {3599.5, "01:00:00"}, {600, "10:00"}, {36000, "10:00:00"},
                                  {0, "00:00"},       {-4, "00:00"}};
    for (const TimeLeftCase& c : cases) {
        // The flag only adds the fixed-width tag in front; the digits must be the same with and
        // without it.
        EXPECT_EQ(Timer::FormatTimeLeft(c.seconds, true), std::string("<mspace=0.6em>") + c.text) << c.seconds;
        EXPECT_EQ(Timer::FormatTimeLeft(c.seconds, false), c.text) << c.seconds;
    }
}

TEST_F(BallTest, SavedHatchDatesReadBackExactlyAndDamagedOnesTolerantly) {
    const engine::DateTime now = engine::WallClock::Now();
    // The number given here ends up in the key, which is why the date is read back as EggEnd_3.
    Timer::SetEggEndHatchTime(3, now.AddSeconds(90));
    engine::DateTime read;
    EXPECT_TRUE(Timer::TryGetUnfixedDateTime("EggEnd_3", read));
    EXPECT_NEAR(Timer::InstantSeconds(read) - Timer::InstantSeconds(now), 90, 1e-6);

    struct Case {
        const char* text;
        // Expected return value of the read. Blank text counts as exact although it yields the
        // minimum date.
        bool exact;
        double secondsFromNow;  // NAN: long ago
    };
    // Local time here is 11:00; a general date text is read tolerantly (and the flag says so).
    const Case cases[] = {{"", true, NAN}, {"   ", true, NAN}, {"01/15/2026 12:00:00", false, 3600}};
    for (const Case& c : cases) {
        // Writes the raw text under the key, bypassing the setter, to stand for a save that the
        // game did not format itself.
        SavedData::SetString("EggEnd_4", c.text);
        EXPECT_EQ(Timer::TryGetUnfixedDateTime("EggEnd_4", read), c.exact) << c.text;
        const double from = Timer::InstantSeconds(read) - Timer::InstantSeconds(engine::WallClock::Now());
        // NAN compares unequal to everything, itself included, so it needs isnan. The bound of
        // -1e9 seconds is almost 32 years back, far beyond any real countdown.
        if (std::isnan(c.secondsFromNow))
            EXPECT_LT(from, -1e9) << "the minimum date: a countdown over at once";
        else
            EXPECT_NEAR(from, c.secondsFromNow, 1) << c.text;
    }
}

TEST_F(BallTest, TheCountdownRunsOnTheRealClockThenTheBallJumpsOnce) {
    ZuzuBall* ball = FreeBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->animalData);
    EXPECT_TRUE(ball->timerStarted);
    EXPECT_TRUE(ball->timer->showing);
    EXPECT_EQ(Label(ball), "<mspace=0.6em>00:10");
    EXPECT_EQ(SavedData::GetInt("EggHatching0", 0), 1);
    EXPECT_NEAR(Timer::InstantSeconds(Timer::GetEggEndHatchTime(0)) -
                    Timer::InstantSeconds(Timer::GetEggStartHatchTime(0)),
                10, 1e-6);
    EXPECT_EQ(ball->timer->transform()->parent(), world().gameParent.Get()) << "beside the ball";

    // A tap while it counts offers the speed-up and counts nothing.
    TapBall(ball);
    EXPECT_TRUE(world().watchAdToSpeedupPopup);
    EXPECT_EQ(ball->tapToHatchCounter, 0);
    world().watchAdToSpeedupPopup->Close();

    // Ten seconds less four leaves six, and the bar shows the elapsed share, 4 / 10 = 0.4. The tap
    // above also used a few frames; rounding up keeps the label at 00:06 and the 0.02 tolerance,
    // 0.2 s here, absorbs them in the bar.
    StepSeconds(4);
    EXPECT_EQ(Label(ball), "<mspace=0.6em>00:06");
    EXPECT_NEAR(ball->timer->progressBar->localScale().x, 0.4f, 0.02f);
    StepSeconds(6);
    EXPECT_FALSE(ball->timer->showing);
    EXPECT_FALSE(ball->timer->timerText->enabled());
    EXPECT_TRUE(ball->animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_EQ(Played("BallJump"), 1);
    StepSeconds(2);
    EXPECT_EQ(Played("BallJump"), 1) << "once";
}

TEST_F(BallTest, FourTapsWithinHalfASecondCountOnceAndTheFourthCountedTapOpensTheBall) {
    ZuzuBall* ball = FreeBall();
    ASSERT_NE(ball, nullptr);
    // A little over ten seconds, so the countdown is certainly finished and taps count instead of
    // offering the speed-up.
    StepSeconds(10.1f);
    for (int i = 0; i < 4; ++i) TapBall(ball);  // eight frames
    EXPECT_EQ(ball->tapToHatchCounter, 1);
    EXPECT_EQ(SavedData::GetInt("tapToHatchCounter0", 0), 1);
    EXPECT_EQ(Played("UnwrapClick"), 4) << "every tap sounds";

    for (int counted = 2; counted <= 3; ++counted) {
        StepSeconds(0.5f);
        TapBall(ball);
        EXPECT_EQ(ball->tapToHatchCounter, counted);
    }
    EXPECT_TRUE(ball->animator->GetCurrentAnimatorStateInfo(0).IsName("Jump")) << "the third tap";
    EXPECT_TRUE(world().dolls.empty());

    StepSeconds(0.5f);
    TapBall(ball);
    EXPECT_EQ(ball->tapToHatchCounter, 4);
    EXPECT_TRUE(Opening());
    EXPECT_FALSE(ball->circleCollider->enabled());
    EXPECT_EQ(ball->GetComponent<Saveable>(), nullptr) << "the key is the doll's now";
    EXPECT_TRUE(world().dolls.empty()) << "the doll comes 0.3 s later";
    // The two waits straddle the 0.3 s delay: 0.25 s is still too early even with the tap's own
    // frames added, and 0.35 s is past it.
    StepSeconds(0.25f);
    EXPECT_TRUE(world().dolls.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(world().dolls.size(), 1u);
    DollBehaviour* doll = world().dolls[0].Get();
    EXPECT_EQ(doll->animalData->type, 0);
    // The doll's key holds 0 while it is still in its ball and 1 once it is out.
    EXPECT_EQ(SavedData::GetInt("Zarabel", -1), 1);
    EXPECT_EQ(SavedData::GetInt("GamesUnlocked", 0), 1);
    EXPECT_TRUE(world().uiGames->activeSelf());
    EXPECT_EQ(Played("UnwrapOpened"), 1);
    EXPECT_EQ(doll->sortingGroup->sortingLayerName, "UI");
    // The doll's layer is only a name, and comparing names would pass even if no such layer were
    // registered.
    EXPECT_TRUE(engine::SortingLayer::Exists("UI"));
    EXPECT_FALSE(doll->gameObject()->activeSelf()) << "hidden until the ball has unwrapped";

    // More taps during the opening change nothing.
    TapBall(ball);
    EXPECT_EQ(ball->tapToHatchCounter, 4);
    StepSeconds(1.5f);
    EXPECT_TRUE(doll->gameObject()->activeSelf());
    EXPECT_FALSE(ball->zuzuBallAnimController->gameObject()->activeSelf()) << "the ball has unwrapped";
    EXPECT_EQ(world().dolls.size(), 1u);
}

TEST_F(BallTest, TwoFingersOnTheLastTapOpenTheBallOnce) {
    ZuzuBall* ball = FreeBall();
    ASSERT_NE(ball, nullptr);
    StepSeconds(10.1f);
    // Sets the count just short of the fourth tap, so one more opens the ball without the
    // half-second waits.
    ball->tapToHatchCounter = 3;
    const Vector3 p = ball->transform()->position();
    const engine::Vector2 at = ScreenOf({p.x, p.y + 0.6f, p.z});
    // Both fingers go down before the frame is stepped, so the ball meets the two touches in the
    // same frame.
    for (int f = 0; f < 2; ++f) engine::Input::SyntheticTouchDown(f, at);
    Step();
    for (int f = 0; f < 2; ++f) engine::Input::SyntheticTouchUp(f, at);
    Step();
    EXPECT_EQ(ball->tapToHatchCounter, 4);
    StepSeconds(1);
    EXPECT_EQ(world().dolls.size(), 1u);
    int dolls = 0;
    // Counts doll components over the objects themselves, so a second doll that never reached the
    // world's list would still be found.
    for (GameObject* go : GameObject::AllObjects()) dolls += go->GetComponent<DollBehaviour>() != nullptr;
    EXPECT_EQ(dolls, 1);
}

// ---- the first opening's gifts ----

TEST_F(BallTest, TheFirstOpeningBringsTheFirstGiftsAtFivePointTwoSecondsAndLaterOpeningsNone) {
    ZuzuBall* ball = FreeBall();
    ASSERT_NE(ball, nullptr);
    StepSeconds(10.1f);
    ball->tapToHatchCounter = 3;
    TapBall(ball);
    // The doll comes out in the frame the 0.3 s are over; the gifts follow 5.2 s (312 frames) later.
    int frames = 0;
    // The cap of 60 frames, one second, ends the loop if no doll comes; the assertion after it
    // then reports the failure.
    while (world().dolls.empty() && frames < 60) {
        Step();
        ++frames;
    }
    ASSERT_EQ(world().dolls.size(), 1u);
    EXPECT_EQ(SavedData::GetInt(ZuzuBall::kFirstGiftsPendingKey, 0), 1) << "saved with the doll";
    // With 312 frames to wait, 311 must still show nothing, and two more reach frame 313, just
    // past the moment.
    Step(311);
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 0);
    EXPECT_TRUE(SavedGifts().list.empty());
    Step(2);
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 1);
    EXPECT_EQ(SavedData::GetInt("EyeSpyUnlocked", 0), 1);
    // The default of 1 makes a missing key fail here: the flag must really be saved as 0.
    EXPECT_EQ(SavedData::GetInt(ZuzuBall::kFirstGiftsPendingKey, 1), 0);
    const GiftList gifts = SavedGifts();
    ASSERT_EQ(gifts.list.size(), 2u);
    EXPECT_EQ(gifts.list[0].type, static_cast<uint8_t>(GiftboxType::ItemLevel));
    EXPECT_EQ(gifts.list[0].giftIndex, 0);
    EXPECT_EQ(gifts.list[1].type, static_cast<uint8_t>(GiftboxType::EyeSpy));
    EXPECT_FLOAT_EQ(gifts.list[1].x, 9.75f);
    EXPECT_FLOAT_EQ(gifts.list[1].z, 10.99f);
    EXPECT_EQ(world().listGifts.list.size(), 2u);

    // A bought ball (the second hatch time: 60 s) opens without gifts.
    StepSeconds(1);
    world().SpawnVobbleBall(AnimalData(3, DollLifeTypes::Adult), std::nullopt);
    ZuzuBall* second = Balls().back();
    ASSERT_NE(second, ball);
    EXPECT_EQ(Label(second), "<mspace=0.6em>01:00");
    // The countdown follows the wall clock, so moving that clock and stepping one frame ends it
    // without 3600 frames of play.
    clock().Advance(60);  // a minute of real time
    Step();
    ASSERT_NE(OpenBall(second), nullptr);
    // Longer than the 5.2 s gift delay, so gifts from this second opening would have arrived by
    // now.
    StepSeconds(6);
    EXPECT_EQ(SavedGifts().list.size(), 2u);
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 1);
    EXPECT_EQ(world().dolls.size(), 2u);
}

TEST_F(BallTest, LeavingBeforeTheFirstGiftsCameStillBringsThemAtTheNextRoomStart) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit at 3 s" : "back to the title at 3 s");
        // Each pass needs a fresh game; otherwise the doll and gifts of the first would carry over
        // into the second.
        Restart();
        SavedData::Clear();
        AllowLog("continuing from the preferences mirror");  // the save was cleared, its mirror not yet
        ZuzuBall* ball = FreeBall();
        ASSERT_NE(ball, nullptr);
        StepSeconds(10.1f);
        ASSERT_NE(OpenBall(ball), nullptr);
        // Leaves the room inside the 5.2 s gift delay, while the gifts are still owed and only the
        // pending flag records them.
        StepSeconds(3);
        EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 0);
        if (quit) {
            engine::Application::NotifyQuit();
            Restart();
            LoadHouse();
        } else {
            world().Back();
            StepSeconds(1);  // the fade, the scene's reload
            ASSERT_FALSE(World::inGame);
        }
        StartRoom();
        EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 1);
        EXPECT_EQ(SavedData::GetInt("EyeSpyUnlocked", 0), 1);
        EXPECT_EQ(SavedGifts().list.size(), 2u);
        EXPECT_EQ(SavedData::GetInt(ZuzuBall::kFirstGiftsPendingKey, 1), 0);
        ASSERT_EQ(world().dolls.size(), 1u) << "the doll came back";
        // Waits past the full gift delay again, to show that the gifts handed over at the room's
        // start are not repeated.
        StepSeconds(6);
        EXPECT_EQ(SavedGifts().list.size(), 2u) << "and nothing twice";
    }
}

// ---- the doll ----

TEST_F(BallTest, TheNewDollWalksIsSavedAndComesBackAfterARestart) {
    ZuzuBall* ball = FreeBall();
    ASSERT_NE(ball, nullptr);
    const float ballX = ball->transform()->position().x;
    StepSeconds(10.1f);
    DollBehaviour* doll = OpenBall(ball);
    ASSERT_NE(doll, nullptr);
    bool walked = false;
    // When the doll sets off is not fixed, so it is polled once a second for up to 40 s. Being in
    // the walking state is not enough; it must also be over half a unit from the ball.
    for (int i = 0; i < 40 && !walked; ++i) {
        StepSeconds(1);
        walked = doll->State() == AnimalState::Walking && std::fabs(doll->transform()->position().x - ballX) > 0.5f;
    }
    EXPECT_TRUE(walked) << "the doll walks off after the close-up";
    EXPECT_FALSE(Opening());
    // The opened ball stays in the room; wherever it stands, the saved place is the doll's.
    ball->transform()->SetPosition({-15, 0, 0});
    // Just over the one-second saving interval, so at least one save happens after the ball was
    // moved to -15. A saved x above -10 therefore cannot be the ball's.
    StepSeconds(1.1f);
    const float dollX = doll->transform()->position().x;
    const Vector3 saved = world().GetPosition("Zarabel");
    EXPECT_GT(saved.x, -10) << "not the opened ball's position";
    EXPECT_NEAR(saved.x, dollX, 2) << "the doll's (saved once a second)";

    engine::Application::NotifyQuit();
    Restart();
    LoadHouse();
    StartRoom();
    ASSERT_EQ(world().dolls.size(), 1u);
    EXPECT_EQ(world().dolls[0]->animalData->type, 0);
    EXPECT_NEAR(world().dolls[0]->transform()->position().x, saved.x, 0.01f);
    EXPECT_TRUE(Balls().empty()) << "no ball: the doll is out, and no free ball with a doll in the room";
}

// ---- saved balls ----

TEST_F(BallTest, ACountdownThatEndedWhileClosedEndsOnTheFirstFrameAndARestoredCounterOpensOnTheNextTap) {
    LoadHouse();
    SavedData::SetInt("Shop_doll 1", 1);  // one doll handed out: the free ball has a countdown
    SavedData::SetInt("Zarabel", 0);
    SavedData::SetInt("ZarabelNumber", 0);
    SavedData::SetInt("EggHatching0", 1);
    const engine::DateTime now = engine::WallClock::Now();
    // A start 600 s ago and an end 60 s ago make a countdown that ran out a minute before the room
    // starts.
    Timer::SetEggStartHatchTime(0, now.AddSeconds(-600));
    Timer::SetEggEndHatchTime(0, now.AddSeconds(-60));
    // The count is already at the opening value, yet the ball must stay shut until it is tapped
    // once more.
    SavedData::SetInt("tapToHatchCounter0", 4);
    StartRoom();
    ASSERT_EQ(Balls().size(), 1u);
    ZuzuBall* ball = Balls()[0];
    EXPECT_TRUE(ball->timerStarted);
    EXPECT_FALSE(ball->timer->showing) << "hidden in the first frame";
    EXPECT_EQ(ball->tapToHatchCounter, 4);
    StepSeconds(1);
    EXPECT_EQ(Played("BallJump"), 1);
    TapBall(ball);
    EXPECT_TRUE(Opening());
    StepSeconds(0.4f);
    EXPECT_EQ(world().dolls.size(), 1u);
}

TEST_F(BallTest, AFreeBallReloadedBeforeAnyPoolDollWasHandedOutHasNoCountdown) {
    LoadHouse();
    SavedData::SetInt("Zarabel", 0);
    SavedData::SetInt("ZarabelNumber", 0);
    SavedData::SetInt("EggHatching0", 1);
    // An hour is still left on the saved date, but no Shop_doll key is set, unlike in the test
    // above, so the date must be ignored.
    Timer::SetEggEndHatchTime(0, engine::WallClock::Now().AddSeconds(3600));
    StartRoom();
    ASSERT_EQ(Balls().size(), 1u);
    ZuzuBall* ball = Balls()[0];
    EXPECT_FALSE(ball->timerStarted);
    EXPECT_FALSE(ball->timer->showing);
    TapBall(ball);
    EXPECT_EQ(ball->tapToHatchCounter, 1) << "it opens without waiting";
    EXPECT_FALSE(world().watchAdToSpeedupPopup);
}

// ---- openings that bring no doll ----

TEST_F(BallTest, AnOpeningThatBringsNoDollGivesTheRoomBackItsTapsAndPanning) {
    for (const bool noData : {true, false}) {
        SCOPED_TRACE(noData ? "a ball without a doll" : "a doll that cannot be made");
        Restart();
        SavedData::Clear();
        AllowLog("continuing from the preferences mirror");  // the save was cleared, its mirror not yet
        AllowLog(noData ? "ZuzuBall::SpawnAdult: the ball holds no doll"
                        : "ZuzuBall::SpawnAdult: the doll Zarabel could not be made");
        AllowLog("no skin named 'Zarabel_front'");
        ZuzuBall* ball = FreeBall();
        ASSERT_NE(ball, nullptr);
        StepSeconds(10.1f);
        if (noData) {
            ball->animalData.reset();
        } else {
            // Builds the ordinary doll, then swaps in a skeleton with one animation and no skins,
            // so the skin Zarabel_front cannot be found and making the doll fails.
            world().prefabDoll = engine::Prefab{"SkinlessDoll", [](GameObject& root) {
                                                    DollPrefab().build(root);
                                                    root.GetComponent<DollBehaviour>()->skeletonAnimation->SetSkeletonData(
                                                        engine::SkeletonData::FromJsonText(
                                                            R"({"animations": {"idle01": {"duration": 1}}})", "NoSkins"));
                                                }};
        }
        ball->tapToHatchCounter = 3;
        TapBall(ball);
        EXPECT_TRUE(Opening());
        // Past the 0.3 s at which the doll would have come; the failed opening must have released
        // the room by then.
        StepSeconds(0.4f);
        EXPECT_FALSE(Opening());
        EXPECT_TRUE(world().dolls.empty());
        EXPECT_TRUE(LogContains("ZuzuBall::SpawnAdult: "));
        EXPECT_EQ(SavedData::GetInt("Zarabel", -1), 0) << "still a ball";
        StepSeconds(1);
        EXPECT_FALSE(world().uiShop->ballOpenBG->activeSelf()) << "no white backdrop left";

        // The room pans again.
        engine::Transform* cam = world().gameCamera->transform();
        const float x0 = cam->position().x;
        engine::SyntheticInput input([this] { Step(); });
        // Dragging 300 pixels to the left moves the camera to the right, which works only if
        // panning was given back.
        input.Drag({960, 900}, {660, 900}, 10);
        EXPECT_GT(cam->position().x, x0 + 0.5f);
    }
}

// ---- the look ----

TEST_F(BallTest, TheWrappedSkinFollowsTheDollsIdAndTheUnwrappingClearsTheZippers) {
    EnterRoom();
    // The skins repeat after eight ids: 0 and 5 pick their own index, while 9 gives 9 % 8 = 1 and
    // 15 gives 7. The type stays 4 throughout, so only the id can change the skin.
    for (int id : {0, 5, 9, 15}) {
        AnimalData data(4, DollLifeTypes::Egg);
        data.id = id;
        ZuzuBall* ball = Balls()[0];
        ball->animalData = data;
        ball->SetBallSkin();
        EXPECT_EQ(ball->zuzuBallAnimController->skeletonAnimation->skeleton()->skinName(),
                  ZuzuBallAnimController::wrappedSkins[static_cast<size_t>(id % 8)]);
    }
    ZuzuBall* ball = Balls()[0];
    StepSeconds(10.1f);
    // Replaces the data left by the loop, whose last id was 15, before the ball is really opened.
    ball->animalData = AnimalData(0, DollLifeTypes::Egg);
    ASSERT_NE(OpenBall(ball), nullptr);
    StepSeconds(1);  // both parts have opened
    engine::SkeletonAnimation* top = ball->zuzuBallAnimController->skeletonAnimation.Get();
    EXPECT_EQ(top->skeleton()->skinName()[0], '-') << "an unwrapped skin";
    for (const char* slot : ZuzuBallAnimController::zipperSlots)
        EXPECT_EQ(top->skeleton()->FindSlot(slot)->attachment, "") << slot;
    EXPECT_EQ(top->sortingLayerName, "UI");
    // Both halves are drawn around the same place, so the top's 6 against the bottom's 5 keeps the
    // top in front.
    EXPECT_EQ(top->sortingOrder, 6);
    EXPECT_EQ(ball->zuzuBallAnimController->bottomAnim->sortingOrder, 5);
}

TEST_F(BallTest, TheSpeedUpOfferShowsTheTimeLeftNowAndAfterTwentyMinutes) {
    struct Case {
        double left, length;
        const char* now;
        float fillNow;
        const char* after;
        float fillAfter;
    };
    // Twenty minutes are 1200 s: 3725 - 1200 = 2525 s, or 42:05, and the elapsed share is (7450 -
    // 2525) / 7450 = 0.661. In the second case 600 - 1200 falls below zero, so the label stops at
    // 00:00 and the bar is expected empty, not full.
    const Case cases[] = {{3725, 7450, "01:02:05", 0.5f, "42:05", 0.661f}, {600, 1200, "10:00", 0.5f, "00:00", 0}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Countdown");
        auto* timer = go->AddComponent<Timer>();
        const engine::DateTime now = engine::WallClock::Now();
        // The end comes first and the start second. For the first case the start is 3725 - 7450 =
        // -3725 s from now, which puts the present exactly halfway.
        timer->SetTime(now.AddSeconds(c.left), now.AddSeconds(c.left - c.length));
        auto line = [](const char* name) {
            GameObject* o = GameObject::Create(name);
            auto* canvas = o->AddComponent<TimerCanvas>();
            canvas->timeLeft = o->AddComponent<engine::Text>();
            canvas->progressBar = GameObject::Create(std::string(name) + "Bar")->AddComponent<engine::Image>();
            return canvas;
        };
        auto* offer = GameObject::Create("Offer")->AddComponent<SpeedUpTimer>();
        offer->timer = line("Now");
        offer->timerSpeedUp = line("After");
        // Init fills both lines from the timer, so their texts and bars must be attached before it
        // is called.
        offer->Init(timer);
        EXPECT_EQ(offer->timer->timeLeft->text, c.now);
        EXPECT_NEAR(offer->timer->progressBar->fillAmount(), c.fillNow, 1e-3);
        EXPECT_EQ(offer->timerSpeedUp->timeLeft->text, c.after);
        EXPECT_NEAR(offer->timerSpeedUp->progressBar->fillAmount(), c.fillAfter, 1e-3);
    }
}

}  // namespace
}  // namespace game
