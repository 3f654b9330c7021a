// The four two-seat pieces in the real house room, stepped at 1/60 s: a used seat keeps the piece
// open for a second doll and a third is refused; the sofa's chat, the lounge chairs' endings, the
// pool's splash and talk turns, the foosball table's wait and game; and the scene data the pieces
// rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "seat_room_fixture.h"
#include "world/doll_anim_list.h"
#include "world/furniture/furniture_foosball_table.h"
#include "world/furniture/furniture_lounge_chairs.h"
#include "world/furniture/furniture_pool.h"
#include "world/furniture/furniture_sofa.h"
#include "world/mind_bubble.h"
#include "world/visual/scale_by_z.h"

namespace game {
namespace {

using engine::Vector3;
using testing::SeatRoomTest;
using testing::StartLog;

constexpr float kFrame = 1.0f / 60;

// Name of the piece, which becomes part of the test name and so must stay letters and digits, and
// the scene paths of its two seats.
struct PieceCase {
    const char* name;
    const char* left;
    const char* right;
};

// Joins the room fixture with a parameter, so the same seat rules run once for each piece listed
// in the instantiation below.
class TwoSeatPieceTest : public SeatRoomTest, public ::testing::WithParamInterface<PieceCase> {};

// Both seats are filled by drops and a third doll is turned away from each. Then the room runs
// until both seated dolls have left by themselves.
TEST_P(TwoSeatPieceTest, AUsedSeatKeepsThePieceOpenASecondDollSitsAThirdIsRefused) {
    const PieceCase& c = GetParam();
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(3, true);
    ASSERT_EQ(dolls.size(), 3u);
    auto* left = Piece<TwoSeatFurniture>(c.left);
    auto* right = Piece<TwoSeatFurniture>(c.right);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Both seats belong to one piece, so centring on the left one serves the drops on the right
    // one too.
    world().CenterCameraOn(left->transform()->position().x);
    Step();

    Drop(dolls[0], left);
    // The seat owns the doll from the drop on, before the flight has ended. The wait after it is
    // for the landing, which is when isUsed is checked.
    ASSERT_EQ(left->animal.Get(), dolls[0]);
    StepUntil([&] { return left->state == ToyState::Equipped; }, 1);
    ASSERT_EQ(left->state, ToyState::Equipped);
    EXPECT_TRUE(left->isUsed);
    StepSeconds(0.5f);

    Drop(dolls[1], right);
    EXPECT_EQ(right->animal.Get(), dolls[1]) << "the free seat took the second doll";
    EXPECT_EQ(dolls[1]->State(), AnimalState::InToy);
    StepUntil([&] { return right->state == ToyState::Equipped; }, 1);
    EXPECT_TRUE(right->isUsed);

    // Both ways of forcing a doll in are tried on each occupied seat: a drop, then a direct
    // EquipToy call. Neither may replace the doll already there, as the two checks after the loop
    // confirm.
    for (TwoSeatFurniture* seat : {left, right}) {
        Drop(dolls[2], seat);
        EXPECT_NE(dolls[2]->State(), AnimalState::InToy) << "a third doll is refused";
        EXPECT_TRUE(seat->EquipToy(dolls[2], true, false) == false);
    }
    EXPECT_EQ(left->animal.Get(), dolls[0]);
    EXPECT_EQ(right->animal.Get(), dolls[1]);

    // Each doll leaves its seat and is the room's again (then waits, so it takes no new seat).
    TwoSeatFurniture* seats[2] = {left, right};
    // Marks the seats whose departure has been checked. The order in which the dolls leave is not
    // fixed, so both are watched.
    bool gone[2] = {false, false};
    StepUntil(
        [&] {
            for (int i : {0, 1}) {
                DollBehaviour* doll = dolls[static_cast<size_t>(i)];
                // Lets a seat through once, in the frame it is first seen Empty. Without the flag
                // the checks would run again on later frames, when the doll has been put on hold
                // and is no longer Walking.
                if (gone[i] || seats[i]->state != ToyState::Empty) continue;
                gone[i] = true;
                EXPECT_FALSE(seats[i]->isUsed);
                EXPECT_EQ(doll->State(), AnimalState::Walking);
                // Some pieces move the doll under their own transform while it is seated, so its
                // return to the room's parent is checked along with its state.
                EXPECT_EQ(doll->transform()->parent(), world().gameParent.Get())
                    << "back among the room's dolls";
                EXPECT_TRUE(doll->sphereCollider->enabled());
                // Must come after the check for Walking, because it changes what the doll does. It
                // stops the doll from wandering back into a seat while the other one is still in
                // use.
                Hold(doll);
            }
            return gone[0] && gone[1];
        },
        90);
    ASSERT_TRUE(gone[0] && gone[1]);
}

// The last argument turns the case name into the test name suffix, so a failure names the piece
// instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Furniture, TwoSeatPieceTest,
    ::testing::Values(PieceCase{"Sofa", "Sofa/SofaLeft", "Sofa/SofaRight"},
                      PieceCase{"LoungeChairs", "LoungeChairs/LoungeChairsLeft",
                                "LoungeChairs/LoungeChairsRight"},
                      PieceCase{"Pool", "ItemsDisplay/Pool/PoolLeft", "ItemsDisplay/Pool/PoolRight"},
                      PieceCase{"FoosballTable", "ItemsDisplay/FoosballTable/FoosballTableLeft",
                                "ItemsDisplay/FoosballTable/FoosballTableRight"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the sofa ----

TEST_F(SeatRoomTest, ASecondDollWalksIntoTheFreeSofaSeatAndTheSofaStaysLitUntilTheLastLeaves) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2);
    auto* left = Piece<FurnitureSofa>("Sofa/SofaLeft");
    auto* right = Piece<FurnitureSofa>("Sofa/SofaRight");
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    // The tag marks what stays lit while the piece is in use. It is read through the left seat
    // throughout the test, even when the right doll may be the last one sitting.
    EXPECT_EQ(left->sofaSpriteRenderer->gameObject()->tag, "FurnitureLight");
    EXPECT_EQ(left->lampSpriteRenderer->gameObject()->tag, "FurnitureLight");
    // The second doll is sent past the free seat and not placed in it, so this also shows that an
    // occupied neighbour does not block walking in.
    WalkPast(dolls[1], right);
    StepUntil([&] { return right->state != ToyState::Empty; }, 6);
    ASSERT_EQ(right->state, ToyState::Equipped) << "walked into the free seat";
    EXPECT_EQ(right->animal.Get(), dolls[1]);
    EXPECT_EQ(Animation(dolls[0]), "objectSofa");
    EXPECT_EQ(Animation(dolls[1]), "objectSofa");
    EXPECT_FLOAT_EQ(dolls[0]->skeletonAnimation->skeleton()->scaleX, 1) << "the left doll faces right";
    EXPECT_FLOAT_EQ(dolls[1]->skeletonAnimation->skeleton()->scaleX, -1) << "the right doll faces left";

    // The first to leave does not put the light out.
    FurnitureSofa* first = nullptr;
    StepUntil(
        [&] {
            // Notes whichever seat empties first. If both emptied in the same frame, left would
            // count as first and right would be Empty already.
            if (!first && left->state == ToyState::Empty) first = left;
            if (!first && right->state == ToyState::Empty) first = right;
            return first != nullptr;
        },
        60);
    ASSERT_NE(first, nullptr);
    FurnitureSofa* last = first == left ? right : left;
    // Skips the light check when both dolls left in the same frame, since then nobody remains to
    // keep the sofa lit.
    if (last->state != ToyState::Empty) {
        EXPECT_EQ(left->sofaSpriteRenderer->gameObject()->tag, "FurnitureLight");
        EXPECT_EQ(left->lampSpriteRenderer->gameObject()->tag, "FurnitureLight");
    }
    StepUntil([&] { return last->state == ToyState::Empty; }, 60);
    EXPECT_EQ(left->sofaSpriteRenderer->gameObject()->tag, "Untagged");
    EXPECT_EQ(left->lampSpriteRenderer->gameObject()->tag, "Untagged");
}

TEST_F(SeatRoomTest, TwoDollsOnTheSofaChatInTurnsAndALoopWithAnEmojiDoesNotCount) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2);
    auto* left = Piece<FurnitureSofa>("Sofa/SofaLeft");
    auto* right = Piece<FurnitureSofa>("Sofa/SofaRight");
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    ASSERT_TRUE(right->EquipToy(dolls[1], false, false));
    // High enough that the two loop events sent by hand below cannot end the default pose.
    left->maxLoopCount = 10;
    engine::TrackEntryPtr entry = dolls[0]->skeletonAnimation->state()->GetCurrent(0);
    ASSERT_EQ(entry->animationName(), "objectSofa");
    // The event is built here and passed straight to the handler, so the outcome does not depend
    // on when the animation would raise it.
    engine::SkeletonEvent loop2;
    loop2.name = "loopEvent2";
    const size_t emojis = left->dialogEmojis.size();
    ASSERT_GE(emojis, 2u);

