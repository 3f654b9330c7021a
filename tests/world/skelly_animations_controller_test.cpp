/*
 * Drives a doll's animation controller and weighted animation lists, and checks the skins, facing,
 * track state and picks that result. The doll tests build a skeleton from the JSON below, start an
 * animation through the controller and step the engine, because skin and loop events fire as the
 * renderer advances; then they read the skeleton and its animation state. The list tests first map
 * given rolls to entries, without randomness, then check the shares over many draws.
 */
#include "world/skelly_animations_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/engine_test.h"
#include "world/animation_list_base.h"
#include "world/skelly_graphic_animations_controller.h"
#include "world/weighted_anim_list.h"

namespace game {
namespace {

// Lumira has a left and a right side skin while Mimsel has only a right one, which gives the tests
// an asymmetric and a symmetric doll. In bed the section from 1 to 3 can loop and 2 seconds follow
// it; noLoop has an end event but no loop point.
constexpr const char* kSkeleton = R"({
  "slots": [{"name": "body", "attachment": "body"}, {"name": "eyes", "attachment": "eyes"}],
  "skins": {
    "default": {"eyes": ["eyes"]},
    "Lumira_front": {"body": ["body"]}, "Lumira_sideRight": {"body": ["body"]},
    "Lumira_sideLeft": {"body": ["body"]},
    "Mimsel_front": {"body": ["body"]}, "Mimsel_sideRight": {"body": ["body"]}
  },
  "animations": {
    "idle": {"duration": 2, "events": [{"name": "skin-front", "time": 0}]},
    "walk": {"duration": 1, "events": [{"name": "skin-sideRight", "time": 0}]},
    "bed": {"duration": 5, "events": [{"name": "loopEvent", "time": 1}, {"name": "endEvent", "time": 3}]},
    "noLoop": {"duration": 3, "events": [{"name": "endEvent", "time": 2}]}
  }
})";

class SkellyAnimationsControllerTest : public testsupport::EngineTest {
protected:
    // Can be called again within a test: renderer then points to the new doll and the controller
    // is replaced, while the former doll stays in the scene. A failed ASSERT leaves only this
    // function, not the calling test.
    void Make(const std::string& skin) {
        engine::GameObject* go = engine::GameObject::Create("Doll");
        renderer = go->AddComponent<engine::SkeletonAnimation>();
        renderer->initialSkinName = skin;
        ASSERT_TRUE(renderer->SetSkeletonData(engine::SkeletonData::FromJsonText(kSkeleton, "test")));
        controller = std::make_unique<SkellyAnimationsController>(renderer);
    }
    engine::Skeleton& skel() { return *renderer->skeleton(); }
    engine::AnimationState& state() { return *renderer->state(); }

    engine::SkeletonAnimation* renderer = nullptr;
    std::unique_ptr<SkellyAnimationsController> controller;
};

TEST_F(SkellyAnimationsControllerTest, StemAndCustomWalk) {
    Make("Lumira_front");
    EXPECT_EQ(controller->charName, "Lumira");
    EXPECT_TRUE(controller->playCustomWalkAnim());
    Make("Mimsel_front");
    EXPECT_EQ(controller->charName, "Mimsel");
    EXPECT_FALSE(controller->playCustomWalkAnim());
}

