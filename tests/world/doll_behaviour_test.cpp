// The doll actor in a small room: a floor box tagged "Bottom" rotated so that its top is the plane
// y = z / 2.7475, the house camera and input, and dolls made from the real doll template with
// the real skeleton files. Stepped at 1/60 s.
#include "world/doll_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/skeleton/skeleton_data.h"
#include "foundation/saved_data.h"
#include "world/black_light_toggle.h"
#include "world/doll_anim_list.h"
#include "world/doll_prefab.h"
#include "world/room_input_fixture.h"
#include "world/trash_behaviour.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kFloorLayer = 21;

// Room shared by the doll tests. Spawn puts a finished doll on the floor, TouchAt builds a touch
// to hand to a doll directly, and tests that call Down, Move and Up go through the room's input
// instead.
class DollRoomTest : public testing::RoomInputTest {
protected:
    void SetUp() override {
        RoomInputTest::SetUp();
        Kelvanto::SavedData::Init();
        world->roomWidthLeft = 20;
        world->roomWidthRight = 80;
        world->groundMask = 1 << kFloorLayer;
        world->gameParent = engine::GameObject::Create("GameParent")->transform();
        // An id is the type's index plus 100, so Orbelle at index 6 gets 106. Spawn builds the
        // saved key from the same sum, and the two have to stay in step.
        for (int i = 0; i < kDollTypesCount; ++i) world->animalIds.push_back(100 + i);
        world->poofFX = engine::Prefab{"Poof", [](engine::GameObject&) {}};

        // The floor: a wide box whose top face, turned up by 20 degrees towards the back, passes
        // through the origin.
        engine::GameObject* floor = engine::GameObject::Create("Bottom");
        floor->tag = "Bottom";
        floor->layer = kFloorLayer;
        // The tangent of 20 degrees is about 0.364, which is 1 / 2.7475, so a floor point at depth
        // 1 is 0.364 high. Checks of height against depth divide by 2.7475 for this reason.
        floor->transform()->SetEulerAngles({-20, 0, 0});
        auto* box = floor->AddComponent<engine::BoxCollider>();
        box->size = {400, 1, 100};
        // Half the box's height down, so the turned top face goes through the object's origin and
        // not 0.5 above it.
        box->center = {0, -0.5f, 0};
    }

    // A doll of `type` standing at (x, floor height, z); `seenBefore` sets its first-appearance
    // flag so that it starts Waiting.
    DollBehaviour* Spawn(DollTypes type, float x, float z, bool seenBefore = true) {
        const int t = static_cast<int>(type);
        // The flag has to be stored before InitStart runs, as a doll with no flag starts in None
        // instead of Waiting.
        if (seenBefore)
            Kelvanto::SavedData::SetInt("dollId " + std::to_string(100 + t) + "_first_time_appear", 1);
        // Made at height 0 whatever the depth; the start-up calls below move it to the floor, so z
        // = 1 ends at y = 0.364.
        engine::GameObject* go = engine::Instantiate(DollPrefab(), {x, 0, z}, engine::Quaternion::Identity(),
                                                     world->gameParent.Get());
        auto* doll = go->GetComponent<DollBehaviour>();
        doll->Init(AnimalData(t, DollLifeTypes::Adult));
        doll->InitStart();
        return doll;
    }

    static Vector3 Pos(const BaseAnimalBehaviour* d) { return d->transform()->position(); }
    static std::string Playing(DollBehaviour* d) {
        engine::TrackEntryPtr e = d->skeletonAnimation->state()->GetCurrent(0);
        return e ? e->animationName() : "";
    }
    std::shared_ptr<KelvTouch> TouchAt(Vector2 worldPoint) {
        Vector2 s = ScreenOf(worldPoint);
        return std::make_shared<KelvTouch>(s.x, s.y, cam);
    }
};

TEST_F(DollRoomTest, StartsOnTheFloorWaitingWithTheTypesSkin) {
    DollBehaviour* doll = Spawn(DollTypes::Orbelle, 2, 1);
    EXPECT_EQ(doll->State(), AnimalState::Waiting);
    EXPECT_NEAR(Pos(doll).y, 1 / 2.7475f, 1e-5);
    EXPECT_EQ(doll->skeletonAnimation->skeleton()->skinName(), "Orbelle_front");
    EXPECT_EQ(doll->animalData->id, 106);
    EXPECT_EQ(doll->dollAnimList.Get(), doll->baseAnimList.Get());
    EXPECT_GE(doll->trashTimer, doll->trashTimeMin);
    EXPECT_LE(doll->trashTimer, doll->trashTimeMax);
    EXPECT_TRUE(doll->rb->isKinematic);
}

TEST_F(DollRoomTest, FirstAppearanceStandsStillInNone) {
    DollBehaviour* doll = Spawn(DollTypes::Mimsel, 1, -2, false);
    EXPECT_EQ(doll->State(), AnimalState::None);
    EXPECT_EQ(Kelvanto::SavedData::GetInt("dollId 101_first_time_appear", 0), 1);
    StepSeconds(0.5f);  // settles onto the contact surface
    const Vector3 at = Pos(doll);
    EXPECT_NEAR(at.y, at.z / 2.7475f, 0.05f);
    StepSeconds(2);
    EXPECT_EQ(doll->State(), AnimalState::None);
    EXPECT_LT(Vector3::Distance(Pos(doll), at), 0.002f) << "friction holds it on the sloped floor";
}