    // An emoji, shown on past the loop point: this loop does not count.
    left->HandleAnimationEvents(*entry, loop2);
    EXPECT_EQ(left->loopCounter, 0);
    EXPECT_EQ(left->dialogEmojis.size(), emojis - 1);
    EXPECT_TRUE(dolls[0]->mindBubble->IsShowing());
    EXPECT_NEAR(entry->TrackTime(), 2.5f + 0.1f, 1e-4f);
    // The next call shows none and loops back: this one counts.
    left->HandleAnimationEvents(*entry, loop2);
    EXPECT_EQ(left->loopCounter, 1);
    EXPECT_EQ(left->dialogEmojis.size(), emojis - 1);
    EXPECT_NEAR(entry->TrackTime(), 1.0f, 1e-4f);

    // In play, both dolls get their emojis while both sit in the default pose.
    left->loopCounter = 0;
    // A short run for both seats: four counted loops and then getting up. The counter is reset
    // first because the calls by hand have already raised it to 1.
    left->maxLoopCount = right->maxLoopCount = 4;
    left->randomAction = right->randomAction = 0;  // then straight up
    // Taken after the manual calls, which removed one emoji from the left list. The comparison at
    // the end must see new ones from normal play.
    const size_t leftBefore = left->dialogEmojis.size();
    const size_t rightBefore = right->dialogEmojis.size();
    StepUntil(
        [&] {
            // Stops at the first sign that the left doll's default pose is over: another sofa
            // state, the seat released, a different animation or four counted loops. Emojis of
            // later poses should not be taken for chat.
            return left->dollState != DollSofaState::DEFAULT || left->state != ToyState::Equipped ||
                   Animation(dolls[0]) != "objectSofa" || left->loopCounter >= 4;
        },
        30);
    // Just a decrease is required. How many emojis are shown depends on which loops show one, and
    // those loops are not counted.
    EXPECT_LT(left->dialogEmojis.size(), leftBefore);
    EXPECT_LT(right->dialogEmojis.size(), rightBefore);
}