// The walk event names only skin-sideRight, so a left skin is the controller's choice. Lumira gets
// it when the direction is Left or forceLeftSide is set; Mimsel, with no left skin in the data,
// stays on the right one in both cases.
TEST_F(SkellyAnimationsControllerTest, SideSkinFollowsFacingForNonSymmetricDollsOnly) {
    struct Case {
        const char* stem;
        Direction dir;
        bool forceLeft;
        const char* skin;
    };
    const Case cases[] = {
        {"Lumira", Direction::Left, false, "Lumira_sideLeft"},
        {"Lumira", Direction::Right, false, "Lumira_sideRight"},
        {"Lumira", Direction::Right, true, "Lumira_sideLeft"},
        {"Mimsel", Direction::Left, false, "Mimsel_sideRight"},
        {"Mimsel", Direction::Right, true, "Mimsel_sideRight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " " + c.skin);
        Make(std::string(c.stem) + "_front");
        controller->forceLeftSide = c.forceLeft;
        controller->PlayAnimationByName("walk", 0, true, c.dir);
        Step();
        EXPECT_EQ(skel().skinName(), c.skin);
        // "skin-front" turns the doll back.
        controller->PlayAnimationByName("idle", 0, true, Direction::Neutral);
        Step();
        EXPECT_EQ(skel().skinName(), std::string(c.stem) + "_front");
    }
}

TEST_F(SkellyAnimationsControllerTest, SkinEventForTheCurrentSkinKeepsTheSlots) {
    Make("Lumira_front");
    // The emptied attachment is a marker, since a reset to setup pose would bring "eyes" back.
    // Idle asks for the front skin the doll already wears, so the marker must survive until walk
    // really changes the skin.
    skel().FindSlot("eyes")->attachment = "";
    controller->PlayAnimationByName("idle", 0, true, Direction::Right);
    Step();
    EXPECT_EQ(skel().FindSlot("eyes")->attachment, "") << "same skin: slots untouched";
    controller->PlayAnimationByName("walk", 0, true, Direction::Right);
    Step();
    EXPECT_EQ(skel().skinName(), "Lumira_sideRight");
    EXPECT_EQ(skel().FindSlot("eyes")->attachment, "eyes") << "a new skin puts the slots into setup pose";
}

TEST_F(SkellyAnimationsControllerTest, SetSkinAndSetLeftSkin) {
    Make("Lumira_front");
    controller->SetLeftSkin();
    EXPECT_EQ(skel().skinName(), "Lumira_sideLeft");
    controller->SetSkin("_sideRight");
    EXPECT_EQ(skel().skinName(), "Lumira_sideRight");
    Make("Mimsel_front");
    controller->SetLeftSkin();
    EXPECT_EQ(skel().skinName(), "Mimsel_front") << "a symmetric doll keeps its skin";
}

// Facing is the sign of scaleX. Neutral is called after Left, not first, to show that it keeps the
// last facing instead of going back to 1.
TEST_F(SkellyAnimationsControllerTest, Turn) {
    Make("Lumira_front");
    controller->Turn(Direction::Left);
    EXPECT_EQ(skel().scaleX, -1);
    controller->Turn(Direction::Neutral);
    EXPECT_EQ(skel().scaleX, -1);
    controller->Turn(Direction::Right);
    EXPECT_EQ(skel().scaleX, 1);
}

TEST_F(SkellyAnimationsControllerTest, TrackRecords) {
    Make("Lumira_front");
    // Asking for a new index makes the record and puts an empty animation on that track, so the
    // record has an entry from the start. Tracks below it are not filled in.
    SkellyTrack& t2 = controller->GetTrackByIndex(2);
    EXPECT_EQ(t2.index, 2);
    EXPECT_EQ(t2.timeScale, 1);
    ASSERT_TRUE(t2.track);
    EXPECT_TRUE(t2.track->IsEmptyAnimation());
    EXPECT_EQ(state().GetCurrent(2), t2.track);
    EXPECT_FALSE(state().GetCurrent(0)) << "track 0 untouched";
    EXPECT_EQ(&controller->GetTrackByIndex(2), &t2) << "made once";

    SkellyTrack& t0 = controller->GetTrackByIndex(0);
    // Set before anything plays: the record keeps the 0.5 and hands it to the walk entry when that
    // starts. Pausing sets the entry's own scale to 0, so continueT needs the stored value to
    // restore it.
    t0.setTimeScale(0.5f);
    engine::TrackEntryPtr walk =
        controller->PlayAnimation(controller->AddRef("walk", 0), true, Direction::Neutral);
    ASSERT_TRUE(walk);
    EXPECT_EQ(t0.track, walk);
    EXPECT_EQ(walk->timeScale, 0.5f);
    engine::TrackEntryPtr queued = controller->AddToPlaySequenceByName("idle", 0, false, 0);
    ASSERT_TRUE(queued);
    EXPECT_EQ(t0.track, walk) << "queuing leaves the record";
    EXPECT_EQ(walk->Next(), queued.get());
    t0.pause();
    EXPECT_EQ(walk->timeScale, 0);
    t0.continueT();
    EXPECT_EQ(walk->timeScale, 0.5f);

    controller->ClearTrack(t0);
    ASSERT_TRUE(t0.track);
    EXPECT_TRUE(t0.track->IsEmptyAnimation());
    EXPECT_EQ(t0.track->timeScale, 0.5f);
    controller->PlayAnimationByName("walk", 0, true, Direction::Neutral);
    controller->RemoveAnimation(controller->AddRef("walk", 0));
    EXPECT_TRUE(state().GetCurrent(0)->IsEmptyAnimation());
}

// animationIndex is the next track to hand out. Without an index AddRef takes it and moves on, so
// two calls leave 2. A given index sets the counter to one past it, even backwards: 5 leaves 6,
// then 0 leaves 1.
TEST_F(SkellyAnimationsControllerTest, AddRefNumbersTracks) {
    Make("Lumira_front");
    EXPECT_EQ(controller->AddRef(AnimationReferenceAsset{"idle"}).index, 0);
    EXPECT_EQ(controller->AddRef(AnimationReferenceAsset{"walk"}).index, 1);
    EXPECT_EQ(controller->animationIndex, 2);
    SkellyAni byName = controller->AddRef("bed", 5);
    EXPECT_EQ(byName.index, 5);
    EXPECT_EQ(byName.Name(), "bed");
    EXPECT_EQ(controller->animationIndex, 6);
    auto list = controller->AddRef(std::vector<AnimationReferenceAsset>{{"idle"}, {"walk"}}, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Name(), "walk");
    EXPECT_EQ(list[1].index, 0);
    EXPECT_EQ(controller->animationIndex, 1);
}

// Playback runs from 0 to 3, then jumps back to 1, so a round takes 2 seconds. endEvent falls near
// 3, 5 and 7, three times in the 8 seconds, and the end of the animation at 5 stays out of reach.
TEST_F(SkellyAnimationsControllerTest, LoopEventsReplayTheSectionUntilStopped) {
    Make("Lumira_front");
    std::map<std::string, int> fired;
    int completes = 0;
    state().onEvent.Subscribe([&](engine::TrackEntry&, const engine::SkeletonEvent& e) { ++fired[e.name]; });
    state().onComplete.Subscribe([&](engine::TrackEntry&) { ++completes; });
    engine::TrackEntryPtr bed = controller->PlayAnimationByName("bed", 0, true, Direction::Right);
    controller->HandleLoopEvents();
    EXPECT_EQ(controller->events.size(), 2u);
    ASSERT_TRUE(controller->GetEvent("loopEvent"));
    EXPECT_FALSE(controller->GetEvent("startEvent"));
    StepSeconds(8);
    EXPECT_EQ(completes, 0) << "never reaches the end while replaying";
    EXPECT_GE(fired["endEvent"], 3);
    // The first pass reaches the loop point from the start; every jump back replays it.
    EXPECT_GE(fired["loopEvent"], fired["endEvent"]);
    EXPECT_LE(fired["loopEvent"], fired["endEvent"] + 1);
    EXPECT_GE(bed->TrackTime(), 1);
    EXPECT_LE(bed->TrackTime(), 3.05f);

    controller->StopHandlingLoopEvents();
    // The track stands near 2 here and needs about 3 more seconds to reach its end at 5.
    StepSeconds(5);
    EXPECT_GE(completes, 1) << "runs past endEvent to its end";
}

TEST_F(SkellyAnimationsControllerTest, MissingLoopEventLogsAndPlaysOn) {
    Make("Lumira_front");
    engine::TrackEntryPtr e = controller->PlayAnimationByName("noLoop", 0, false, Direction::Right);
    controller->HandleLoopEvents();
    StepSeconds(2.5f);
    EXPECT_TRUE(LogContains("Event loopEvent not found!"));
    EXPECT_GT(e->TrackTime(), 2.3f);
}

TEST_F(SkellyAnimationsControllerTest, ControllerGoneBeforeItsSkeleton) {
    Make("Lumira_front");
    controller->PlayAnimationByName("walk", 0, true, Direction::Left);
    controller->HandleLoopEvents();
    // Destroyed before the first frame, so the walk's skin event at time 0 is still to come. The
    // controller must have dropped its subscriptions by then, or the event would call into a dead
    // object.
    controller.reset();
    StepSeconds(2);  // the renderer fires events with no controller listening
    EXPECT_EQ(skel().skinName(), "Lumira_front");
}

TEST_F(SkellyAnimationsControllerTest, DestroyedRendererMakesCallsNoOps) {
    Make("Lumira_front");
    // Here the controller outlives its renderer. GetTrackByIndex still returns a record, but one
    // with no entry in it, and the last three calls have only to run without crashing.
    engine::Object::DestroyImmediate(renderer->gameObject());
    EXPECT_FALSE(controller->PlayAnimationByName("walk", 0, true, Direction::Left));
    EXPECT_FALSE(controller->GetTrackByIndex(1).track);
    controller->HandleLoopEvents();
    controller->SetSkin("_sideRight");
    controller.reset();
}

// ---- weighted lists ----

WeightedAnimList ListOf(std::initializer_list<std::pair<int, bool>> entries) {
    WeightedAnimList list;
    int i = 0;
    for (auto [weight, inToy] : entries)
        list.Add(SkellyAni{"", "anim" + std::to_string(i++), 0}, weight, inToy);
    return list;
}

// Rolls run from 0 up to and including the total weight, so the reported sum is one more than the
// weights add up to. The pick is the first entry whose running total reaches the roll: for weights
// 3 and 1 the totals are 3 and 4, so rolls 0 to 3 give entry 0 and roll 4 gives entry 1. Roll 0
// picks the first entry even when its weight is 0.
TEST(WeightedAnimListTest, WeightedRollTable) {
    struct Case {
        std::initializer_list<std::pair<int, bool>> entries;
        int sum;
        std::vector<int> indexByRoll;  // for r = 0 .. sum - 1
    };
    const Case cases[] = {
        {{{3, true}, {1, true}}, 5, {0, 0, 0, 0, 1}},
        {{{0, true}, {2, true}}, 3, {0, 1, 1}},
        {{{1, true}, {0, true}, {2, true}}, 4, {0, 0, 2, 2}},
        {{{2, true}}, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        WeightedAnimList list = ListOf(c.entries);
        EXPECT_EQ(list.GetSumOfWeights(), c.sum);
        for (int r = 0; r < c.sum; ++r) EXPECT_EQ(list.IndexForRoll(r), c.indexByRoll[r]) << "r = " << r;
    }
}

TEST(WeightedAnimListTest, InToyRollTable) {
    // Entry 1 may not play in furniture: the three others are 0, 2 and 3.
    WeightedAnimList list = ListOf({{1, true}, {1, false}, {1, true}, {1, true}});
    EXPECT_EQ(list.InToyCount(), 3);
    // The roll is rounded to a position among the allowed entries, with halves going to the even
    // number: 0.5 becomes 0, but 1.5 becomes 2. Position 1 is then entry 2, and position 2 is
    // entry 3.
    const std::pair<float, int> rolls[] = {{0, 0},    {0.49f, 0}, {0.5f, 0}, {0.51f, 2},
                                           {1.5f, 3}, {1.49f, 2}, {2, 3}};
    for (auto [x, index] : rolls) EXPECT_EQ(list.InToyIndexForRoll(x), index) << "x = " << x;
}

class WeightedDrawTest : public testsupport::EngineTest {};

TEST_F(WeightedDrawTest, DrawsFollowTheRolls) {
    WeightedAnimList list = ListOf({{3, true}, {1, true}});
    int first = 0;
    const int n = 10000;
    for (int i = 0; i < n; ++i) first += list.RandomAnim(false)->Name() == "anim0" ? 1 : 0;
    EXPECT_NEAR(first / double(n), 0.8, 0.02) << "4 of 5";

    // Zero weights show that this draw ignores them. The roll spans 0 to 2 and is rounded, so each
    // end entry gets half a unit, a quarter of the range, and the middle one gets a full unit.
    WeightedAnimList toy = ListOf({{0, true}, {0, true}, {0, true}});
    std::map<std::string, int> counts;
    for (int i = 0; i < n; ++i) ++counts[toy.RandomAnim(true)->Name()];
    EXPECT_NEAR(counts["anim0"] / double(n), 0.25, 0.02);
    EXPECT_NEAR(counts["anim1"] / double(n), 0.5, 0.02);
    EXPECT_NEAR(counts["anim2"] / double(n), 0.25, 0.02);
}

TEST_F(WeightedDrawTest, EmptyDrawsGiveNone) {
    EXPECT_FALSE(WeightedAnimList().RandomAnim(false));
    EXPECT_FALSE(WeightedAnimList().RandomAnim(true));
    EXPECT_FALSE(ListOf({{5, false}, {1, false}}).RandomInToyOnlyAnim()) << "no entry may play in furniture";
    EXPECT_EQ(ListOf({{5, false}, {1, true}}).RandomInToyOnlyAnim()->Name(), "anim1");
}

TEST_F(WeightedDrawTest, AnimSpecificAndChain) {
    WeightedAnimList list = ListOf({{1, true}, {9, true}});
    // A weighted draw would give anim1 for 9 rolls of 11, so twenty hits in a row show that the
    // index is obeyed. By contrast, -1 below asks for a random draw.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list.Anim(1)->Name(), "anim1");
    EXPECT_TRUE(list.Anim(-1));
    EXPECT_FALSE(list.SpecificAnim(2));
    EXPECT_TRUE(LogContains("WeightedAnimList: no entry 2 in a list of 2"));
    EXPECT_FALSE(list.Anim(-2));

    WeightedAnimList other;
    other.Add(SkellyAni{"", "first", 0}, 1, true);
    WeightedAnimList chained = list.Chain(other);
    ASSERT_EQ(chained.Count(), 3);
    EXPECT_EQ(chained[0].animation.Name(), "first");
    EXPECT_EQ(chained[2].animation.Name(), "anim1");
}

TEST_F(SkellyAnimationsControllerTest, InterfaceControllerMirrorsTheFacing) {
    Make("Lumira_front");
    SkellyGraphicAnimationsController ui(renderer);
    SkellyAni walk = ui.AddRef(AnimationReferenceAsset{"walk"}, 1);
    EXPECT_EQ(ui.animationIndex, 2);
    // The facing is the reverse of the other controller's: Right gives scaleX -1 and Left gives 1.
    // PlayAnimation turns the doll itself, with no Turn call.
    engine::TrackEntryPtr e = ui.PlayAnimation(walk, true, Direction::Right);
    ASSERT_TRUE(e);
    EXPECT_EQ(skel().scaleX, -1);
    EXPECT_EQ(ui.GetTrackByIndex(1).track, e);
    EXPECT_EQ(state().GetCurrent(1), e);
    ui.Turn(Direction::Left);
    EXPECT_EQ(skel().scaleX, 1);
    ui.Turn(Direction::Neutral);
    EXPECT_EQ(skel().scaleX, 1);
}

TEST_F(SkellyAnimationsControllerTest, AddRefsBuildsAWeightedListOnOneTrack) {
    Make("Lumira_front");
    AnimationListBase* list = renderer->gameObject()->AddComponent<AnimationListBase>();
    EXPECT_FALSE(list->Init());
    // The entry of weight 7 is there to be lost: AddRefs empties the list even when it has no
    // controller to build new entries with.
    WeightedAnimList anims = ListOf({{7, true}});
    list->AddRefs(anims, {{{"idle"}, 3, true}}, 0);
    EXPECT_EQ(anims.Count(), 0) << "no controller yet";
    // Ownership moves to the component, so the fixture's controller is null from here on.
    list->actions = std::shared_ptr<SkellyAnimationsController>(std::move(controller));
    list->AddRefs(anims, {{{"idle"}, 3, true}, {{"walk"}, 1, false}}, 0);
    ASSERT_EQ(anims.Count(), 2);
    EXPECT_EQ(anims[0].animation.Name(), "idle");
    EXPECT_EQ(anims[0].weight, 3);
    EXPECT_EQ(anims[1].animation.index, 0);
    EXPECT_FALSE(anims[1].playInToy);
    EXPECT_EQ(list->actions->animationIndex, 1);
}

}  // namespace
}  // namespace game