TEST_F(DollRoomTest, MissingSkinDestroysTheDollAndStopsItsStart) {
    engine::GameObject* go = engine::Instantiate(DollPrefab(), {0, 0, 0}, engine::Quaternion::Identity());
    auto* doll = go->GetComponent<DollBehaviour>();
    engine::Handle<DollBehaviour> handle(doll);
    doll->skeletonAnimation->SetSkeletonData(
        engine::SkeletonData::FromJsonText(R"({"animations": {"idle01": {"duration": 1}}})", "NoSkins"));
    doll->Init(AnimalData(static_cast<int>(DollTypes::Zarabel), DollLifeTypes::Adult));
    EXPECT_TRUE(doll->initFailed);
    EXPECT_TRUE(go->IsPendingDestroy());
    EXPECT_TRUE(LogContains("[error]"));
    EXPECT_TRUE(LogContains("Zarabel_front"));
    // Init marks the object for destruction, but it lives until the next step, so a start can
    // still be called on it. That start must leave the state and saved data alone, or the type
    // would count as seen though no doll appeared.
    doll->InitStart();
    EXPECT_EQ(doll->State(), AnimalState::None);
    EXPECT_FALSE(Kelvanto::SavedData::HasKey("dollId 100_first_time_appear")) << "the start stopped";
    Step();
    EXPECT_FALSE(handle);
}

TEST_F(DollRoomTest, ADollWithoutItsPartsNeverCrashes) {
    engine::GameObject* go = engine::GameObject::Create("Bare");
    go->tag = "Animal";
    auto* doll = go->AddComponent<DollBehaviour>();
    // The test adds nothing but the behaviour itself, so each state below is entered and stepped
    // without the parts the doll template would supply.
    doll->forceInit = true;
    doll->InitStart();
    for (AnimalState s :
         {AnimalState::Walking, AnimalState::Waiting, AnimalState::Dragging, AnimalState::GetBackUp,
          AnimalState::Talking, AnimalState::ShowAffection, AnimalState::Dancing, AnimalState::InToy}) {
        doll->SetState(s);
        Step();
    }
    doll->SetState(AnimalState::Waiting);
    doll->OnTouch(TouchAt({0, 0}));
    doll->PerformJump({0, 0, 0}, {1, 1, 1}, [] {});
    doll->MoveToDanceFloor();
    doll->EnableCollision(false);
    doll->SetColorForWaterSlots(engine::Color::Red());
    Step(5);
    EXPECT_TRUE(doll->rb) << "the missing body is made again";
}

// A doll whose body went missing gets one again, made once: a body still on the object is taken
// back rather than doubled, and the collider it had stays its only one.
TEST_F(DollRoomTest, AMissingBodyIsMadeAgainOnceAndKeepsItsCollider) {
    DollBehaviour* doll = Spawn(DollTypes::Orbelle, 2, 1);
    engine::GameObject* go = doll->gameObject();
    auto bodies = [go] { return go->GetComponents<engine::Rigidbody>().size(); };
    auto solids = [go] {
        auto all = go->GetComponents<engine::SphereCollider>();
        return std::count_if(all.begin(), all.end(), [](engine::SphereCollider* c) { return !c->isTrigger; });
    };
    engine::SphereCollider* collider = doll->sphereCollider.Get();
    ASSERT_NE(collider, nullptr);
    ASSERT_EQ(solids(), 1);
    ASSERT_EQ(bodies(), 1u);

    engine::Rigidbody* body = doll->rb.Get();
    doll->rb = nullptr;  // the reference lost, the body still there
    Step();
    EXPECT_EQ(doll->rb.Get(), body);
    EXPECT_EQ(bodies(), 1u);
    EXPECT_EQ(solids(), 1);

    // Destroy is deferred, so several steps are given: the old body has to go before a new one can
    // take its place. The new one must also carry the set-up of a doll's body, since without
    // frozen rotation a doll could tip over.
    engine::Object::Destroy(body);
    Step(3);
    ASSERT_TRUE(doll->rb) << "made again";
    EXPECT_NE(doll->rb.Get(), body);
    EXPECT_EQ(bodies(), 1u);
    EXPECT_TRUE(doll->rb->isKinematic);
    EXPECT_TRUE(doll->rb->freezeRotation());
    EXPECT_EQ(doll->rb->angularDrag, 0);
    EXPECT_EQ(solids(), 1) << "the collider it had is kept";
    EXPECT_EQ(doll->sphereCollider.Get(), collider);
}

TEST_F(DollRoomTest, WalksToAPointAndArrives) {
    struct Case {
        DollTypes type;
        Vector2 target;  // (x, depth)
        const char* walk;
    };
    const Case cases[] = {
        {DollTypes::Zarabel, {3, 0.5f}, "walk01"},
        {DollTypes::Orbelle, {-2.5f, -1.5f}, "walk02"},  // a custom walker, walking down the slope
        {DollTypes::Purrla, {1, 1.5f}, "walk02"},        // up the slope
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        DollBehaviour* doll = Spawn(c.type, 0, 0);
        // Has to be set before the state changes: entering Walking copies it into destination and
        // clears it, so it steers one walk.
        doll->customDestination = c.target;
        doll->SetState(AnimalState::Walking);
        EXPECT_EQ(doll->destination, c.target);
        EXPECT_EQ(doll->customDestination, Vector2());
        EXPECT_EQ(Playing(doll), c.walk);
        bool arrived = false;
        for (int frame = 0; frame < 600 && !arrived; ++frame) {
            Step();
            // On arrival the doll may wait or start another walk at once, so a changed destination
            // counts as arriving too. Giving up looks the same here, which is why the distance is
            // checked afterwards.
            arrived = doll->State() != AnimalState::Walking || !(doll->destination == c.target);
        }
        ASSERT_TRUE(arrived);
        const Vector3 p = Pos(doll);
        EXPECT_LT(Vector2::Distance({p.x, p.z}, c.target), 0.4f) << "it got there rather than giving up";
        EXPECT_NEAR(p.y, p.z / 2.7475f, 0.05f) << "on the floor";
        engine::Object::DestroyImmediate(doll->gameObject());
    }
}