TEST_F(SeatRoomTest, ALoneDollOnTheSofaShowsNoChatEmojiButThePhoneShowsOneEverySecondLoop) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1);
    auto* left = Piece<FurnitureSofa>("Sofa/SofaLeft");
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    // Set after seating, so it replaces whatever the seat chose for itself: 1 leads to the phone,
    // where 0 would lead straight to getting up.
    left->randomAction = 1;  // the phone after the default loops
    left->maxLoopCount = 3;
    const size_t emojis = left->dialogEmojis.size();
    // Records the animations the doll starts and when. The log begins after seating, so what
    // EquipToy started at once may not be in it.
    StartLog log(dolls[0]->skeletonAnimation.Get());
    StepUntil([&] { return left->dollState == DollSofaState::PHONE_ANIMATION; }, 30);
    ASSERT_EQ(left->dollState, DollSofaState::PHONE_ANIMATION);
    // Three default loops have passed with the other seat empty, so the list must be as long as
    // before.
    EXPECT_EQ(left->dialogEmojis.size(), emojis) << "no chat alone";
    // Read again once the phone pose has begun, because the number of loops for the phone need not
    // be the 3 set for the default pose.
    const int phoneLoops = left->maxLoopCount;
    StepUntil([&] { return left->state == ToyState::Empty; }, 40);
    ASSERT_EQ(left->state, ToyState::Empty);
    // One emoji every second of the phone's counted loops.
    EXPECT_EQ(emojis - left->dialogEmojis.size(), static_cast<size_t>((phoneLoops + 1) / 2));
    // Then up through the default pose's last section.
    float phone = -1;
    // Minus one stands for "not seen", as start times are not negative.
    float up = -1;
    for (const StartLog::Started& s : log.started) {
        if (s.name == "objectSofaPhone") phone = s.time;
        // objectSofa counts here just after the phone was seen, so the opening pose cannot pass
        // for the getting up. The latest such start is kept.
        if (s.name == "objectSofa" && phone >= 0) up = s.time;
    }
    EXPECT_GE(phone, 0);
    EXPECT_GT(up, phone);
}

// ---- the lounge chairs ----

struct LoungeCase {
    const char* name;
    int rightAction;
    bool rightPhone;
};

// The same visit is run once for each ending of the right chair; the left chair's ending should be
// the same in both.
class LoungeChairsTest : public SeatRoomTest, public ::testing::WithParamInterface<LoungeCase> {};

