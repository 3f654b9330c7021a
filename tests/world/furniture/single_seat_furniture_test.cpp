// The eight single-seat pieces in the real house room, stepped at 1/60 s: how long each holds the
// doll, how its use ends, what it pays and sends, and what its own sprites, skeletons and sounds do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/skeleton/skeleton_animation.h"
#include "furniture_room_fixture.h"
#include "world/furniture/furniture_arcade.h"
#include "world/furniture/furniture_bed.h"
#include "world/furniture/furniture_closet.h"
#include "world/furniture/furniture_drums.h"
#include "world/furniture/furniture_guitar.h"
#include "world/furniture/furniture_slide.h"
#include "world/furniture/furniture_swing_chair.h"
#include "world/furniture/furniture_vanity_table.h"

namespace game {
namespace {

using engine::AudioEvent;
using engine::Vector3;
using testing::FurnitureRoomTest;

// Length of one step in seconds. Time checks allow a few of these because a change is only seen on
// the step after it happens: 2.5f * kFrame is about 0.042 s.
constexpr float kFrame = 1.0f / 60;

// Every event the doll's skeleton fires, with the game time it fired at.
struct EventLog {
    struct Fired {
        std::string name;
        float time;
    };
    // Kept in firing order, which First relies on to return the earliest match.
    std::vector<Fired> fired;
    engine::ListenerId id = 0;
    engine::Handle<engine::SkeletonAnimation> skeleton;

    // The callback captures this, so a log must stay where it was built until it is destroyed. The
    // skeleton must already have its state, since state() is used at once.
    explicit EventLog(engine::SkeletonAnimation* s) : skeleton(s) {
        id = s->state()->onEvent.Subscribe([this](engine::TrackEntry&, const engine::SkeletonEvent& e) {
            fired.push_back({e.name, engine::Time::time()});
        });
    }
    // Takes the callback off before the log it points to goes away. The handle is tested first,
    // because the skeleton may be gone by then.
    ~EventLog() {
        if (skeleton) skeleton->state()->onEvent.Unsubscribe(id);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Fired& f : fired) n += f.name == name;
        return n;
    }
    // Time of the first firing of `name` after `from` (-1: none).
    float First(const std::string& name, float from = -1) const {
        // The comparison is strict: a firing at exactly `from` is skipped, while the default of -1
        // still lets in one at time 0.
        for (const Fired& f : fired)
            if (f.name == name && f.time > from) return f.time;
        return -1;
    }
};

// Counts over the whole recording, so a second use adds to the first. Either clip counts once:
// "ArcadeWin" matches "ArcadeWin_1" and "ArcadeWin_2".
int Starts(const std::string& effect) {
    int n = 0;
    for (const AudioEvent& e : engine::Audio::recording()->EventsOf(AudioEvent::Kind::Start))
        n += e.clip == effect + "_1" || e.clip == effect + "_2";
    return n;
}

// Gives the backend's own time stamp of the earliest start of either clip, or -1 if neither
// started. The arcade test subtracts it from unscaledTime, so the two must run on the same clock.
float FirstStartTime(const std::string& effect) {
    for (const AudioEvent& e : engine::Audio::recording()->EventsOf(AudioEvent::Kind::Start))
        if (e.clip == effect + "_1" || e.clip == effect + "_2") return e.time;
    return -1;
}

// ---- the timed pieces ----

struct TimedCase {
    // Looks the piece up in the room and also serves as the test's suffix, so it must be unique in
    // the list and valid as a test name.
    const char* piece;
    // True if the doll hops back to beginPos when the use ends; false if it is released at the
    // snap position.
    bool jumpsBack;
    float passLength;  // of the doll's animation
};

class TimedPieceTest : public FurnitureRoomTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedPieceTest, StaysWholeSecondsThenFinishesItsPass) {
    const TimedCase& c = GetParam();
    DollBehaviour* doll = EnterRoomWithDoll();
    ToyBase* piece = Piece(c.piece);
    ASSERT_NE(piece, nullptr);
    Drop(doll, piece);
    StepUntil([&] { return piece->state == ToyState::Equipped; }, 1);
    ASSERT_EQ(piece->state, ToyState::Equipped);
    EXPECT_GE(piece->timeInToy, 7);
    EXPECT_LE(piece->timeInToy, 14);
    EXPECT_FLOAT_EQ(piece->timeInToy, std::floor(piece->timeInToy)) << "whole seconds";
    // Held from the start of the stay, because track 0 may be playing something else when the
    // entry is read after the release.
    const engine::TrackEntryPtr pass = doll->skeletonAnimation->state()->GetCurrent(0);
    ASSERT_TRUE(pass);
    EXPECT_TRUE(pass->loop);
    EXPECT_FLOAT_EQ(pass->animation().duration, c.passLength);

