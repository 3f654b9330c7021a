// The kitchen in the real house room, stepped at 1/60 s: the two chairs shared by the table's seats
// and the fridge's sides, passing a doll on, what a drop pays and reports, the walk from the
// fridge, the bites, and the chair flags across room loads and pieces that appear later.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "seat_room_fixture.h"
#include "world/furniture/fridge_custom_hover_check.h"
#include "world/furniture/furniture_fridge.h"
#include "world/furniture/furniture_kitchen_table.h"

namespace game {
namespace {

using engine::Vector3;
using testing::SeatRoomTest;

// The length of one step; the timing checks of the walk and the bites give their tolerances in
// multiples of it.
constexpr float kFrame = 1.0f / 60;

class KitchenTest : public SeatRoomTest {
protected:
    // The pieces are looked up by path on each call and not stored. A missing object, or one
    // without the asked component, gives null.
    FurnitureKitchenTable* TableLeft() { return Piece<FurnitureKitchenTable>("Kitchen/KitchenTableLeft"); }
    FurnitureKitchenTable* TableRight() { return Piece<FurnitureKitchenTable>("Kitchen/KitchenTableRight"); }
    FurnitureFridge* FridgeLeft() { return Piece<FurnitureFridge>("Kitchen/FridgeLeft"); }
    FurnitureFridge* FridgeRight() { return Piece<FurnitureFridge>("Kitchen/FridgeRight"); }
    // The chair flags are static, so the two table seats and the two fridge sides see the same
    // pair, and a value outlives the scene that set it.
    static bool Left() { return FurnitureKitchenTable::LEFT_CHAIR_IS_USED; }
    static bool Right() { return FurnitureKitchenTable::RIGHT_CHAIR_IS_USED; }
};

// ---- the two chairs ----

struct ChairCase {
    const char* name;
    bool firstAtFridge;   // the first doll is let go over the fridge (else over the table)
    bool secondAtFridge;  // and the second one
};

class KitchenChairTest : public KitchenTest, public ::testing::WithParamInterface<ChairCase> {};

// All three dolls are let go over left-hand pieces. The right chair is reached only by passing the
// doll on within the same kind of piece, from the left table seat to the right one or from the
// left fridge side to the right one. The four cases mix table and fridge to show that the chairs
// are shared across both kinds.
TEST_P(KitchenChairTest, WithTheLeftChairTakenASecondDollGetsTheRightOneAndAThirdIsRefused) {
    const ChairCase& c = GetParam();
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(3);
    ASSERT_EQ(dolls.size(), 3u);
    ASSERT_NE(TableLeft(), nullptr);
    ASSERT_NE(FridgeRight(), nullptr);
    EXPECT_FALSE(Left());
    EXPECT_FALSE(Right());
    auto over = [&](bool fridge) -> ToyBase* {
        return fridge ? static_cast<ToyBase*>(FridgeLeft()) : TableLeft();
    };

    Drop(dolls[0], over(c.firstAtFridge));
    // The pointer is kept as the common kitchen type because the later checks need the same
    // members whether the doll went to the fridge or to the table.
    KitchenFurniture* first = c.firstAtFridge ? static_cast<KitchenFurniture*>(FridgeLeft()) : TableLeft();
    ASSERT_EQ(first->animal.Get(), dolls[0]) << "the left chair, the drop area's own";
    EXPECT_TRUE(Left());
    EXPECT_FALSE(Right());
    StepSeconds(0.7f);

    Drop(dolls[1], over(c.secondAtFridge));
    KitchenFurniture* second =
        c.secondAtFridge ? static_cast<KitchenFurniture*>(FridgeRight()) : TableRight();
    EXPECT_EQ(second->animal.Get(), dolls[1]) << "passed on to the right chair";
    EXPECT_EQ(dolls[1]->State(), AnimalState::InToy);
    EXPECT_TRUE(Right());
    // The left piece that was not used first must still be empty. In "TableThenFridge" that is the
    // left fridge side: the second doll was dropped on it, but may only have passed through.
    for (KitchenFurniture* piece :
         {static_cast<KitchenFurniture*>(TableLeft()), static_cast<KitchenFurniture*>(FridgeLeft())})
        if (piece != first) {
            EXPECT_EQ(piece->state, ToyState::Empty) << "no chair booked twice";
        }
    StepSeconds(0.7f);

    // The third doll is tried over both kinds, so a refusal by one cannot hide a booking by the
    // other.
    for (bool fridge : {false, true}) {
        Drop(dolls[2], over(fridge));
        EXPECT_NE(dolls[2]->State(), AnimalState::InToy) << "both chairs are taken";
    }
    auto* check = static_cast<FridgeCustomHoverCheck*>(TableLeft()->hoverFeedback->customHoverCheckObj.Get());
    // The hover check has to agree with the refusals above, or the table would light up for a doll
    // it then turns away.
    EXPECT_FALSE(check->CanHover());

    // Each doll gets up where it ate and is the room's again (then waits, so it takes no new seat).
    KitchenFurniture* pieces[2] = {first, second};
    // Marks which of the two dolls has already been checked and held, so that this is done once
    // for each.
    bool left[2] = {false, false};
    // The condition does the checking as well as the waiting: it runs before every step, so each
    // doll is looked at on the first frame its piece is empty. The two leave at different times,
    // as the second was seated at least 0.7 seconds later.
    StepUntil(
        [&] {
            for (int i : {0, 1}) {
                DollBehaviour* doll = dolls[static_cast<size_t>(i)];
                if (left[i] || pieces[i]->state != ToyState::Empty) continue;
                left[i] = true;
                // The state has to be read before Hold, which sets it to Waiting.
                EXPECT_EQ(doll->State(), AnimalState::Walking);
                // While seated the doll hangs under a piece's parent, so it must be back under the
                // room's own when it leaves.
                EXPECT_EQ(doll->transform()->parent(), world().gameParent.Get());
                EXPECT_EQ(doll->sortingGroup->sortingOrder, 0);
                // Without this the freed doll could walk into a kitchen piece again and set a
                // chair flag before the other one is done, and the last checks would fail.
                Hold(doll);
            }
            return left[0] && left[1];
        },
        60);
    // Tells a real departure of both from the wait just running out after 60 seconds.
    ASSERT_TRUE(left[0] && left[1]);
    EXPECT_FALSE(Left());
    EXPECT_FALSE(Right());
    EXPECT_EQ(TableLeft()->tableObj->tag, "Untagged");
}

INSTANTIATE_TEST_SUITE_P(Furniture, KitchenChairTest,
                         ::testing::Values(ChairCase{"TableThenTable", false, false},
                                           ChairCase{"TableThenFridge", false, true},
                                           ChairCase{"FridgeThenTable", true, false},
                                           ChairCase{"FridgeThenFridge", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- what a drop pays ----

struct PayCase {
    const char* name;
    bool atFridge;
    // Pieces already busy before the drop (seated directly, paying nothing).
    std::vector<const char*> busy;
    // The piece is named without its "Kitchen/" prefix.
    const char* seatedOn;  // "" = refused
    // The expected gain over the coins held just before the drop, not a total.
    int coins;
    // The expected number of use reports under the label "Fridge"; the total over all labels has
    // to be the same.
    int fridgeHits;
};

class KitchenPayTest : public KitchenTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(KitchenPayTest, AFridgeDropPaysAndReportsOnlyWhenTheDollIsSeatedTheTableNever) {
    const PayCase& c = GetParam();
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(3);
    // The first doll is kept for the drop. The longest busy list has two names and takes the other
    // two, which is why three dolls enter.
    size_t next = 1;
    for (const char* name : c.busy)
        ASSERT_TRUE(Piece(std::string("Kitchen/") + name)->EquipToy(dolls[next++], false, false));
    // Counted after the busy pieces are filled, so seating those dolls cannot change the
    // difference.
    const int coins = Coins();
    Drop(dolls[0], c.atFridge ? static_cast<ToyBase*>(FridgeLeft()) : TableLeft());
    if (*c.seatedOn) {
        EXPECT_EQ(Piece(std::string("Kitchen/") + c.seatedOn)->animal.Get(), dolls[0]);
    } else {
        EXPECT_NE(dolls[0]->State(), AnimalState::InToy);
    }
    // Leaves time for a payment or a report that comes a little after the drop. Coins still flying
    // to the counter are included in the sum.
    StepSeconds(1.2f);
    EXPECT_EQ(Coins(), coins + c.coins);
    EXPECT_EQ(FurnitureHits("Fridge"), c.fridgeHits);
    // Comparing the total as well catches a report sent under another label, which the line above
    // would miss.
    EXPECT_EQ(AllFurnitureHits(), c.fridgeHits) << "the table sends nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Furniture, KitchenPayTest,
    ::testing::Values(PayCase{"Fridge", true, {}, "FridgeLeft", 1, 1},
                      PayCase{"FridgePassedOn", true, {"FridgeLeft"}, "FridgeRight", 1, 1},
                      PayCase{"FridgeToTheRightChair", true, {"KitchenTableLeft"}, "FridgeRight", 1, 1},
                      PayCase{"FridgeRefused", true, {"KitchenTableLeft", "FridgeRight"}, "", 0, 0},
                      PayCase{"Table", false, {}, "KitchenTableLeft", 0, 0},
                      PayCase{"TablePassedOn", false, {"KitchenTableLeft"}, "KitchenTableRight", 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- passing on ----

TEST_F(KitchenTest, ADollNeitherSeatCanTakeIsRefusedOnceNotPassedToAndFro) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1);
    DollBehaviour* doll = dolls[0];
    const int coins = Coins();
    doll->SetState(AnimalState::GetBackUp);  // let go, so a drop would pay
    doll->jumpState = JumpState::InAir;      // but still in a jump: no piece may take it
    // Each piece is asked in turn, because each of them could pass the doll on to its neighbour.
    // If the two sides handed a refused doll back to each other, the call would not come to an
    // end.
    for (ToyBase* piece : {static_cast<ToyBase*>(TableLeft()), static_cast<ToyBase*>(TableRight()),
                           static_cast<ToyBase*>(FridgeLeft()), static_cast<ToyBase*>(FridgeRight())}) {
        // The second argument is true here, unlike the direct seatings elsewhere, so the refusal
        // itself must be what keeps the coins and the report back.
        EXPECT_FALSE(piece->EquipToy(doll, true, false));
        EXPECT_EQ(piece->state, ToyState::Empty);
    }
    EXPECT_FALSE(Left());
    EXPECT_FALSE(Right());
    StepSeconds(1.2f);
    EXPECT_EQ(AllFurnitureHits(), 0) << "a refusal reports no use";
    EXPECT_EQ(Coins(), coins) << "and pays nothing";
}

TEST_F(KitchenTest, AKitchenPieceWithoutItsCustomHoverCheckTakesNoDoll) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1);
    TableLeft()->hoverFeedback->customHoverCheckObj.Reset();
    EXPECT_FALSE(TableLeft()->EquipToy(dolls[0], false, false));
    // Clearing the check through the left seat is enough to make the right one refuse too.
    EXPECT_FALSE(TableRight()->EquipToy(dolls[0], false, false));
    EXPECT_TRUE(FridgeLeft()->EquipToy(dolls[0], false, false)) << "the fridge keeps its own";
}

// ---- the chair flags ----

TEST_F(KitchenTest, EveryRoomLoadStartsWithBothChairsFree) {
    EnterRoomWithDolls(1);
    // Both flags are forced to taken with nobody seated. Being static they survive the load, so
    // only an explicit reset at the start of the new room can clear them.
    FurnitureKitchenTable::LEFT_CHAIR_IS_USED = true;
    FurnitureKitchenTable::RIGHT_CHAIR_IS_USED = true;
    engine::SceneManager::LoadScene("Game");
    // The new scene needs its first frames before the pieces have started and the flags can be
    // judged.
    Step(2);
    EXPECT_FALSE(Left());
    EXPECT_FALSE(Right());
}

TEST_F(KitchenTest, AKitchenSeatAppearingWhileTheFridgesDollIsOnItsWayLeavesThatChairTaken) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2);
    // The doll is on its way from the fridge, so the left chair is booked although the left table
    // seat itself is still empty.
    ASSERT_TRUE(FridgeLeft()->EquipToy(dolls[0], false, false));
    EXPECT_TRUE(Left());
    // A seat whose first frame comes now (an item shown mid-use) looks at the chairs in use.
    auto* late = engine::GameObject::Create("LateKitchenSeat")->AddComponent<FurnitureKitchenTable>();
    // The new seat must be on the left, since it is the flag of its own side that it could wrongly
    // clear.
    late->isLeftSide = true;
    Step();
    EXPECT_TRUE(Left()) << "the fridge's doll still has its chair";
    // This shows what a cleared flag would lead to: the left table seat is empty, so only the flag
    // sends the second doll on to the right.
    Drop(dolls[1], TableLeft());
    EXPECT_EQ(TableLeft()->state, ToyState::Empty) << "the left chair is not booked twice";
    EXPECT_EQ(TableRight()->animal.Get(), dolls[1]);
}

// ---- a doll that goes away mid-use ----

TEST_F(KitchenTest, ADollRemovedAtTheKitchenFreesItsChairAndPutsTheChairSpriteBack) {
    EnterRoomWithDolls(1);
    for (const char* name : {"KitchenTableLeft", "FridgeLeft"}) {
        SCOPED_TRACE(name);
        auto* piece = Piece<KitchenFurniture>(std::string("Kitchen/") + name);
        // Each pass loads a doll of its own, because the doll is destroyed before the pass ends.
        DollBehaviour* doll =
            world().LoadAdult({0, 0, -2}, engine::Quaternion::Identity(), world().gameParent.Get(),
                              AnimalData(1, DollLifeTypes::Adult), false, false);
        ASSERT_TRUE(piece->EquipToy(doll, false, false));
        EXPECT_TRUE(Left());
        // At the fridge: until it is at the table, with the chair sprite faded out for its drawing.
        StepUntil([&] { return piece != FridgeLeft() || FridgeLeft()->leftChair->color.a == 0; }, 20);
        // The doll goes without the piece being told, so the piece has to notice by itself within
        // the next two steps.
        engine::Object::Destroy(doll->gameObject());
        Step(2);
        EXPECT_EQ(piece->state, ToyState::Empty);
        EXPECT_FALSE(piece->isUsed);
        EXPECT_FALSE(Left()) << "the chair is free";
        EXPECT_EQ(piece->tableObj->tag, "Untagged");
        // This matters in the fridge pass, which waits for the sprite's alpha to reach 0 first. In
        // the table pass there is no such wait.
        EXPECT_FLOAT_EQ(FridgeLeft()->leftChair->color.a, 1);
    }
    // Searching backwards from position 0 can match only at the very start, so a line fails when
    // it begins with the error mark, not when it merely contains it.
    for (const std::string& line : logLines()) EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

// ---- the walk from the fridge ----

struct WalkCase {
    const char* name;
    // Added to the chair's position before the doll is seated, which changes the length and the
    // slope of the walk.
    Vector3 chairShift;      // the chair moved from its scene place
    // The test works this out again with its own arithmetic and fails if a changed scene makes the
    // case untrue.
    bool lastStepRoundsOff;  // the walk's last step lands a float's rounding away from the chair
};

class FridgeWalkTest : public KitchenTest, public ::testing::WithParamInterface<WalkCase> {};

// The doll's position is read at the start, at half the time and on arrival. With a fixed duration
// the speed has to grow with the distance, so equal times in all five cases show that the walk is
// timed and not paced.
TEST_P(FridgeWalkTest, TheWalkToTheChairTakes5_9SecondsWhateverTheDistance) {
    const WalkCase& c = GetParam();
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1);
    DollBehaviour* doll = dolls[0];
    FurnitureFridge* fridge = FridgeLeft();
    engine::Transform* chair = fridge->endTransf.Get();
    // The chair is moved before the doll is seated, so the walk is planned to the new place.
    chair->SetPosition(chair->position() + c.chairShift);
    ASSERT_TRUE(fridge->EquipToy(doll, false, false));
    // There are two walk animations and the doll's controller tells which one it uses, so the
    // expected name follows its answer.
    EXPECT_EQ(Animation(doll), doll->animController->playCustomWalkAnim() ? "objectFridge2" : "objectFridge");
    StepUntil([&] { return fridge->currentMovementTime > 0; }, 5);
    ASSERT_GT(fridge->currentMovementTime, 0) << "walking";
    const float start = engine::Time::time() - kFrame;  // the first step of the walk was this frame
    const Vector3 from = fridge->originPos;
    const Vector3 to = chair->position();
    // Start plus difference is not exactly the target in floats: the difference is rounded once
    // and the sum again. The comparison below is exact on purpose, since a single rounding is what
    // the two far cases are about.
    const Vector3 last = from + (to - from) * 1.0f;
    EXPECT_EQ(last.x != to.x || last.y != to.y, c.lastStepRoundsOff) << "the case is what it says";

    // The small margin is for the movement time, which is summed from frames and may stop just
    // short of the exact half.
    StepUntil([&] { return fridge->currentMovementTime >= fridge->totalMovementTime / 2 - 1e-4f; }, 4);
    const Vector3 half = from + (to - from) * 0.5f;
    EXPECT_NEAR(engine::Time::time() - start, 2.95f, 1.5f * kFrame);
    // The doll may be off by as much as it walks in one and a half frames, plus a millimetre. For
    // a walk of 5.9 units that is 1.5 / 60 + 0.001 = 0.026.
    EXPECT_LT(engine::Vector2::Distance(doll->transform()->position().XY(), half.XY()),
              engine::Vector2::Distance(from.XY(), to.XY()) / 5.9f * 1.5f * kFrame + 1e-3f)
        << "half-way at half the time";

    // The count is taken half-way, before the arrival, so the later check sees just the one start
    // that sitting down adds.
    const int plates = Starts("PutPlateOnTable");
    // About 2.95 seconds of walking are left, so 4 seconds are enough; a walk that never counts as
    // arrived fails on the next line.
    StepUntil([&] { return fridge->fridgeState == FridgeState::EAT; }, 4);
    ASSERT_EQ(fridge->fridgeState, FridgeState::EAT) << "arrived";
    EXPECT_NEAR(engine::Time::time() - start, 5.9f, 2.5f * kFrame);
    EXPECT_LT(engine::Vector2::Distance(doll->transform()->position().XY(), to.XY()), 1e-4f);
    const Vector3 scale = doll->transform()->localScale();
    // Whatever the walk did to the doll's size, it must be at full scale once it has arrived.
    EXPECT_FLOAT_EQ(scale.x, 1);
    EXPECT_FLOAT_EQ(scale.y, 1);
    // The plate and the change of parent are given a few frames after the arrival before they are
    // checked.
    StepSeconds(0.2f);
    EXPECT_EQ(Starts("PutPlateOnTable"), plates + 1);
    EXPECT_EQ(doll->transform()->parent(), fridge->chairParent.Get()) << "sat down on the way";
}

// The scene's chair, and chairs nearer and further; for chairs far across the room the walk's last
// step lands a float's rounding away from the chair, which must still count as arrived.
INSTANTIATE_TEST_SUITE_P(Furniture, FridgeWalkTest,
                         ::testing::Values(WalkCase{"SceneChair", {0, 0, 0}, false},
                                           WalkCase{"Nearer", {-0.7f, 0.01f, 0}, false},
                                           WalkCase{"Further", {3.3f, 0.07f, 0}, false},
                                           WalkCase{"FarAcrossTheRoom", {14.61f, 0.46f, 0}, true},
                                           WalkCase{"FarAndLower", {15.22f, -0.51f, 0}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the bites ----

struct BiteCase {
    // The stem of the attachment names; the bite's number is added to it, as in "cookie1".
    const char* food;
    // How many numbered drawings the food has, and so the highest number that may appear.
    int bites;
};

class FridgeBiteTest : public KitchenTest, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(FridgeBiteTest, CookiesAndToastAreGoneAfterThreeBitesCupcakesAndCarrotsAfterFour) {
    const BiteCase& c = GetParam();
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1);
    DollBehaviour* doll = dolls[0];
    FurnitureFridge* fridge = FridgeLeft();
    ASSERT_TRUE(fridge->EquipToy(doll, false, false));
    // Set after the doll is seated, so that it replaces any choice made at that moment and the
    // case decides the food.
    fridge->selectedFood = c.food;
    engine::Skeleton* skeleton = doll->skeletonAnimation->skeleton();
    // Gathers what the four food slots show on this frame. Empty slots are left out, so an empty
    // set means that no food is visible.
    auto shown = [&] {
        std::set<std::string> out;
        for (const char* slot : {"food1", "food2", "food3", "food4"})
            if (const engine::Slot* s = skeleton->FindSlot(slot); s && !s->attachment.empty())
                out.insert(s->attachment);
        return out;
    };
    std::set<std::string> everShown;
    std::vector<std::set<std::string>> afterLastBite;  // between "food4" and "endEvent" of a portion
    bool plate = false;
    bool chairHidden = false;
    // The condition doubles as a sampler: it runs before every step and records what is drawn,
    // until the fridge is empty again.
    StepUntil(
        [&] {
            const std::set<std::string> now = shown();
            // Drawings are collected only while the doll plays the table animation, so food shown
            // during the walk does not count.
            if (Animation(doll) == "objectTable") {
                everShown.insert(now.begin(), now.end());
                const float t = doll->skeletonAnimation->state()->GetCurrent(0)->TrackTime();
                // One frame is cut off at each end, which leaves about 3.617 to 4.183 seconds, so
                // a drawing that changes right at an event is not caught on the wrong side of it.
                if (t > 3.6f + kFrame && t < 4.2f - kFrame) afterLastBite.push_back(now);
                if (const engine::Slot* s = skeleton->FindSlot("foodPlate"))
                    plate = plate || s->attachment == "plate";
                // Like the plate, this stays true once seen, since the sprite is back before the
                // checks run.
                chairHidden = chairHidden || fridge->leftChair->color.a == 0;
            }
            return fridge->state == ToyState::Empty;
        },
        60);
    ASSERT_EQ(fridge->state, ToyState::Empty);
    std::set<std::string> expected;
    for (int bite = 1; bite <= c.bites; ++bite) expected.insert(std::string(c.food) + std::to_string(bite));
    // The sets must be equal, so a missing drawing fails as well as an extra one. Three bites of
    // "cookie" allow cookie1 to cookie3, and a fourth number or another food would be reported.
    EXPECT_EQ(everShown, expected);
    // Without a sample in the time window the loop below would pass without checking anything.
    ASSERT_FALSE(afterLastBite.empty());
    for (const std::set<std::string>& now : afterLastBite) {
        // A food of three bites leaves all four slots empty in this window, while one of four
        // bites still shows its fourth drawing there, such as "carrot4".
        if (c.bites == 3) {
            EXPECT_TRUE(now.empty()) << "gone";
        } else {
            EXPECT_EQ(now, std::set<std::string>{std::string(c.food) + "4"});
        }
    }
    EXPECT_TRUE(plate);
    EXPECT_TRUE(chairHidden) << "the doll's own drawing showed the chair";
    EXPECT_FLOAT_EQ(fridge->leftChair->color.a, 1) << "the chair sprite is back";
    EXPECT_EQ(fridge->leftChair->gameObject()->tag, "Untagged");
    // The fridge must be back in its idle state, not just empty, before it can be used afresh.
    EXPECT_EQ(fridge->fridgeState, FridgeState::DISABLED);
}

INSTANTIATE_TEST_SUITE_P(Furniture, FridgeBiteTest,
                         ::testing::Values(BiteCase{"cookie", 3}, BiteCase{"toast", 3},
                                           BiteCase{"cupcake", 4}, BiteCase{"carrot", 4}),
                         [](const auto& p) { return std::string(p.param.food); });

}  // namespace
}  // namespace game