TEST_P(LoungeChairsTest, TheLeftChairEndsWithTheMagazineTheRightWithThePhoneOrStraightUp) {
    const LoungeCase& c = GetParam();
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2);
    auto* left = Piece<FurnitureLoungeChairs>("LoungeChairs/LoungeChairsLeft");
    auto* right = Piece<FurnitureLoungeChairs>("LoungeChairs/LoungeChairsRight");
    // The logs are attached before the dolls sit down, so animations started inside EquipToy are
    // recorded as well.
    StartLog leftLog(dolls[0]->skeletonAnimation.Get());
    StartLog rightLog(dolls[1]->skeletonAnimation.Get());
    StartLog magazine(left->magazineAnim.Get());
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    ASSERT_TRUE(right->EquipToy(dolls[1], false, false));
    // Both actions are set after seating and replace the ones chosen there. The left chair gets 0,
    // the value that makes the right chair skip the phone, to show that it has no effect on the
    // left.
    left->randomAction = 0;  // drawn, but the left chair always reads
    right->randomAction = c.rightAction;
    // The order puts the doll behind the chairs, and the new parent makes it grow with the piece.
    // Both are changes to the doll, so they have to be taken back when it leaves, as checked at
    // the end.
    EXPECT_EQ(dolls[0]->sortingGroup->sortingOrder, -1) << "drawn behind the chairs";
    EXPECT_EQ(dolls[0]->transform()->parent(), left->hoverFeedback->scaleByZ->transform())
        << "scales with the piece";
    EXPECT_EQ(left->tableObjects[0]->tag, "FurnitureLight");
    EXPECT_EQ(left->chairObj->tag, "FurnitureLight");
    StepUntil([&] { return left->state == ToyState::Empty && right->state == ToyState::Empty; }, 60);
    ASSERT_EQ(left->state, ToyState::Empty);
    ASSERT_EQ(right->state, ToyState::Empty);

    EXPECT_TRUE(leftLog.Saw("objectLoungeChairMagazine"));
    EXPECT_TRUE(magazine.Saw("take"));
    // Looks at the last animation started: the magazine must not be left in its taken pose once
    // the reader has gone.
    EXPECT_EQ(magazine.started.back().name, "idle") << "put down again";
    EXPECT_FALSE(rightLog.Saw("objectLoungeChairMagazine"));
    EXPECT_EQ(rightLog.Saw("objectLoungeChairPhone"), c.rightPhone);
    // Undoes what sitting down changed, for both dolls: an order left at -1 or the piece as parent
    // would keep the doll drawn behind and scaled with the chairs.
    for (const DollBehaviour* doll : dolls) {
        EXPECT_EQ(doll->sortingGroup->sortingOrder, 0);
        EXPECT_EQ(doll->transform()->parent(), world().gameParent.Get());
    }
    EXPECT_EQ(left->tableObjects[0]->tag, "Untagged");
    EXPECT_EQ(left->magazineAnim->gameObject()->tag, "Untagged");
    EXPECT_EQ(left->chairObj->tag, "Untagged");
}