TEST_F(DollRoomTest, DraggedDollFollowsTheFingerWithinTheRoom) {
    DollBehaviour* doll = Spawn(DollTypes::Blossa, 0, 0);
    Down(ScreenOf({0, 0.6f}));
    ASSERT_EQ(doll->State(), AnimalState::Dragging);
    EXPECT_TRUE(world->isDraggingObject);
    EXPECT_EQ(world->draggingObject.Get(), doll->gameObject());
    EXPECT_FALSE(doll->sphereCollider->enabled());
    EXPECT_EQ(doll->sortingGroup->sortingLayerName, "Effects");
    EXPECT_EQ(Playing(doll), "pickup");
    // The doll hangs 0.5 below the finger, so a finger at height 2 holds it at 1.5. The second
    // given lets the pull settle before the position is compared.
    Move(ScreenOf({3, 2}));
    StepSeconds(1);
    EXPECT_NEAR(Pos(doll).x, 3, 0.01f);
    EXPECT_NEAR(Pos(doll).y, 1.5f, 0.01f);
    EXPECT_NEAR(Pos(doll).z, 1.85f, 0.01f) << "depth clamped at the front";
    EXPECT_EQ(Playing(doll), "pickup") << "at rest under the finger";
    Move(ScreenOf({0, 2}));
    // Just a few frames: the drag animation depends on the doll still moving left, and at rest it
    // would be pickup again.
    Step(3);
    EXPECT_EQ(Playing(doll), "dragLeft");
}

TEST_F(DollRoomTest, DragTargetClampsToTheRoom) {
    struct Case {
        Vector2 finger;
        Vector3 expected;
    };
    // Height is the finger's less 0.5, then held between -2.4 and 4.2: 9 gives 8.5 and is cut to
    // 4.2, -5 gives -5.5 and is raised to -2.4. The band from 54 to 66 leaves its two ends out, so
    // 54 reaches 1.85 in front and 54.01 stops at -1.
    const Case cases[] = {
        {{0, 0.5f}, {0, 0, 0}},
        {{54, 3}, {54, 2.5f, 1.85f}},
        {{54.01f, 3}, {54.01f, 2.5f, -1}},  // the band before the ramp keeps the doll back
        {{65.99f, 3}, {65.99f, 2.5f, -1}},
        {{66, 3}, {66, 2.5f, 1.85f}},
        {{60, -5}, {60, -2.4f, -5.5f}},
        {{90, 9}, {76, 4.2f, 1.85f}},  // right wall at 80 - 4
        {{-30, 0.5f}, {-16, 0, 0}},    // left wall at -(20 - 4)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger.x);
        Vector3 t = BaseAnimalBehaviour::DragTarget(c.finger);
        EXPECT_NEAR(t.x, c.expected.x, 1e-4);
        EXPECT_NEAR(t.y, c.expected.y, 1e-4);
        EXPECT_NEAR(t.z, c.expected.z, 1e-4);
    }
}

TEST_F(DollRoomTest, DraggedBetween54And66TheDepthStaysBehindMinusOne) {
    mover->SetPosition(60);
    DollBehaviour* doll = Spawn(DollTypes::Tollie, 58, -2);
    Down(ScreenOf({58, -0.1f}));
    ASSERT_EQ(doll->State(), AnimalState::Dragging);
    Move(ScreenOf({62, 3.5f}));
    // Holds the largest z seen, starting far below any the doll can reach. Larger z is nearer the
    // front, so looking at each of the 90 frames catches an overshoot that the final position
    // would hide.
    float deepest = -100;
    for (int i = 0; i < 90; ++i) {
        Step();
        deepest = std::max(deepest, Pos(doll).z);
    }
    EXPECT_LE(deepest, -1 + 1e-3f);
    EXPECT_NEAR(Pos(doll).z, -1, 1e-2);
}

TEST_F(DollRoomTest, FingerNearTheScreenEdgePansTheCamera) {
    struct Case {
        float screenX;
        float unitsPerSecond;
    };
    // Speed grows towards the edge: 64 in from 1920 gives 8 units a second and 1920 itself gives
    // 16. The left side mirrors this with a negative speed, and 500 is too far in to pan.
    for (const Case& c : {Case{1856, 8}, Case{1920, 16}, Case{64, -8}, Case{500, 0}}) {
        SCOPED_TRACE(c.screenX);
        mover->SetPosition(20);
        DollBehaviour* doll = Spawn(DollTypes::Amplo, 20, 0);
        Down(ScreenOf({20, 0.6f}));
        ASSERT_EQ(doll->State(), AnimalState::Dragging);
        Move({c.screenX, 540});
        const float x0 = CamX();
        // Thirty frames are half a second, hence the factor below: 8 units a second should move
        // the camera 4.
        Step(30);
        EXPECT_NEAR(CamX() - x0, c.unitsPerSecond * 0.5f, 0.05f);
        Up({c.screenX, 540});
        engine::Object::DestroyImmediate(doll->gameObject());
    }
}