    // The use ends at the end of the pass that runs when the stay is over.
    bool jumped = false;
    // The flag is latched on each step, since the jump is over by the time the piece reaches
    // Removed. Stopping on Empty as well makes a use that skips Removed fail at the check below
    // instead of running out the 30 s.
    const float end = StepUntil(
        [&] {
            jumped = jumped || (piece->state == ToyState::Removing && doll->jumpState == JumpState::InAir);
            return piece->state == ToyState::Removed || piece->state == ToyState::Empty;
        },
        30);
    ASSERT_EQ(piece->state, ToyState::Removed);
    // The hop back takes half a second after the release, so it is taken off to compare all pieces
    // at the moment the use ended.
    const float released = end - (c.jumpsBack ? 0.5f : 0);
    // With a stay of 7 s on the bed, the 6 s animation has run once and is in its second pass, so
    // the release comes at about 12 s. That lies between 7 and 7 + 6 + 0.05 s.
    EXPECT_GE(released, piece->timeInToy);
    EXPECT_LE(released, piece->timeInToy + c.passLength + 3 * kFrame);
    // The track time must end within one pass, not at the sum of the loops: 6 to 6.6 s for the
    // bed, though the doll stayed at least 7 s. The extra 0.6 s is more than the half-second hop
    // before this reading.
    EXPECT_GE(pass->TrackTime(), c.passLength) << "the pass played to its end";
    EXPECT_LT(pass->TrackTime(), c.passLength + 0.6f);
    EXPECT_EQ(jumped, c.jumpsBack);
    const Vector3 at = doll->transform()->position();
    // Only x and y are compared with this point; depth is left unchecked.
    const Vector3 expected = c.jumpsBack ? piece->beginPos : piece->toySnapPosition->position();
    EXPECT_NEAR(at.x, expected.x, 0.02f);
    EXPECT_NEAR(at.y, expected.y, 0.02f);
    EXPECT_EQ(doll->State(), AnimalState::Walking);
}

INSTANTIATE_TEST_SUITE_P(Furniture, TimedPieceTest,
                         ::testing::Values(TimedCase{"Bed", false, 6}, TimedCase{"Drums", true, 5},
                                           TimedCase{"Guitar", false, 5}),
                         [](const auto& p) { return std::string(p.param.piece); });

TEST_F(FurnitureRoomTest, TheBedCoversFadeAwayWhileTheDollLiesThere) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* bed = Piece<FurnitureBed>("Bed");
    // Guards the index below; a failed ASSERT leaves the test before the list is read.
    ASSERT_EQ(bed->bedObjects.size(), 1u);
    engine::SpriteRenderer* covers = bed->bedObjects[0].Get();
    ASSERT_TRUE(bed->EquipToy(doll, false, false));
    StepSeconds(0.4f);
    EXPECT_FALSE(covers->enabled());
    EXPECT_FLOAT_EQ(covers->color.a, 0);
    // The longest stay, 14 s, falls in the third 6 s pass and so ends at 18 s, inside this limit.
    // The renderer is back on as soon as the piece leaves Equipped, while full alpha is required
    // only 0.4 s later.
    StepUntil([&] { return bed->state != ToyState::Equipped; }, 25);
    EXPECT_TRUE(covers->enabled());
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(covers->color.a, 1);
}