// The two values of randomAction that the right chair is tested with: 1 takes the phone, 0 gets up
// without it.
INSTANTIATE_TEST_SUITE_P(Furniture, LoungeChairsTest,
                         ::testing::Values(LoungeCase{"RightPhone", 1, true},
                                           LoungeCase{"RightGetsUp", 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the pool ----

TEST_F(SeatRoomTest, InThePoolTheFirstSeatSplashesAtItsNextLoopEvent2AndEachTurnShowsTwoEmojis) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2, true);
    auto* left = Piece<FurniturePool>("ItemsDisplay/Pool/PoolLeft");
    auto* right = Piece<FurniturePool>("ItemsDisplay/Pool/PoolRight");
    ASSERT_NE(left, nullptr);
    // Must be read before seating, because EquipToy overwrites the doll's bubble scale with
    // kBubbleScale. It is the reference for the last two checks of the test.
    const float sceneBubble = dolls[0]->mindBubble->maxScale;
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    EXPECT_FLOAT_EQ(dolls[0]->mindBubble->maxScale, FurniturePool::kBubbleScale);
    left->loopCounter = 5;  // no early end alone
    // A head start, so the left doll has settled before the right one arrives and becomes the
    // leader.
    StepSeconds(0.7f);

    std::vector<float> loop2;  // the left doll's "loopEvent2" times
    // The listener writes to a local vector through a reference. The id is kept so that it can be
    // removed before that vector goes out of scope.
    const engine::ListenerId id = dolls[0]->skeletonAnimation->state()->onEvent.Subscribe(
        [&](engine::TrackEntry&, const engine::SkeletonEvent& e) {
            if (e.name == "loopEvent2") loop2.push_back(engine::Time::time());
        });
    ASSERT_TRUE(right->EquipToy(dolls[1], false, false));
    // Separates the leader's events from before the partner came from those after it. The splash
    // is tied to the first one later than this time.
    const float joined = engine::Time::time();
    EXPECT_EQ(FurniturePool::mainPoolInstance.Get(), left) << "the doll that settled first leads";
    right->loopCounter = 2;

    // One stretch of talking by one seat: the time it began and the times at which emojis were
    // shown during it.
    struct Turn {
        const FurniturePool* seat;
        float at;
        std::vector<float> emojis;
    };
    std::vector<Turn> turns;
    float splashAt = -1;
    // Last known list lengths and states, one per seat. The poll below works by comparing against
    // them, so they are read just before it starts.
    size_t sizes[2] = {left->dialogEmojis.size(), right->dialogEmojis.size()};
    PoolState states[2] = {left->poolState, right->poolState};
    StepUntil(
        [&] {
            const float now = engine::Time::time();
            FurniturePool* seats[2] = {left, right};
            for (int i = 0; i < 2; ++i) {
                FurniturePool* seat = seats[i];
                if (seat->poolState != states[i]) {
                    // A second splash would overwrite this time, so the exact comparison further
                    // down also fails if the splash is repeated later.
                    if (seat->poolState == PoolState::SPLASH) splashAt = now;
                    if (seat->poolState == PoolState::TALK) turns.push_back({seat, now, {}});
                    states[i] = seat->poolState;
                }
                // An emoji is taken out of the list when it is shown, so a shorter list is the
                // sign that one has just appeared.
                if (seat->dialogEmojis.size() < sizes[i]) {
                    // Searches backwards to credit the emoji to this seat's latest turn. The other
                    // seat's turns may lie in between, and an emoji shown before any turn is not
                    // recorded.
                    for (auto it = turns.rbegin(); it != turns.rend(); ++it)
                        if (it->seat == seat) {
                            it->emojis.push_back(now);
                            break;
                        }
                    sizes[i] = seat->dialogEmojis.size();
                }
            }
            return left->state == ToyState::Empty && right->state == ToyState::Empty;
        },
        120);
    // Taken off once both dolls are out, while the vector it writes to still exists.
    dolls[0]->skeletonAnimation->state()->onEvent.Unsubscribe(id);
    ASSERT_EQ(left->state, ToyState::Empty);
    ASSERT_EQ(right->state, ToyState::Empty);

    ASSERT_GE(splashAt, 0) << "a splash";
    float nextLoop2 = -1;
    // Events are stored in time order, so the first one after the join is the leader's next loop
    // point.
    for (float t : loop2)
        if (t > joined) {
            nextLoop2 = t;
            break;
        }
    // No tolerance is needed: the event and the state change are stamped with the same frame time,
    // so a splash one frame late would fail.
    EXPECT_FLOAT_EQ(splashAt, nextLoop2) << "at the leader's first loopEvent2 with a partner";
    ASSERT_GE(turns.size(), 2u);
    EXPECT_EQ(turns[0].seat, left) << "the splasher talks first";
    // Each seat's first turn: emojis 0.35 s and 2.5 s after it starts (the lists hold six each).
    for (const FurniturePool* seat :
         {static_cast<const FurniturePool*>(left), static_cast<const FurniturePool*>(right)}) {
        // Later turns are left out because the emoji lists can run dry; a first turn must have
        // found enough for both of its emojis.
        const Turn* first = nullptr;
        for (const Turn& t : turns)
            if (t.seat == seat) {
                first = &t;
                break;
            }
        ASSERT_NE(first, nullptr);
        ASSERT_GE(first->emojis.size(), 2u);
        // Both delays count from the start of the turn, not from each other, so the gap between
        // the two emojis is 2.5 - 0.35 = 2.15 s.
        EXPECT_NEAR(first->emojis[0] - first->at, FurniturePool::kFirstEmojiDelay, 1.5f * kFrame);
        EXPECT_NEAR(first->emojis[1] - first->at, FurniturePool::kSecondEmojiDelay, 1.5f * kFrame);
    }
    // The bubbles are their scene size again.
    EXPECT_FLOAT_EQ(dolls[0]->mindBubble->maxScale, sceneBubble);
    EXPECT_FLOAT_EQ(dolls[1]->mindBubble->maxScale, sceneBubble);
}

TEST_F(SeatRoomTest, ALoneDollInThePoolFloatsItsLoopsAndGetsItsBubbleSizeBack) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1, true);
    auto* left = Piece<FurniturePool>("ItemsDisplay/Pool/PoolLeft");
    // A value of its own, so that restoring a fixed default instead of what this doll had would be
    // noticed.
    dolls[0]->mindBubble->maxScale = 2.4f;  // the scene's value for this doll
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    EXPECT_FALSE(left->boxCollider2D->enabled());
    // The number of loops the seat chose for itself on entry, read before any have been played.
    const int loops = left->loopCounter;
    int loop2 = 0;
    // The comparison adds 1 for a matching event and 0 for any other.
    const engine::ListenerId id = dolls[0]->skeletonAnimation->state()->onEvent.Subscribe(
        [&](engine::TrackEntry&, const engine::SkeletonEvent& e) { loop2 += e.name == "loopEvent2"; });
    StepUntil([&] { return left->state == ToyState::Empty; }, 60);
    dolls[0]->skeletonAnimation->state()->onEvent.Unsubscribe(id);
    ASSERT_EQ(left->state, ToyState::Empty);
    // With 3 loops the event must come 4 times: once per loop and once more as the animation runs
    // on to the way out.
    EXPECT_EQ(loop2, loops + 1) << "one pass per loop, then the way out";
    EXPECT_TRUE(left->boxCollider2D->enabled());
    EXPECT_FLOAT_EQ(dolls[0]->mindBubble->maxScale, 2.4f) << "not shrunk for later bubbles";
    EXPECT_EQ(dolls[0]->State(), AnimalState::Walking);
}