TEST_F(DollRoomTest, ThrowIsCappedAtTwelveThenTheDollLandsAndWalks) {
    struct Case {
        Vector2 flick;  // the finger's last world point before it lifts
        bool capped;
    };
    // From a doll held at (0, 2.5), the first flick has a target about 6.1 away and a pull of
    // about 122, far past 12. The second is about 0.22 away, pulls at about 4.5 and keeps its full
    // speed.
    for (const Case& c : {Case{{6, 4}, true}, Case{{0.2f, 3.1f}, false}}) {
        SCOPED_TRACE(c.capped);
        DollBehaviour* doll = Spawn(DollTypes::Velvra, 0, 0);
        Down(ScreenOf({0, 0.6f}));
        ASSERT_EQ(doll->State(), AnimalState::Dragging);
        Move(ScreenOf({0, 3}));
        Step(40);  // the doll hangs under the finger at (0, 2.5, 1.85), clear of the floor
        Move(ScreenOf(c.flick));
        Up(ScreenOf(c.flick));  // that frame's fixed step pulls the doll towards the flick
        ASSERT_EQ(doll->State(), AnimalState::GetBackUp);
        EXPECT_EQ(doll->interact_type, InteractionTypes::Drop);
        EXPECT_FALSE(world->isDraggingObject);
        EXPECT_FALSE(doll->touch);
        EXPECT_TRUE(doll->sphereCollider->enabled());
        EXPECT_TRUE(doll->rb->useGravity);
        // The pull was (target - start) x 20 and the doll moved a third of the way in the step.
        const Vector3 toTarget = BaseAnimalBehaviour::DragTarget(c.flick) - Pos(doll);
        const Vector3 v = doll->rb->velocity();
        // After a third of the way, two thirds are left, so the pull of 20 times the whole
        // distance is 30 times the rest. For a distance of 3 that is 60 either way: 20 x 3, or 30
        // x 2.
        const float pulled = toTarget.Magnitude() * 30;
        ASSERT_EQ(pulled > 12, c.capped);
        EXPECT_NEAR(v.Magnitude(), c.capped ? 12 : pulled, 1e-3);
        EXPECT_NEAR(Vector3::Dot(v.Normalized(), toTarget.Normalized()), 1, 1e-5) << "same direction";

        bool landed = false;
        for (int frame = 0; frame < 300 && !landed; ++frame) {
            Step();
            landed = doll->State() == AnimalState::Walking;
        }
        ASSERT_TRUE(landed);
        engine::GameObject* puff = engine::GameObject::Find("Poof(Clone)");
        ASSERT_TRUE(puff) << "a landing puff";
        EXPECT_LT(Vector3::Distance(puff->transform()->position(), Pos(doll)), 0.5f);
        // Find goes by name, so a puff left over from the first throw could be taken for the
        // second one's.
        engine::Object::DestroyImmediate(puff);
        EXPECT_NEAR(Pos(doll).y, Pos(doll).z / 2.7475f, 0.05f) << "got back up on the floor";
        EXPECT_EQ(doll->interact_type, InteractionTypes::None);
        engine::Object::DestroyImmediate(doll->gameObject());
    }
}

TEST_F(DollRoomTest, TouchPicksUpOnlyAFreeDoll) {
    struct Case {
        AnimalState state;
        bool jumping;
        AnimalState after;
    };
    const Case cases[] = {
        {AnimalState::Walking, false, AnimalState::Dragging},
        {AnimalState::Waiting, false, AnimalState::Dragging},
        {AnimalState::GetBackUp, false, AnimalState::Dragging},
        {AnimalState::Talking, false, AnimalState::Dragging},
        {AnimalState::Dancing, false, AnimalState::Dragging},
        {AnimalState::InToy, false, AnimalState::InToy},  // the furniture decides (and keeps it)
        {AnimalState::ShowAffection, false, AnimalState::ShowAffection},
        {AnimalState::None, false, AnimalState::None},
        {AnimalState::Waiting, true, AnimalState::Waiting},  // in a jump into furniture
    };
    DollBehaviour* doll = Spawn(DollTypes::Spikka, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) * 10 + c.jumping);
        // The field is written directly, so the touch meets the bare state without the actions
        // that entering it through SetState would run.
        doll->state = c.state;
        doll->jumpSetup = c.jumping;
        auto t = TouchAt({0, 0.6f});
        doll->OnTouch(t);
        EXPECT_EQ(doll->State(), c.after);
        // A doll in furniture keeps the touch though its state stays, so the two results are
        // checked apart. The other refused touches are not stored.
        EXPECT_EQ(doll->touch == t, c.after == AnimalState::Dragging || c.state == AnimalState::InToy);
        // One doll serves all rows, so the touch, jump flag and state are put back before the
        // next.
        doll->touch = nullptr;
        doll->jumpSetup = false;
        doll->state = AnimalState::Waiting;
        doll->SetState(AnimalState::Waiting);
    }
}