// Uses the kit twice, first by a walk-in and then by a drop, to separate the hit, sent both times,
// from the coin, paid for the drop alone.
TEST_F(FurnitureRoomTest, TheDrumsSendTheHitForEveryUseButPayOnlyForADroppedDoll) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* drums = Piece<FurnitureDrums>("Drums");
    const int coins = Coins();
    WalkPast(doll, drums);
    StepUntil([&] { return drums->state != ToyState::Empty; }, 6);
    ASSERT_EQ(drums->state, ToyState::Equipped);
    EXPECT_EQ(FurnitureHits("Drums"), 1);
    EXPECT_EQ(drums->skeAnim->gameObject()->tag, "Doll") << "the kit plays";
    for (const auto& light : drums->discoLights) EXPECT_TRUE(light->enabled());
    // Longer than the 1.1 s within which the dropped doll's coin must arrive below, so a coin for
    // the walk-in would have shown up by now.
    StepSeconds(1.5f);
    EXPECT_EQ(Coins(), coins) << "a doll that walked in pays nothing";

    // The kit must be free again before the drop, or the second use could not begin.
    StepUntil([&] { return drums->state == ToyState::Empty; }, 30);
    ASSERT_EQ(drums->state, ToyState::Empty);
    EXPECT_EQ(drums->skeAnim->gameObject()->tag, "Untagged");
    for (const auto& light : drums->discoLights) EXPECT_FALSE(light->enabled());
    Drop(doll, drums);
    // The second hit is expected while the doll is still being seated, not once it is Equipped.
    EXPECT_EQ(drums->state, ToyState::Equipping);
    EXPECT_EQ(FurnitureHits("Drums"), 2);
    StepSeconds(1.1f);
    EXPECT_EQ(Coins(), coins + 1);
}

TEST_F(FurnitureRoomTest, TheGuitarIsHiddenWhileItIsPlayed) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* guitar = Piece<FurnitureGuitar>("Guitar");
    ASSERT_TRUE(guitar->EquipToy(doll, false, false));
    EXPECT_FALSE(guitar->spriteRenderer->enabled());
    // The collider is switched opposite to the sprite: on while the guitar is hidden, off once it
    // is back.
    EXPECT_TRUE(guitar->sphereCollider->enabled());
    StepUntil([&] { return guitar->state == ToyState::Empty; }, 25);
    EXPECT_TRUE(guitar->spriteRenderer->enabled());
    EXPECT_FALSE(guitar->sphereCollider->enabled());
}

// ---- the arcade ----

class ArcadeTest : public FurnitureRoomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArcadeTest, ElevenGamesThenAWinPaysOneCoinASecondLaterAndALossNothing) {
    const bool win = GetParam();
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* arcade = Piece<FurnitureArcade>("Arcade");
    std::vector<std::string> games;
    engine::AnimationState* machine = arcade->arcadeSkeAnim->state();
    // Listens to the machine's skeleton, not the doll's. The callback holds references to locals
    // of this test.
    const engine::ListenerId id = machine->onStart.Subscribe([&](engine::TrackEntry& e) {
        // rfind with position 0 is a prefix test, so "objectArcade1" is recorded and "idle" is
        // not.
        if (e.animationName().rfind("objectArcade", 0) == 0) games.push_back(e.animationName());
    });
    const int coins = Coins();
    ASSERT_TRUE(arcade->EquipToy(doll, false, false));
    // Set after EquipToy, so that nothing the call does to the flag can replace the case under
    // test.
    arcade->win = win;
    EXPECT_EQ(arcade->arcadeSkeAnim->gameObject()->tag, "FurnitureLight");

    float coinAt = -1;
    StepUntil(
        [&] {
            // Latches the first step on which the count differs. Unscaled time is used to match
            // the stamp from FirstStartTime.
            if (coinAt < 0 && Coins() != coins) coinAt = engine::Time::unscaledTime();
            return arcade->state == ToyState::Empty;
        },
        60);
    // Done before the ASSERTs below, which leave the test on failure and would otherwise keep a
    // callback referring to a dead list.
    machine->onStart.Unsubscribe(id);
    ASSERT_EQ(arcade->state, ToyState::Empty);
    ASSERT_EQ(games.size(), 11u);
    EXPECT_EQ(games.back(), "objectArcade1") << "the last game is the first animation";
    EXPECT_EQ(Starts("ArcadeWin"), win ? 1 : 0);
    EXPECT_EQ(Starts("ArcadeLose"), win ? 0 : 1);
    EXPECT_EQ(arcade->arcadeSkeAnim->gameObject()->tag, "Untagged");
    EXPECT_EQ(arcade->arcadeSkeAnim->state()->GetCurrent(0)->animationName(), "idle");
    // Gives a late coin time to arrive, so a loss that paid after the machine was free would be
    // caught too.
    StepSeconds(1.2f);
    EXPECT_EQ(Coins(), coins + (win ? 1 : 0));
    if (win) {
        // coinAt is filled only while the machine is in use. A coin paid after it turned Empty
        // would leave -1 here and fail.
        EXPECT_NEAR(coinAt - FirstStartTime("ArcadeWin"), 1, 2.5f * kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Furniture, ArcadeTest, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "Win" : "Loss"); });

