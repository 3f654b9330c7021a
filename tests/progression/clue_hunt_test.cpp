/*
 * Plays the clue hunt in the real house: a clue held under the magnifier goes into one of the
 * capsule's two slots, and two filled slots make the capsule throw a ball to a free landing spot.
 * Each capsule test first writes clues, dolls and spots into the save, then StartRoom builds the
 * room from it. The doll leaves the pool and the clues are consumed only when the ball lands, so a
 * throw cut short can run again. The last test covers the hints that balls and gift boxes
 * register.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/settings.h"
#include "engine/platform/wall_clock.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/clue_item.h"
#include "progression/hint_manager.h"
#include "progression/house_room_fixture.h"
#include "progression/item_spy_glass.h"
#include "progression/timer.h"
#include "progression/vobble_capsule.h"
#include "world/doll_types.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using Kelvanto::SavedData;

// The real house with the capsule placed (as the eye-spy gift leaves it) and clues saved.
class ClueHuntTest : public testing::HouseRoomTest {
protected:
    // A clue that is found but not consumed lies in a capsule slot; it becomes consumed when the
    // ball it helped to throw has landed.
    struct Saved {
        const char* name;
        bool found;
        bool consumed;
    };
    // One doll in the room, the capsule, and the given clues as the save holds them.
    void SeedCapsule(const std::vector<Saved>& clues) {
        // The house comes first, because Clue() below reads each clue's position from the loaded
        // world. The room itself starts later, in StartRoom, and so sees the finished save.
        LoadHouse();
        // The free first doll: not of the pool the capsule hands out.
        SavedData::SetInt("Zarabel", 1);
        SavedData::SetInt("ZarabelNumber", 0);
        SavedData::SetString("Zarabelx", "-10.00");
        SavedData::SetString("Zarabelz", "-1.00");
        // The next free number: the one doll holds number 0. A test that adds balls with the
        // numbers 1 to 3 raises this to 4.
        SavedData::SetInt("DollID", 1);
        SavedData::SetInt("EyeSpy", 1);
        SavedData::SetInt("clueCount", static_cast<int>(clues.size()));
        VobbleCapsule::ClueList list;
        for (const Saved& c : clues) {
            ClueItem* item = Clue(c.name);
            // A name the house does not know is saved at the origin instead of being dereferenced.
            const Vector3 p = item ? item->transform()->position() : Vector3{};
            list.list.emplace_back(c.found, c.name, c.consumed, Vector2{p.x, p.y});
        }
        SavedData::SetJSON("ClueList", engine::Json::ToJson(list));
    }
    ClueItem* Clue(const std::string& name) {
        // Entries can be empty handles, so each is tested before its name is read. Null means no
        // clue has that name.
        for (const auto& h : world().clueItems)
            if (h && h->clueName == name) return h.Get();
        return nullptr;
    }
    VobbleCapsule* Capsule() { return VobbleCapsule::instance.Get(); }
    ItemSpyGlass* Glass() { return ItemSpyGlass::instance.Get(); }
    Vector2 DockScreen() { return Glass()->spyGlassUI->GetScreenRect().center(); }
    // The finger that puts the lens (0.6 above the finger once it left the dock) on a world point.
    Vector2 FingerFor(Vector3 lens) { return ScreenOf({lens.x, lens.y - 0.6f, 0}); }
    // A finger from the dock to beside the clue (the lens clear of it), then onto it at once.
    void DragBesideThenOnto(ClueItem* clue) {
        // Taken before the drag, because a found clue moves to the capsule and its position
        // changes with it.
        const Vector3 c = clue->transform()->position();
        engine::Input::SyntheticTouchDown(0, DockScreen());
        Step();
        const Vector2 beside = FingerFor({c.x - 2.5f, c.y - 1.5f, 0});
        // Ten moves with a frame after each, so the lens leaves the dock as a real drag and does
        // not jump out of it.
        for (int i = 1; i <= 10; ++i) {
            engine::Input::SyntheticTouchMove(0, Vector2::Lerp(DockScreen(), beside, static_cast<float>(i) / 10));
            Step();
        }
        Step(5);
        // A single jump from clear of the clue to right on it, so the time under the lens starts
        // at a known frame. The Step after it is already the first frame of that time.
        engine::Input::SyntheticTouchMove(0, FingerFor(c));
        Step();
    }
    std::vector<std::string> CapsuleKeys(const std::string& type) {
        return {SavedData::GetString(type + "_spawnedPosition", ""), std::to_string(SavedData::GetInt(type + "_ballFromCapsule", 0))};
    }
    // Counts the dolls marked as handed out. Tests compare it with a value taken before the room
    // starts, so what matters is the difference and not the total.
    int HandedOut() {
        int n = 0;
        for (int i = 0; i < 30; ++i) n += SavedData::GetInt("Shop_doll " + std::to_string(i), 0);
        return n;
    }
};

TEST_F(ClueHuntTest, AClueHeldUnderTheMagnifierIsFoundAfterMoreThanSixHundredAndFiftyMilliseconds) {
    // The second clue stays unfound, so finding the first fills one slot and starts no throw.
    SeedCapsule({{"Star1", false, false}, {"Star2", false, false}});
    StartRoom();
    StepSeconds(1);
    ASSERT_TRUE(Glass() && Glass()->gameObject()->activeSelf()) << "clues wait: the magnifier shows";
    ClueItem* star = Clue("Star1");
    ASSERT_TRUE(star && star->gameObject()->activeSelf());

    DragBesideThenOnto(star);
    // With the frame inside DragBesideThenOnto these are 35 frames, about 0.58 s at 60 frames a
    // second; the seven below make 42, or 0.7 s. The limit of 0.65 s lies between the two checks.
    Step(34);  // 0.6 s under the lens
    EXPECT_FALSE(star->isFound);
    EXPECT_EQ(SavedData::GetInt("spy_glass_tutorial_done", 0), 0);
    Step(7);  // 0.7 s
    EXPECT_TRUE(star->isFound);
    // Both slots were empty, so the clue goes into the first.
    EXPECT_EQ(star->transform()->parent(), Capsule()->clueContainer1.Get());
    EXPECT_EQ(SavedData::GetInt("spy_glass_tutorial_done", 0), 1);
    EXPECT_TRUE(LogContains("GoogleAnalytics: event \"Eye Spy Mechanic\" \"Collected Clue Count\" \"1\""));
    engine::Input::SyntheticTouchUp(0, FingerFor(star->transform()->position()));
    Step();
}

TEST_F(ClueHuntTest, LeavingTheClueStartsItsTimeAgain) {
    SeedCapsule({{"Star1", false, false}, {"Star2", false, false}});
    StartRoom();
    StepSeconds(1);
    ClueItem* star = Clue("Star1");
    DragBesideThenOnto(star);
    Step(30);
    const Vector3 c = star->transform()->position();
    // Three units to the side takes the lens off the clue, and the timer must drop to zero instead
    // of pausing.
    engine::Input::SyntheticTouchMove(0, FingerFor({c.x - 3, c.y, 0}));
    Step(3);
    EXPECT_EQ(star->foundTimer, 0);
    engine::Input::SyntheticTouchMove(0, FingerFor(c));
    // Two holds of about half a second add up to more than 0.65 s, so the clue can only stay
    // unfound if the first hold was forgotten.
    Step(30);
    EXPECT_FALSE(star->isFound) << "0.5 s each time";
    engine::Input::SyntheticTouchUp(0, FingerFor(c));
    Step();
}

TEST_F(ClueHuntTest, BothSlotsFullThrowAfterTheDoorsAndTheLandingIsSavedWithItsSpot) {
    SeedCapsule({{"Star1", true, false}, {"Star2", true, false}});
    // Taken after seeding and before the room starts, so that only the throw can raise it.
    const int before = HandedOut();
    StartRoom();
    VobbleCapsule* capsule = Capsule();
    ASSERT_NE(capsule, nullptr);
    // Two found clues in the save are enough: the throw is pending from the start, without a clue
    // being collected in this run.
    EXPECT_TRUE(capsule->throwPending());
    // The checks follow the throw in steps: at 1.1 s the clues still fly, at 1.3 s the doors move,
    // at 2.0 s they are open and at 3.0 s the ball has landed.
    StepSeconds(1.1f);
    EXPECT_FALSE(capsule->doorsAnimStarted) << "the clues fly in for 1.2 s first";
    StepSeconds(0.2f);
    EXPECT_TRUE(capsule->doorsAnimStarted) << "then the doors move";
    EXPECT_EQ(HandedOut(), before) << "the doll is not saved as handed out before the ball lands";
    StepSeconds(0.7f);
    EXPECT_TRUE(capsule->doorsOpened);
    StepSeconds(1.0f);
    EXPECT_FALSE(capsule->throwPending());
    EXPECT_EQ(HandedOut(), before + 1);
    const std::vector<ZuzuBall*> balls = Balls();
    // The seeded doll is already hatched, so the thrown ball is the only one in the room.
    ASSERT_EQ(balls.size(), 1u);
    const std::string type = DollTypesName(balls[0]->animalData->type);
    const std::string spot = SavedData::GetString(type + "_spawnedPosition", "");
    EXPECT_TRUE(spot == "JumpRight" || spot == "JumpLeft" || spot == "JumpMid") << spot;
    // The spot and this mark are saved under the doll's name, which lets a later start know which
    // landing spots are taken.
    EXPECT_EQ(SavedData::GetInt(type + "_ballFromCapsule", 0), 1);
    EXPECT_TRUE(Clue("Star1")->isConsumed);
    EXPECT_TRUE(Clue("Star2")->isConsumed);
    // The objects above are marked in memory; this shows that the saved list was written as well.
    EXPECT_NE(SavedData::GetJSON("ClueList", "").find("\"isConsumed\":true"), std::string::npos);
    StepSeconds(1);
    EXPECT_FALSE(capsule->doorsOpened) << "the capsule closed again";
}

TEST_F(ClueHuntTest, AQuitMidThrowKeepsTheDollInThePoolAndTheCluesInTheirSlots) {
    SeedCapsule({{"Star1", true, false}, {"Star2", true, false}});
    const int before = HandedOut();
    StartRoom();
    // Between the opened doors at 2.0 s and the landing by 3.0 s, the stretch in which a ball is
    // on its way but nothing has been saved for it.
    StepSeconds(2.2f);  // the doors are open, the ball not landed
    ASSERT_TRUE(Capsule()->throwPending());
    world().OnApplicationQuit();
    EXPECT_EQ(HandedOut(), before);
    EXPECT_EQ(SavedData::GetJSON("ClueList", "").find("\"isConsumed\":true"), std::string::npos);

    // Loads the house without seeding again, so the room starts from exactly what the quit left in
    // the save.
    Restart();
    LoadHouse();
    StartRoom();
    EXPECT_EQ(Clue("Star1")->transform()->parent(), Capsule()->clueContainer1.Get());
    EXPECT_EQ(Clue("Star2")->transform()->parent(), Capsule()->clueContainer2.Get());
    // Longer than the three seconds a whole throw takes, since it starts over from the clues'
    // flight.
    StepSeconds(3.5f);
    EXPECT_EQ(HandedOut(), before + 1) << "the throw runs again and lands";
    EXPECT_EQ(Balls().size(), 1u);
}

TEST_F(ClueHuntTest, WithAllThreeSpotsTakenTheCapsuleWaitsAndOpeningOneOfThoseBallsThrowsAtOnce) {
    SeedCapsule({{"Star1", true, false}, {"Star2", true, false}});
    SavedData::SetInt("Shop_doll 1", 1);
    const char* spots[] = {"JumpRight", "JumpLeft", "JumpMid"};
    const engine::DateTime now = engine::WallClock::Now();
    // Three balls from earlier throws, one on each spot. For i = 1 that is doll type 4 with number
    // 2 at x "9.00" on "JumpLeft"; the hatching keys use the number and not the type.
    for (int i = 0; i < 3; ++i) {
        const int type = 3 + i;
        const std::string name = DollTypesName(type);
        SavedData::SetInt(name, 0);
        SavedData::SetInt(name + "Number", 1 + i);
        SavedData::SetString(name + "x", std::to_string(6 + 3 * i) + ".00");
        SavedData::SetString(name + "z", "-1.00");
        SavedData::SetInt(name + "_ballFromCapsule", 1);
        SavedData::SetString(name + "_spawnedPosition", spots[i]);
        SavedData::SetInt(ZuzuBall::Key("EggHatching", 1 + i), 1);
        Timer::SetEggStartHatchTime(1 + i, now.AddSeconds(-600));
        // The end lies a minute in the past, so the balls have finished their countdown and can be
        // opened.
        Timer::SetEggEndHatchTime(1 + i, now.AddSeconds(-60));
        // With the counter at 4, the single tap further down is enough to open the ball.
        SavedData::SetInt(ZuzuBall::Key("tapToHatchCounter", 1 + i), 4);
    }
    SavedData::SetInt("DollID", 4);
    StartRoom();
    // Long enough for a throw to land. Since throwPending is false after a landing too, the count
    // of three balls is what shows that none was thrown.
    StepSeconds(3);
    VobbleCapsule* capsule = Capsule();
    EXPECT_FALSE(capsule->IsSpawnPositionAvailable());
    EXPECT_FALSE(capsule->throwPending()) << "every spot is taken: the capsule waits";
    ASSERT_EQ(Balls().size(), 3u);

    ZuzuBall* ball = Balls()[1];
    // The tap needs a point on the screen, so the camera goes to the ball first and a frame
    // applies it.
    world().CenterCameraOn(ball->transform()->position().x);
    Step();
    TapBall(ball);
    StepSeconds(0.4f);
    // The seeded doll and the one that just came out of the ball.
    EXPECT_EQ(world().dolls.size(), 2u) << "the ball opened";
    EXPECT_TRUE(capsule->throwPending()) << "its spot is free: the capsule throws at once";
}

TEST_F(ClueHuntTest, AClueFoundWhileBothSlotsAreFullStaysFindableAndASavedThirdWaitsForASlot) {
    SeedCapsule({{"Star1", true, false}, {"Star2", true, false}, {"Moon1", true, false}});
    StartRoom();
    ClueItem* third = Clue("Moon1");
    ASSERT_NE(third, nullptr);
    // The save says found, but two slots hold only two clues, so the third is set back to unfound
    // while the room loads.
    EXPECT_FALSE(third->isFound) << "a third found clue waits, findable, for a later slot";
    EXPECT_TRUE(third->gameObject()->activeSelf());
    ASSERT_EQ(Capsule()->EmptyContainer(), nullptr);
    // With no empty container this call must change nothing: marking the clue as found would leave
    // it without a slot and out of reach.
    third->CollectClue();
    EXPECT_FALSE(third->isFound);
    EXPECT_TRUE(third->Collider()->enabled()) << "still findable once a slot is free";
    // The landing consumes the pair and empties the slots, so the same call now succeeds.
    StepSeconds(4);  // the pair is thrown
    EXPECT_NE(Capsule()->EmptyContainer(), nullptr);
    third->CollectClue();
    EXPECT_TRUE(third->isFound);
}

TEST_F(ClueHuntTest, KeyAThrowsNothingOutsideDeveloperMode) {
    // One unfound clue fills no slot, so a pending throw could only come from the key.
    SeedCapsule({{"Star1", false, false}});
    StartRoom();
    engine::SyntheticInput input([this] { Step(); });
    input.PressKey(engine::KeyCode::A);
    Step();
    EXPECT_FALSE(Capsule()->throwPending());
    EXPECT_FALSE(LogContains("developer key A"));
}

TEST_F(ClueHuntTest, KeyAInDeveloperModeThrowsToAFreeSpotAndNothingWhenEverySpotIsTaken) {
    engine::Settings::Set("developer_keys", "true");
    SeedCapsule({{"Star1", false, false}});
    StartRoom();
    engine::SyntheticInput input([this] { Step(); });
    // Marked in memory after the room has started; the save holds no balls that occupy a spot.
    for (auto& spot : Capsule()->spawnPositions) spot.taken = true;
    input.PressKey(engine::KeyCode::A);
    Step();
    EXPECT_FALSE(Capsule()->throwPending());
    EXPECT_TRUE(LogContains("every landing spot is taken"));
    // Frees a single spot, so the second press has exactly one place to throw to.
    Capsule()->spawnPositions[1].taken = false;
    input.PressKey(engine::KeyCode::A);
    Step();
    EXPECT_TRUE(Capsule()->throwPending());
    // This throw does not start from a filled pair of slots, and two seconds are enough for it to
    // land.
    StepSeconds(2);
    EXPECT_EQ(Balls().size(), 1u) << "landed";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using HintsInTheRoomTest = testing::HouseRoomTest;

TEST_F(HintsInTheRoomTest, BallsAndGiftBoxesRegisterOneHintEachAndAGoneBoxTakesItsHintAlong) {
    EnterRoom();  // the free ball
    world().CreateGift(GiftboxType::Coins, true, {2, 0, -0.5f}, 10);
    // Gives the new box frames to start and register its hint before the lists are counted.
    Step(2);
    HintManager* hints = HintManager::instance.Get();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->eggHints.size(), 1u);
    ASSERT_EQ(hints->giftHints.size(), 1u);
    // The newest gift is the last in the list, so this is the box created above.
    engine::GameObject* box = world().listGifts.list.back().go.Get();
    ASSERT_NE(box, nullptr);
    engine::Object::Destroy(box);
    // The destroyed box must be gone before the list is checked, which takes a frame.
    Step();
    EXPECT_TRUE(hints->giftHints.empty()) << "the box's hint left with it";
    HintManager::ResetGiftHintTimers();  // nothing left to write into
}

}  // namespace
}  // namespace game