// ---- the foosball table ----

TEST_F(SeatRoomTest, ALoneFoosballPlayerGetsUpAfterEightSecondsAndWalksToTheTablesDestination) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(1, true);
    auto* left = Piece<FurnitureFoosballTable>("ItemsDisplay/FoosballTable/FoosballTableLeft");
    ASSERT_NE(left, nullptr);
    StartLog log(dolls[0]->skeletonAnimation.Get());
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    // The waiting time counts from the moment of seating, which happens at once here because there
    // is no flight.
    const float seated = engine::Time::time();
    EXPECT_TRUE(left->customCollider->enabled());
    StepSeconds(0.5f);
    EXPECT_FALSE(left->foosballTableRend->enabled()) << "the doll draws the table while it plays";
    // The limit is longer than the eight seconds of waiting, so a doll that gets up late fails on
    // the time below and not on a missing log entry.
    StepUntil([&] { return log.Saw(FurnitureFoosballTable::ANIM_GET_UP_1); }, 10);
    EXPECT_TRUE(log.Saw(FurnitureFoosballTable::ANIM_IDLE_1)) << "waiting for a partner";
    EXPECT_NEAR(log.First(FurnitureFoosballTable::ANIM_GET_UP_1) - seated,
                FurnitureFoosballTable::kWaitForPartner, 2 * kFrame);
    // The table's own picture has to be back as soon as the doll starts to get up, not just when
    // the seat is free, since the doll's animation stops drawing it.
    EXPECT_TRUE(left->foosballTableRend->enabled());
    StepUntil([&] { return left->state == ToyState::Empty; }, 5);
    ASSERT_EQ(left->state, ToyState::Empty);
    // The collider is on for as long as the seat is used; left on, it would outlast the player.
    EXPECT_FALSE(left->customCollider->enabled());
    EXPECT_EQ(dolls[0]->State(), AnimalState::Walking);
    EXPECT_FLOAT_EQ(dolls[0]->destination.x, left->customDestination.x);
    EXPECT_FLOAT_EQ(dolls[0]->destination.y, left->customDestination.y);
}