// ---- the closet ----

struct ClosetCase {
    const char* name;
    RandomAnim outfits;
    float firstSection, secondSection;  // seconds from "startEvent2" to "startEvent3", and on to "endEvent"
};

class ClosetTest : public FurnitureRoomTest, public ::testing::WithParamInterface<ClosetCase> {};

TEST_P(ClosetTest, ShowsTheFirstOutfitTheSecondOrBoth) {
    const ClosetCase& c = GetParam();
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* closet = Piece<FurnitureCloset>("Closet");
    EventLog log(doll->skeletonAnimation.Get());
    ASSERT_TRUE(closet->EquipToy(doll, false, false));
    // Set after the equip, as in the arcade test, so the case decides which outfits are shown.
    closet->randomAnim = c.outfits;
    EXPECT_EQ(closet->closetSkeAnim->gameObject()->tag, "FurnitureLight");
    StepUntil([&] { return closet->state == ToyState::Empty; }, 15);
    ASSERT_EQ(closet->state, ToyState::Empty);
    const float s2 = log.First("startEvent2");
    const float s3 = log.First("startEvent3");
    const float end = log.First("endEvent");
    // First returns -1 for an event that did not fire. A missing "startEvent3" then fails the next
    // check, as the difference is -1 or less.
    ASSERT_GE(s2, 0);
    // A skipped section still fires its closing event, practically at once. For CLOTH_TWO,
    // "startEvent3" follows "startEvent2" within 0.042 s, and "endEvent" comes 1.5 s later.
    EXPECT_NEAR(s3 - s2, c.firstSection, 2.5f * kFrame);
    EXPECT_NEAR(end - s3, c.secondSection, 2.5f * kFrame);
    EXPECT_EQ(closet->closetSkeAnim->gameObject()->tag, "Untagged");
    EXPECT_EQ(closet->closetSkeAnim->state()->GetCurrent(0)->animationName(), "idle");
}

INSTANTIATE_TEST_SUITE_P(Furniture, ClosetTest,
                         ::testing::Values(ClosetCase{"First", RandomAnim::CLOTH_ONE, 1.5f, 0},
                                           ClosetCase{"Second", RandomAnim::CLOTH_TWO, 0, 1.5f},
                                           ClosetCase{"Both", RandomAnim::CLOTH_ONE_AND_TWO, 1.5f, 1.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- looped sections: the swing chair and the slide ----

struct LoopCase {
    const char* piece;
    // Reads the counter through the piece's own class, as each cast below names a different type.
    // The cast is unchecked, so the name and the function must belong to the same piece.
    std::function<int(ToyBase*)> extraLoops;
};

class LoopedPieceTest : public FurnitureRoomTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopedPieceTest, RepeatsItsSectionTwoToFiveExtraTimes) {
    const LoopCase& c = GetParam();
    DollBehaviour* doll = EnterRoomWithDoll();
    ToyBase* piece = Piece(c.piece);
    EventLog log(doll->skeletonAnimation.Get());
    ASSERT_TRUE(piece->EquipToy(doll, false, false));
    // Read before any step, so the number is the one chosen for this use even if the piece changes
    // it while looping.
    const int extra = c.extraLoops(piece);
    EXPECT_GE(extra, 2);
    EXPECT_LE(extra, 5);
    StepUntil([&] { return piece->state == ToyState::Empty; }, 30);
    ASSERT_EQ(piece->state, ToyState::Empty);
    // The section plays once in its own right and then once per extra loop: a counter of 3 gives
    // four "endEvent" firings.
    EXPECT_EQ(log.Count("endEvent"), extra + 1);
    EXPECT_EQ(doll->State(), AnimalState::Walking);
}

INSTANTIATE_TEST_SUITE_P(
    Furniture, LoopedPieceTest,
    ::testing::Values(LoopCase{"SwingChair", [](ToyBase* p) { return static_cast<FurnitureSwingChair*>(p)->loopCounter; }},
                      LoopCase{"Slide", [](ToyBase* p) { return static_cast<FurnitureSlide*>(p)->loopCounter; }}),
    [](const auto& p) { return std::string(p.param.piece); });

TEST_F(FurnitureRoomTest, TheSwingChairHidesTheEmptyChairWhileTheDollSwings) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* swing = Piece<FurnitureSwingChair>("SwingChair");
    ASSERT_TRUE(swing->EquipToy(doll, false, false));
    // The chair goes out of sight only with the next step, so hiding it is not part of the equip
    // call itself.
    EXPECT_TRUE(swing->spriteRenderer->enabled()) << "until the end of the frame";
    Step();
    EXPECT_FALSE(swing->spriteRenderer->enabled());
    StepUntil([&] { return swing->state == ToyState::Empty; }, 30);
    EXPECT_TRUE(swing->spriteRenderer->enabled());
}

TEST_F(FurnitureRoomTest, TheSlideLaunchesAndLandsOncePerUseAlsoWhenAWalkInFollowsADrop) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* slide = Piece<FurnitureSlide>("Slide");
    Drop(doll, slide);
    StepUntil([&] { return slide->state == ToyState::Empty; }, 30);
    ASSERT_EQ(slide->state, ToyState::Empty);
    // These counts run on through the test, so the second use below is expected to bring each to
    // 2.
    EXPECT_EQ(Starts("PoolSlide"), 1);
    EXPECT_EQ(Starts("PoolFlotie"), 1);
    EXPECT_EQ(Starts("BallJump"), 1) << "the doll hopped off";
    StepSeconds(3);  // the cool-down for this piece
    WalkPast(doll, slide);
    StepUntil([&] { return slide->state != ToyState::Empty; }, 6);
    ASSERT_EQ(slide->state, ToyState::Equipped);
    EXPECT_EQ(Starts("PoolSlide"), 2) << "the walk-in use launches too";
    StepUntil([&] { return slide->state == ToyState::Empty; }, 30);
    // Checked again after the use has ended, to show that the launch did not sound a second time
    // on the way.
    EXPECT_EQ(Starts("PoolSlide"), 2);
    EXPECT_EQ(Starts("PoolFlotie"), 2);
}