TEST_F(DollRoomTest, JumpIntoFurnitureFollowsTheParabolaAndFinishes) {
    DollBehaviour* doll = Spawn(DollTypes::Regalla, 0, 0);
    int finished = 0;
    const Vector3 target{2, 1, 0.5f};
    doll->UseToy(nullptr);  // the furniture holds the doll
    EXPECT_EQ(doll->State(), AnimalState::InToy);
    // Writing InAir skips Start, in which a jump may first wait for a playing animation.
    doll->jumpState = JumpState::InAir;  // and may start the flight at once
    for (int i = 0; i < 40 && finished == 0; ++i) {
        // The call is repeated each frame with the doll's present position. The callback fires
        // once, on the frame that ends the flight, and the loop stops there; 40 frames are two
        // thirds of a second.
        doll->PerformJump(Pos(doll), target, [&] { ++finished; });
        EXPECT_FALSE(doll->CanInteract() && finished == 0);
        Step();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_LT(Vector3::Distance(Pos(doll), target), 0.01f);
    EXPECT_EQ(doll->jumpState, JumpState::Neutral);
    EXPECT_FALSE(doll->jumpSetup);
    EXPECT_TRUE(doll->CanInteract());
}

TEST_F(DollRoomTest, AJumpWaitsOnlyForATrackedEntryThatIsStillPlaying) {
    struct Case {
        const char* what;
        bool tracked, complete;
        JumpState after;
    };
    const Case cases[] = {
        {"no tracked entry: off at once", false, false, JumpState::InAir},
        {"a pass still playing: waits", true, false, JumpState::Start},
        {"a finished pass: off at once", true, true, JumpState::InAir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DollBehaviour* doll = Spawn(DollTypes::Regalla, 0, 0);
        doll->UseToy(nullptr);
        doll->trackEntry = nullptr;
        if (c.tracked) {
            doll->trackEntry = doll->skeletonAnimation->state()->SetAnimation(0, "objectDrums", true);
            // The entry loops, but moving its time to the full duration makes it count as having
            // finished a pass, which is enough to let the jump go.
            if (c.complete) doll->trackEntry->SetTrackTime(doll->trackEntry->animation().duration);
        }
        doll->PerformJump(Pos(doll), {3, 1, 0}, [] {});
        EXPECT_EQ(doll->jumpState, c.after);
        engine::Object::DestroyImmediate(doll->gameObject());
    }
}

TEST_F(DollRoomTest, BumpStartsATalkOnlyOutsideTheAngleBand) {
    struct Case {
        float degrees;
        AnimalState otherState;
        bool talk;
    };
    // The band runs from 30 to 150 degrees, measured by the line from one doll to the other. These
    // rows stay clear of its exact ends because the angle comes from a real contact; the ends
    // themselves are tried in the next test.
    const Case cases[] = {
        {29.9f, AnimalState::Waiting, true},
        {31, AnimalState::Waiting, false},
        {90, AnimalState::Waiting, false},
        {150.5f, AnimalState::Waiting, true},
        {0, AnimalState::Walking, true},
        {29.9f, AnimalState::Talking, false},
        {29.9f, AnimalState::ShowAffection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        DollBehaviour* a = Spawn(DollTypes::Mielka, 0, 0);
        const float r = c.degrees * engine::Mathf::Deg2Rad;
        DollBehaviour* b = Spawn(DollTypes::Glowra, 0.8f * std::cos(r), 0);
        // Puts the second doll 0.8 from the first at the wanted angle, at 90 degrees straight
        // above it. It is done after Spawn, which would have set it on the floor.
        b->transform()->SetPosition(Pos(a) + Vector3(std::cos(r), std::sin(r), 0) * 0.8f);
        a->customDestination = {5, 0};
        a->SetState(AnimalState::Walking);
        a->rb->useGravity = false;  // keeps the angle of the pair exact for the test
        if (c.otherState != AnimalState::Waiting) b->SetState(c.otherState);
        if (c.otherState == AnimalState::Walking) b->rb->useGravity = false;
        // A timer still running could make the dolls ignore the contact, and the single step below
        // would then show no talk for the wrong reason.
        a->ignoreCollisionTimer = b->ignoreCollisionTimer = 0;
        Step();
        // Either doll may be the one that handles the contact and keeps the dialog, so both are
        // looked at.
        EXPECT_EQ(a->dialog != nullptr || b->dialog != nullptr, c.talk);
        engine::Object::DestroyImmediate(a->gameObject());
        engine::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(DollRoomTest, BeginCommunicationAngleRule) {
    DollBehaviour* a = Spawn(DollTypes::Pralla, 0, 0);
    DollBehaviour* b = Spawn(DollTypes::Rivetta, 1, 0);
    struct Case {
        float angle;
        bool talk;
    };
    for (const Case& c : {Case{29.9f, true}, Case{30, false}, Case{150, false}, Case{150.1f, true},
                          Case{0, true}, Case{180, true}, Case{100, false}}) {
        SCOPED_TRACE(c.angle);
        a->dialog.reset();
        BaseAnimalBehaviour::BeginCommunication(a, b, c.angle);
        EXPECT_EQ(a->dialog != nullptr, c.talk);
        EXPECT_FALSE(b->dialog) << "the talk is kept by the doll that bumped";
    }
    a->dialog.reset();
    // An angle of 10 would allow a talk, so the jump state alone is what refuses it.
    b->jumpState = JumpState::Start;
    BaseAnimalBehaviour::BeginCommunication(a, b, 10);
    EXPECT_FALSE(a->dialog) << "a doll in a jump cannot talk";
}

TEST_F(DollRoomTest, WalkingDepthClampBands) {
    struct Case {
        float x, depth, expected;
    };
    // Depth limits change with x. On the ramp the front limit is 6 - 6/13 x (79 - x): at 66.5 that
    // is about 0.23, at 76 about 4.62. At x 80 a depth of 0 is pushed forward to 5.5, and at 85 a
    // depth of 7 is held back to 6.4. At x 0 the range is -7 to 2.1.
    const Case cases[] = {
        {80, 0, 5.5f},
        {85, 7, 6.4f},
        {80, -2, -2},  // the pool band, only in front of -1
        {66.5f, 5, 6 - (6.0f / 13) * 12.5f},
        {76, 10, 6 - (6.0f / 13) * 3},
        {70, -8, -7},  // the ramp
        {-40, 1, 0},
        {-44, 1, 1},
        {-34, 1, 1},  // the bed band
        {0, 3, 2.1f},
        {0, -8, -7},
        {0, 1, 1},
        {92, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.depth);
        EXPECT_NEAR(BaseAnimalBehaviour::ClampWalkDepth(c.x, c.depth), c.expected, 1e-5);
    }
}

TEST_F(DollRoomTest, AnimationMapping) {
    DollBehaviour* zarabel = Spawn(DollTypes::Zarabel, 0, 0);
    DollBehaviour* lumira = Spawn(DollTypes::Lumira, 3, 0);
    EXPECT_EQ(zarabel->PlayAnimation(Animations::Walk, true, Direction::Left)->animationName(), "walk01");
    EXPECT_EQ(zarabel->skeletonAnimation->skeleton()->scaleX, -1);
    EXPECT_EQ(
        lumira->PlayAnimation(Animations::WalkDirectionalRandom, true, Direction::Right)->animationName(),
        "walk02");
    // These two have no animation to play, so the result is null and callers have to allow for it.
    EXPECT_FALSE(zarabel->PlayAnimation(Animations::Neutral, true, Direction::Neutral));
    EXPECT_FALSE(zarabel->PlayAnimation(Animations::InTheAir, true, Direction::Neutral));
    // Searching backwards from position 0 can match at the start alone, so 0 means the name begins
    // with talk.
    EXPECT_EQ(
        zarabel->PlayAnimation(Animations::Talk, false, Direction::Neutral)->animationName().rfind("talk", 0),
        0u);

    // Drag animations: a direction is not started again while it holds.
    zarabel->dragDirection = "dragStart";
    EXPECT_EQ(zarabel->PlayAnimation(Animations::DragLeft, true, Direction::Neutral)->animationName(),
              "dragLeft");
    EXPECT_FALSE(zarabel->PlayAnimation(Animations::DragLeft, true, Direction::Neutral));
    EXPECT_EQ(zarabel->PlayAnimation(Animations::Pickup, true, Direction::Neutral)->animationName(),
              "pickup");
    EXPECT_EQ(zarabel->dragDirection, "Pickup");

    // Idles in furniture come only from the entries flagged for it.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(
            zarabel->PlayAnimation(Animations::Idle, true, Direction::Neutral, false, true)->animationName(),
            "idle03");

    // A queued animation waits behind the current one.
    engine::TrackEntryPtr current = zarabel->skeletonAnimation->state()->GetCurrent(0);
    engine::TrackEntryPtr queued =
        zarabel->PlayAnimation(Animations::Listening, false, Direction::Neutral, true);
    ASSERT_TRUE(queued);
    // Queueing must not cut off what is playing: the new entry is linked behind the current one
    // and track 0 stays as it was.
    EXPECT_EQ(zarabel->skeletonAnimation->state()->GetCurrent(0), current);
    EXPECT_EQ(current->Next(), queued.get());
}

TEST_F(DollRoomTest, DanceRepeatsADrawnDanceOneToThreeTimesButNeverDanceJump03) {
    DollBehaviour* doll = Spawn(DollTypes::Groovina, 0, 0);
    std::map<int, int> extraPlays;
    std::string last;
    int jumps = 0;
    for (int i = 0; i < 300; ++i) {
        // The counter before the call tells what the call should do. If a draw leaves 2, the next
        // two calls play the same dance and leave 1 and 0, and the one after draws again.
        const int before = doll->repeatCount;
        const std::string name =
            doll->PlayAnimation(Animations::Dance, false, Direction::Neutral)->animationName();
        if (before > 0) {
            EXPECT_EQ(name, last) << "a repeat plays the previous dance";
            EXPECT_EQ(doll->repeatCount, before - 1);
        } else if (name == "danceJump03") {
            ++jumps;
            EXPECT_EQ(doll->repeatCount, 0);
        } else {
            // Filled on fresh draws alone, and sorted by key, so the size with the first and last
            // keys proves that 1, 2 and 3 all came up. A draw takes at most four calls, so 300
            // calls make at least 75 draws.
            ++extraPlays[doll->repeatCount];
        }
        last = name;
    }
    EXPECT_GT(jumps, 0);
    EXPECT_EQ(extraPlays.size(), 3u);
    EXPECT_EQ(extraPlays.begin()->first, 1);
    EXPECT_EQ(extraPlays.rbegin()->first, 3);
}

// Without a disco ball in the room (none yet, or one that is gone) there is nowhere to dance.
TEST_F(DollRoomTest, MoveToDanceFloorWithoutABlackLightDoesNothing) {
    DollBehaviour* doll = Spawn(DollTypes::Flowzo, 0, 0);
    EXPECT_FALSE(doll->MoveToDanceFloor());
    engine::GameObject* ball = engine::GameObject::Create("DiscoBall");
    // The light is on when the ball goes, so a stale reference to it could still send the doll
    // dancing.
    ball->AddComponent<BlackLightToggle>()->blackLightOn = true;
    engine::Object::DestroyImmediate(ball);
    EXPECT_FALSE(doll->MoveToDanceFloor());
    EXPECT_EQ(doll->State(), AnimalState::Waiting);
    EXPECT_FALSE(doll->isDancing);
}

TEST_F(DollRoomTest, MoveToDanceFloorAreaEdges) {
    engine::GameObject* ball = engine::GameObject::Create("DiscoBall");
    ball->transform()->SetPosition({10, 4, 0});
    ball->AddComponent<BlackLightToggle>()->blackLightOn = true;
    struct Case {
        float x, z;
        bool dances;
    };
    // The ball is at x 10. The dance area spans from 14 left of it to 9.5 right, ends left out: 10
    // - 14 = -4 fails and -3.9 dances. In depth the front end, 1.2, is out as well.
    const Case cases[] = {
        {-4, 0, false},    {-3.9f, 0, true},  {19.5f, 0, false}, {19.4f, 0, true},
        {10, 1.2f, false}, {10, 1.19f, true}, {25, 3, false},    {-20, -6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.z);
        DollBehaviour* doll = Spawn(DollTypes::Flowzo, c.x, c.z);
        ASSERT_TRUE(doll->MoveToDanceFloor());
        if (c.dances) {
            EXPECT_EQ(doll->State(), AnimalState::Dancing);
            EXPECT_TRUE(doll->isDancing);
            EXPECT_TRUE(doll->rb->isKinematic);
            ASSERT_TRUE(doll->animController->trackableEntry);
            EXPECT_EQ(doll->animController->trackableEntry->animationName().rfind("dance", 0), 0u);
        } else {
            EXPECT_EQ(doll->State(), AnimalState::Walking);
            const float dx = doll->destination.x - 10;
            // A doll left of the ball gets a point 1 to 10 left of the ball; the others, including
            // one exactly at x 10, get a point 1 to 6 right of it.
            if (c.x < 10)
                EXPECT_TRUE(dx >= -10 && dx <= -1) << dx;
            else
                EXPECT_TRUE(dx >= 1 && dx <= 6) << dx;
            // The depth is clamped first and then divided: 3 becomes 1.2 and gives 0.437, -6
            // becomes -5 and gives -1.82.
            EXPECT_NEAR(doll->destination.y, std::clamp(c.z, -5.0f, 1.2f) / 2.7475f, 1e-5);
        }
        engine::Object::DestroyImmediate(doll->gameObject());
    }
    DollBehaviour* busy = Spawn(DollTypes::Flowzo, 0, 0);
    busy->interact_type = InteractionTypes::Drop;
    EXPECT_FALSE(busy->MoveToDanceFloor());
    busy->interact_type = InteractionTypes::None;
    busy->SetState(AnimalState::Dragging);
    EXPECT_FALSE(busy->MoveToDanceFloor());
}

TEST_F(DollRoomTest, DanceEndsWhenTheLightGoesOff) {
    engine::GameObject* ball = engine::GameObject::Create("DiscoBall");
    auto* light = ball->AddComponent<BlackLightToggle>();
    light->blackLightOn = true;
    DollBehaviour* doll = Spawn(DollTypes::Aurexa, 0, 0);
    ASSERT_TRUE(doll->MoveToDanceFloor());
    ASSERT_EQ(doll->State(), AnimalState::Dancing);
    StepSeconds(3);
    EXPECT_EQ(doll->State(), AnimalState::Dancing) << "dances on while the light is on";
    light->blackLightOn = false;
    StepSeconds(8);  // the current dance ends, then the doll goes walking or waiting
    EXPECT_TRUE(doll->State() == AnimalState::Walking || doll->State() == AnimalState::Waiting);
    EXPECT_FALSE(doll->isDancing);
}

// The light goes off mid-dance (the doll waits for its dance to end) and the doll is picked up
// before that: the deferred end of the dance must not drop it out of the finger's hold.
TEST_F(DollRoomTest, DollPickedUpWhileItsDanceWindsDownStaysInTheFinger) {
    auto* light = engine::GameObject::Create("DiscoBall")->AddComponent<BlackLightToggle>();
    light->blackLightOn = true;
    DollBehaviour* doll = Spawn(DollTypes::Aurexa, 0, 0);
    ASSERT_TRUE(doll->MoveToDanceFloor());
    Step();
    light->blackLightOn = false;
    // Leaves the state at Dancing and lets the animation's end finish the job, so that end is
    // still pending when the finger takes the doll.
    doll->StopDancing();
    ASSERT_EQ(doll->State(), AnimalState::Dancing) << "the current dance plays to its end";
    doll->OnTouch(TouchAt({0, 0.6f}));
    ASSERT_EQ(doll->State(), AnimalState::Dragging);
    StepSeconds(6);  // several entry completions of the pick-up loop
    EXPECT_EQ(doll->State(), AnimalState::Dragging);
}

TEST_F(DollRoomTest, WaitingEndsInAWalkAndAffectionInAWait) {
    DollBehaviour* doll = Spawn(DollTypes::Vroomi, 0, 0);
    doll->customDestination = {15, 0};
    StepSeconds(3.1f);
    EXPECT_EQ(doll->State(), AnimalState::Walking) << "waits 1 to 3 s";
    EXPECT_EQ(doll->destination, Vector2(15, 0));

    // With the timer at zero the affection runs for about two seconds: still on at 1.9, over by
    // 2.1.
    doll->affectionTimer = 0;
    doll->SetState(AnimalState::ShowAffection);
    EXPECT_TRUE(doll->rb->isKinematic);
    StepSeconds(1.9f);
    EXPECT_EQ(doll->State(), AnimalState::ShowAffection);
    StepSeconds(0.2f);
    EXPECT_EQ(doll->State(), AnimalState::Waiting);
}

// The coin timer runs down by itself and a waiting doll drops its coin when it has run out; a
// walking doll keeps its coin until it next waits.
TEST_F(DollRoomTest, AWaitingDollDropsItsCoinWhenItsTimerRunsOut) {
    world->prefabTrash = TrashPrefab();
    auto coins = [] { return engine::GameObject::FindObjectsOfType<TrashBehaviour>(true).size(); };
    DollBehaviour* walker = Spawn(DollTypes::Mimsel, -10, 0);
    // Nine units away, so the walk outlasts the 0.6 s before the coins are counted.
    walker->customDestination = {-19, 0};
    walker->SetState(AnimalState::Walking);
    walker->trashTimer = 0.1f;
    DollBehaviour* doll = Spawn(DollTypes::Orbelle, 4, 1);
    ASSERT_EQ(doll->State(), AnimalState::Waiting);
    doll->trashTimer = 0.5f;

    StepSeconds(0.4f);
    EXPECT_TRUE(world->listTrash.list.empty()) << "not before the timer ran out";
    StepSeconds(0.2f);
    ASSERT_EQ(doll->State(), AnimalState::Waiting) << "a wait lasts a second at least";
    ASSERT_EQ(walker->State(), AnimalState::Walking);
    // The drop is recorded here at once, and the object follows a second later, so the list holds
    // one entry while no coin exists yet.
    ASSERT_EQ(world->listTrash.list.size(), 1u) << "the waiting doll's coin only";
    EXPECT_FLOAT_EQ(world->listTrash.list[0].x, 4);
    // The slack is for time already gone: the timer ran out at about 0.5 s and has counted for
    // about 0.1 s since.
    EXPECT_GE(doll->trashTimer, doll->trashTimeMin - 0.2f) << "re-armed";
    EXPECT_EQ(coins(), 0u);
    StepSeconds(1.05f);
    EXPECT_EQ(coins(), 1u) << "the coin appears a second after the drop";
}

TEST_F(DollRoomTest, NoStandingTriggerSendsAWaitingDollWalking) {
    DollBehaviour* doll = Spawn(DollTypes::Mimsel, 5, 0);
    doll->customDestination = {12, 0};
    engine::GameObject* zone = engine::GameObject::Create("NoStanding");
    zone->tag = "NoStanding";
    zone->transform()->SetPosition({5, 0, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    // The first step handles entering the zone and sets the ignore timer to half of
    // ignoreCollisionTime; the doll still waits after it. The second step is the one that sends it
    // walking.
    Step();
    EXPECT_FLOAT_EQ(doll->ignoreCollisionTimer, doll->ignoreCollisionTime * 0.5f) << "entered";
    EXPECT_EQ(doll->State(), AnimalState::Waiting);
    Step();
    EXPECT_EQ(doll->State(), AnimalState::Walking) << "may not wait there";
    EXPECT_LE(doll->ignoreCollisionTimer, 0);
    EXPECT_EQ(doll->destination, Vector2(12, 0));
}

TEST_F(DollRoomTest, GettingBackUpPassesThroughFurniture) {
    DollBehaviour* doll = Spawn(DollTypes::Mimsel, 0, 0);
    engine::GameObject* sofa = engine::GameObject::Create("Sofa");
    sofa->tag = "Toy";
    // Two colliders on one object, because the doll must ignore both while it gets back up and
    // meet both again when it leaves that state. The switch happens within SetState, with no step
    // between.
    auto* box = sofa->AddComponent<engine::BoxCollider>();
    auto* ball = sofa->AddComponent<engine::SphereCollider>();
    doll->SetState(AnimalState::GetBackUp);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(box, doll->sphereCollider.Get()));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(ball, doll->sphereCollider.Get()));
    doll->SetState(AnimalState::Walking);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(box, doll->sphereCollider.Get()));
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(ball, doll->sphereCollider.Get()));
}

// Several dolls left to themselves for a minute of room time between the room's walls: they walk,
// wait, bump and talk, and none leaves the floor or the room.
TEST_F(DollRoomTest, DollsLeftAloneStayOnTheFloorInsideTheRoom) {
    for (float x : {-20.5f, 80.5f}) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->tag = "Bounds";
        // A wall is 1 thick, so centres at -20.5 and 80.5 put the inner faces at -20 and 80, the
        // room's widths and the limits asserted below.
        wall->transform()->SetPosition({x, 5, 0});
        wall->AddComponent<engine::BoxCollider>()->size = {1, 20, 40};
    }
    std::vector<DollBehaviour*> dolls;
    for (int i = 0; i < 6; ++i)
        dolls.push_back(Spawn(static_cast<DollTypes>(i * 3), -12.0f + 5 * i, -1.0f + 0.4f * i));
    std::map<AnimalState, int> seen;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        for (DollBehaviour* d : dolls) {
            const Vector3 p = Pos(d);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            ASSERT_GT(p.x, -20) << frame;
            ASSERT_LT(p.x, 80) << frame;
            // These limits are the walking range of -7 to 2.1 found around x 0, with a little
            // slack for the physics.
            ASSERT_GE(p.z, -7.01f) << frame;
            ASSERT_LE(p.z, 2.2f) << frame;
            ASSERT_NEAR(p.y, p.z / 2.7475f, 0.1f) << frame << " state " << static_cast<int>(d->State());
            ++seen[d->State()];
        }
    }
    // Walking and waiting must both occur; talking is allowed below but not demanded, as a bump is
    // left to chance. Indexing adds a missing state with 0, which fails here.
    EXPECT_GT(seen[AnimalState::Walking], 0);
    EXPECT_GT(seen[AnimalState::Waiting], 0);
    for (const auto& [state, frames] : seen)
        EXPECT_TRUE(state == AnimalState::Walking || state == AnimalState::Waiting ||
                    state == AnimalState::Talking)
            << static_cast<int>(state);
}

TEST_F(DollRoomTest, WaterSlotTint) {
    DollBehaviour* doll = Spawn(DollTypes::Gizmette, 0, 0);
    doll->SetColorForWaterSlots(engine::Color::Blue());
    EXPECT_EQ(doll->skeletonAnimation->skeleton()->FindSlot("water")->color, engine::Color::Blue());
    // No slot has this name, so the lookup finds nothing and the call has to return without
    // tinting one.
    doll->waterSlotName = "noSuchSlot";
    doll->SetColorForWaterSlots(engine::Color::Red());  // nothing to tint
}

}  // namespace
}  // namespace game