TEST_F(SeatRoomTest, TwoFoosballPlayersPlayWholeSecondsThenOneWinsOneLosesAndOneGoalSounds) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2, true);
    auto* left = Piece<FurnitureFoosballTable>("ItemsDisplay/FoosballTable/FoosballTableLeft");
    auto* right = Piece<FurnitureFoosballTable>("ItemsDisplay/FoosballTable/FoosballTableRight");
    StartLog leftLog(dolls[0]->skeletonAnimation.Get());
    StartLog rightLog(dolls[1]->skeletonAnimation.Get());
    ASSERT_TRUE(left->EquipToy(dolls[0], false, false));
    // Three seconds is well inside the wait for a partner, so the first doll's countdown is
    // running when the second one joins and has to be called off.
    StepSeconds(3);
    ASSERT_TRUE(right->EquipToy(dolls[1], false, false));
    const float gameStart = engine::Time::time();
    // The first doll switches from idling to playing in the same call that seats its partner, with
    // no frame in between.
    EXPECT_EQ(Animation(dolls[0]), FurnitureFoosballTable::ANIM_PLAYING_1);
    EXPECT_EQ(Animation(dolls[1]), FurnitureFoosballTable::ANIM_PLAYING_2);
    StepUntil([&] { return left->state == ToyState::Empty; }, 30);
    ASSERT_EQ(left->state, ToyState::Empty);
    // Checked as soon as the left seat is empty. A walking doll may choose another destination
    // while the right one is still finishing.
    EXPECT_FLOAT_EQ(dolls[0]->destination.x, left->customDestination.x)
        << "the left player walks to the table's point";
    EXPECT_FLOAT_EQ(dolls[0]->destination.y, left->customDestination.y);
    StepUntil([&] { return right->state == ToyState::Empty; }, 30);
    ASSERT_EQ(right->state, ToyState::Empty);

    // Getting up after the game would be fine, so the check rejects just a get-up that started
    // before the partner came.
    EXPECT_FALSE(leftLog.Saw(FurnitureFoosballTable::ANIM_GET_UP_1) &&
                 leftLog.First(FurnitureFoosballTable::ANIM_GET_UP_1) < gameStart)
        << "the first player's wait ended with the partner";
    const bool leftWon = leftLog.Saw(FurnitureFoosballTable::ANIM_WIN_1);
    // Two different booleans mean exactly one of the animations was played: neither both nor none.
    EXPECT_NE(leftWon, leftLog.Saw(FurnitureFoosballTable::ANIM_LOSE_1));
    EXPECT_EQ(rightLog.Saw(FurnitureFoosballTable::ANIM_WIN_2), !leftWon) << "one winner, one loser";
    EXPECT_EQ(rightLog.Saw(FurnitureFoosballTable::ANIM_LOSE_2), leftWon);
    // The game ends where the winning or losing animation starts, so the time of that animation
    // itself is not counted.
    const float end =
        leftLog.First(leftWon ? FurnitureFoosballTable::ANIM_WIN_1 : FurnitureFoosballTable::ANIM_LOSE_1);
    const float game = end - gameStart;
    EXPECT_GE(game, FurnitureFoosballTable::kMinGameSeconds - kFrame);
    EXPECT_LE(game, FurnitureFoosballTable::kMaxGameSeconds + 2 * kFrame);
    // The distance to the nearest whole second must be within two frames, about 0.033 s: 7.02 s
    // would pass and 7.4 s would not.
    EXPECT_NEAR(game, std::round(game), 2 * kFrame) << "a whole number of seconds";
    // Both seats reach the end of the same game, yet the goal may sound once for the table and not
    // once for each player.
    EXPECT_EQ(Starts("FoosballGoal"), 1);
    EXPECT_TRUE(left->foosballTableRend->enabled());
}

// ---- a doll that goes away mid-use ----