// ---- the vanity table ----

TEST_F(FurnitureRoomTest, TheVanityTableMakesAsManySectionJumpsAsItsCountThenEnds) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* vanity = Piece<FurnitureVanityTable>("VanityTable");
    EventLog log(doll->skeletonAnimation.Get());
    ASSERT_TRUE(vanity->EquipToy(doll, false, false));
    // Taken right after the equip and kept, to be compared with the jumps counted at the end.
    const int count = vanity->loopCount;
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 8);
    EXPECT_EQ(doll->sortingGroup->sortingOrder, -1) << "behind the table";
    EXPECT_FALSE(vanity->makeUpContainer->activeSelf());
    for (const auto& part : vanity->vanityObjects) EXPECT_EQ(part->tag, "FurnitureLight");
    StepUntil([&] { return vanity->state == ToyState::Empty; }, 60);
    ASSERT_EQ(vanity->state, ToyState::Empty);
    // The use must end on exactly the chosen number of jumps: a count of 4 means four, neither
    // three nor five.
    EXPECT_EQ(vanity->sectionJumps, count);
    EXPECT_TRUE(vanity->makeUpContainer->activeSelf());
    EXPECT_EQ(doll->sortingGroup->sortingOrder, 0);
    for (const auto& part : vanity->vanityObjects) EXPECT_EQ(part->tag, "Untagged");
}

TEST_F(FurnitureRoomTest, MakeUpSoundsRightAfterASectionJumpAreSilent) {
    DollBehaviour* doll = EnterRoomWithDoll();
    auto* vanity = Piece<FurnitureVanityTable>("VanityTable");
    ASSERT_TRUE(vanity->EquipToy(doll, false, false));
    engine::TrackEntryPtr entry = doll->skeletonAnimation->state()->GetCurrent(0);
    engine::SkeletonEvent powder;
    powder.name = "soundPowder";
    // Makes a section jump by hand and then passes in the event on the same frame, so the test
    // need not wait for the animation to land on one.
    vanity->PlayRandomAnimation(true);
    vanity->HandleAnimationEvents(*entry, powder);
    // Steps once before counting, so that a sound started late in the frame is not missed.
    Step();
    EXPECT_EQ(Starts("MakeupPowder"), 0);
    // Six steps later the same event is heard. The total goes from 0 to 1, so the earlier one was
    // dropped, not delayed.
    StepSeconds(0.1f);
    vanity->HandleAnimationEvents(*entry, powder);
    Step();
    EXPECT_EQ(Starts("MakeupPowder"), 1);
}

}  // namespace
}  // namespace game
