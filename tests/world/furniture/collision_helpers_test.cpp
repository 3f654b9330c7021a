// The furniture's collision helpers: the trigger relay of a piece, the depth a falling doll lands
// at, the 2D ground that ends a use, and the general 2D filter.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/sphere_collider.h"
#include "furniture_room_fixture.h"
#include "world/furniture/collision_base.h"
#include "world/furniture/collision_detector.h"
#include "world/furniture/furniture_collider.h"
#include "world/furniture/ground_2d.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::FurnitureRoomTest;

TEST_F(FurnitureRoomTest, ATriggerVolumeHandsOnlySolidCollidersToItsPiece) {
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    // The doll is held so that it cannot walk into a piece by itself and change the bench's state.
    Hold(doll);
    ToyBase* bench = Piece("Bench");
    GameObject* go = GameObject::Create("Volume");
    auto* relay = go->AddComponent<CollisionDetector>();
    relay->toy = bench;
    GameObject* sensor = GameObject::Create("Sensor");
    auto* trigger = sensor->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    // The callback is called directly, without a physics step, so the result depends on the relay
    // and the piece alone.
    relay->OnTriggerEnter(trigger);
    EXPECT_EQ(bench->state, ToyState::Empty) << "a trigger is not a doll's body";
    relay->OnTriggerEnter(doll->sphereCollider.Get());
    EXPECT_EQ(bench->state, ToyState::Equipped);
}

TEST_F(FurnitureRoomTest, ADollFallingThroughAFurnitureVolumeLandsAtItsDepth) {
    // The doll starts at depth -1, well apart from the volume's 1.25, so a change of depth cannot
    // be missed.
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    GameObject* go = GameObject::Create("Landing");
    auto* volume = go->AddComponent<FurnitureCollider>();
    volume->zValue = 1.25f;
    Hold(doll);
    volume->OnTriggerEnter(doll->sphereCollider.Get());
    EXPECT_FLOAT_EQ(doll->transform()->position().z, -1) << "only a doll getting back up";
    doll->SetState(AnimalState::GetBackUp);
    // The position is taken after the state change, so the comparison of x and y below measures
    // the volume's effect alone.
    const Vector3 p = doll->transform()->position();
    volume->OnTriggerEnter(doll->sphereCollider.Get());
    EXPECT_FLOAT_EQ(doll->transform()->position().z, 1.25f);
    EXPECT_FLOAT_EQ(doll->transform()->position().x, p.x);
    EXPECT_FLOAT_EQ(doll->transform()->position().y, p.y);
}

// A 2D ground that the doll's touch circle touches; only a dynamic 2D body makes a 2D contact.
struct GroundCase {
    const char* what;
    // Whether the doll is given a 2D rigid body before the ground appears.
    bool dynamicBody;
    // Whether the doll sits on the bench; otherwise it just waits in the room.
    bool seated;
    // Whether the bench must begin to let its doll go.
    bool removes;
};

class Ground2DTest : public FurnitureRoomTest, public ::testing::WithParamInterface<GroundCase> {};

// The contact comes from real physics steps here. Each case changes one condition against the
// first: without a seated doll there is no use to end, and without a 2D body there is no contact
// to end it.
TEST_P(Ground2DTest, EndsTheUseOfTheDollsPieceWhenTheDollTouchesIt) {
    const GroundCase& c = GetParam();
    DollBehaviour* doll = EnterRoomWithDoll(3.5f, -1);
    ToyBase* bench = Piece("Bench");
    if (c.seated) {
        ASSERT_TRUE(bench->EquipToy(doll, false, false));
    } else {
        Hold(doll);
    }
    if (c.dynamicBody) doll->gameObject()->AddComponent<engine::Rigidbody2D>();
    const Vector3 p = doll->transform()->position();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({p.x, p.y, p.z});  // under the touch circle, touching it
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({6, 0.5f});
    ground->AddComponent<Ground2D>();
    // A stay of 100 seconds cannot run out within the 2 seconds stepped below.
    bench->timeInToy = 100;  // only the ground ends the stay
    // Stepping stops as soon as the bench begins removing. In the cases that expect nothing it
    // runs the full 2 seconds, so their result covers about 120 frames.
    StepUntil([&] { return bench->state == ToyState::Removing; }, 2);
    EXPECT_EQ(bench->state == ToyState::Removing, c.removes);
    if (c.removes) {
        const Vector3 at = doll->transform()->position();
        EXPECT_FLOAT_EQ(bench->beginPos.x, at.x + 0.25f);
        // The way out starts on the floor line below the doll, where height is depth divided by
        // the slope: a depth of -1 gives -1 / 2.7475 = -0.364.
        EXPECT_FLOAT_EQ(bench->beginPos.y, at.z / kSlope);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Furniture, Ground2DTest,
    ::testing::Values(GroundCase{"DynamicBodySeated", true, true, true},
                      GroundCase{"DynamicBodyNotSeated", true, false, false},
                      // The house's dolls: a touch circle without a 2D body makes no 2D contact.
                      GroundCase{"HouseDoll", false, true, false}),
    [](const auto& p) { return std::string(p.param.what); });

// The steps build on each other, since the filter keeps its last accepted collider: a refused
// event must leave the earlier one in place, not clear it.
TEST_F(FurnitureRoomTest, TheGeneralFilterTakesTheOtherColliderByItsDetectionType) {
    GameObject* go = GameObject::Create("Filter");
    auto* filter = go->AddComponent<CollisionBase>();
    auto* a = GameObject::Create("A")->AddComponent<engine::BoxCollider2D>();
    auto* b = GameObject::Create("B")->AddComponent<engine::BoxCollider2D>();
    // A new filter listens to entries, so leaving does not register.
    filter->OnTriggerExit2D(a);
    EXPECT_EQ(filter->activeCollider(), nullptr) << "Entry only";
    filter->OnTriggerEnter2D(a);
    EXPECT_EQ(filter->activeCollider(), a);
    filter->checkOnlySelected = true;
    filter->colliders = {a};
    filter->OnTriggerEnter2D(b);
    EXPECT_EQ(filter->activeCollider(), a) << "not one of the selected";
    filter->detectionType = DetectionType::Exit;
    // The second collider joins the list together with the change to exits, so both conditions are
    // met for the next call.
    filter->colliders = {a, b};
    filter->OnTriggerExit2D(b);
    EXPECT_EQ(filter->activeCollider(), b);
    // Setting the collider directly goes past the type and the list, and null clears it.
    filter->SetCollider(nullptr);
    EXPECT_EQ(filter->activeCollider(), nullptr);
}

}  // namespace
}  // namespace game