// The room cleared under a seated doll frees its seat; the piece undoes what this seat did, and
// a doll on the other seat plays on to its own end.
TEST_F(SeatRoomTest, ADollRemovedFromASeatFreesItAndThePartnerPlaysOn) {
    // The two seats of a piece and a test of what the left seat alone should have undone. It runs
    // while the partner is still using the right seat.
    struct Case {
        const char* left;
        const char* right;
        std::function<bool(TwoSeatFurniture*)> undone;
    };
    // The sofa's test accepts anything, because its light must stay on for the partner. The others
    // look at something that belongs to the left seat.
    const Case cases[] = {
        {"Sofa/SofaLeft", "Sofa/SofaRight", [](TwoSeatFurniture*) { return true; }},
        {"LoungeChairs/LoungeChairsLeft", "LoungeChairs/LoungeChairsRight",
         [](TwoSeatFurniture* p) {
             return static_cast<FurnitureLoungeChairs*>(p)->chairObj->tag == "Untagged";
         }},
        {"ItemsDisplay/Pool/PoolLeft", "ItemsDisplay/Pool/PoolRight",
         [](TwoSeatFurniture* p) { return static_cast<FurniturePool*>(p)->boxCollider2D->enabled(); }},
        {"ItemsDisplay/FoosballTable/FoosballTableLeft", "ItemsDisplay/FoosballTable/FoosballTableRight",
         [](TwoSeatFurniture* p) {
             return !static_cast<FurnitureFoosballTable*>(p)->customCollider->enabled();
         }},
    };
    EnterRoomWithDolls(1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        auto* left = Piece<TwoSeatFurniture>(c.left);
        auto* right = Piece<TwoSeatFurniture>(c.right);
        // Two fresh dolls per piece: one is destroyed while seated and the other has to finish
        // normally. The doll that came with entering the room is not seated here.
        DollBehaviour* gone =
            world().LoadAdult({0, 0, -2}, engine::Quaternion::Identity(), world().gameParent.Get(),
                              AnimalData(1, DollLifeTypes::Adult), false, false);
        DollBehaviour* stays =
            world().LoadAdult({2, 0, -2}, engine::Quaternion::Identity(), world().gameParent.Get(),
                              AnimalData(2, DollLifeTypes::Adult), false, false);
        ASSERT_TRUE(gone && stays);
        ASSERT_TRUE(left->EquipToy(gone, false, false));
        ASSERT_TRUE(right->EquipToy(stays, false, false));
        Step(2);
        engine::Object::Destroy(gone->gameObject());
        // Time for the object to go and for the seat to find out. Nothing calls EndRemove on
        // behalf of the lost doll.
        Step(2);
        EXPECT_EQ(left->state, ToyState::Empty);
        EXPECT_FALSE(left->isUsed);
        EXPECT_TRUE(c.undone(left));
        // Freeing one seat must not reach across to the other, even though the two cooperate
        // during their play.
        EXPECT_EQ(right->animal.Get(), stays) << "the partner stays";
        // The partner may have been in the middle of something shared, such as a game or a talk.
        // It must still come to an end instead of waiting for a doll that no longer exists.
        StepUntil([&] { return right->state == ToyState::Empty; }, 90);
        EXPECT_EQ(right->state, ToyState::Empty) << "and leaves at the end of its own use";
        EXPECT_EQ(stays->State(), AnimalState::Walking);
        // Removes the second doll too, so it cannot wander into the next piece before that one is
        // tested.
        engine::Object::Destroy(stays->gameObject());
        Step(2);
    }
    // A prefix test over the whole log: rfind from 0 finds "[error]" at the start of a line and
    // nowhere else.
    for (const std::string& line : logLines()) EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

// ---- scene data the pieces rely on ----

TEST_F(SeatRoomTest, TheSofaAndTheLoungeChairsListsBeginWithTheirDefaultPose) {
    // Entry 0 is what a seated doll plays first; the pieces recognise their default pose by name,
    // and a doll in another one would loop it for ever.
    for (DollBehaviour* doll : EnterRoomWithDolls(3)) {
        const DollAnimList* lists = doll->dollAnimList.Get();
        ASSERT_NE(lists, nullptr);
        // The entry has to exist before its name is read; an assertion stops the test here, where
        // an expectation would go on and dereference it.
        ASSERT_TRUE(lists->sofaBegin.SpecificAnim(0));
        EXPECT_EQ(lists->sofaBegin.SpecificAnim(0)->Name(), FurnitureSofa::ANIMATION_DEFAULT);
        ASSERT_TRUE(lists->loungeChairsBegin.SpecificAnim(0));
        EXPECT_EQ(lists->loungeChairsBegin.SpecificAnim(0)->Name(), FurnitureLoungeChairs::ANIMATION_DEFAULT);
    }
}

TEST_F(SeatRoomTest, TheFoosballTablesDestinationIsSetByTheSceneInsideTheRoom) {
    EnterRoomWithDolls(1, true);
    auto* left = Piece<FurnitureFoosballTable>("ItemsDisplay/FoosballTable/FoosballTableLeft");
    ASSERT_NE(left, nullptr);
    const engine::Vector2 dest = left->customDestination;
    // False as soon as one coordinate differs from the built-in default, which shows that the
    // scene supplied the value.
    EXPECT_FALSE(dest.x == FurnitureFoosballTable::kDefaultDestination.x &&
                 dest.y == FurnitureFoosballTable::kDefaultDestination.y);
    // The room reaches from -roomWidthLeft to roomWidthRight, and the point must be more than 4
    // units inside both ends. With a left width of 20, for instance, x has to be greater than -16.
    EXPECT_GT(dest.x, 4 - world().roomWidthLeft);
    EXPECT_LT(dest.x, world().roomWidthRight - 4);
    EXPECT_GE(dest.y, -2.4f) << "a depth of the floor";
    EXPECT_LE(dest.y, 1.0f);
}

TEST_F(SeatRoomTest, ADollWithoutDialogThemesSitsWithAnEmptyEmojiList) {
    const std::vector<DollBehaviour*> dolls = EnterRoomWithDolls(2, true);
    // Cleared before seating, because the seats fill their emoji lists from the doll's themes when
    // it sits down.
    for (DollBehaviour* doll : dolls) doll->mindBubble->dialogs.clear();
    auto* sofa = Piece<FurnitureSofa>("Sofa/SofaLeft");
    auto* pool = Piece<FurniturePool>("ItemsDisplay/Pool/PoolLeft");
    ASSERT_TRUE(sofa->EquipToy(dolls[0], false, false));
    ASSERT_TRUE(pool->EquipToy(dolls[1], false, false));
    EXPECT_TRUE(sofa->dialogEmojis.empty());
    EXPECT_TRUE(pool->dialogEmojis.empty());
    EXPECT_TRUE(LogContains("has no dialog themes"));
    // Keeps both pieces running with nothing to show, so that code which takes an emoji from the
    // list gets a chance to meet an empty one.
    StepSeconds(5);
    EXPECT_EQ(sofa->animal.Get(), dolls[0]);
}

}  // namespace
}  // namespace game
