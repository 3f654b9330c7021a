/*
 * Exercises the room camera by faking finger input and stepping the engine, then reading back the
 * camera and the objects it drives. One fixture covers plain panning: drags and a held arrow shift
 * the camera's x, which must stay inside bounds derived from the room widths in the shared world
 * object. The other builds a doll, backdrop, praise text and UI, and checks a timed close-up
 * against seconds since it began. In that fixture Begin must come before At, since At measures
 * from the start time Begin records.
 */
#include "world/camera_movement.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sorting_group.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "minigames/dance/dance_correct_fx.h"
#include "world/black_light_toggle.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/nav_btn.h"
#include "world/room_input_fixture.h"
#include "world/saveable.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::RoomInputTest;

// Half the view's width in world units: the orthographic half-height 5 times the 1920 by 1080
// aspect, about 8.89. The full height of 10 units covers 1080 pixels, so 108 pixels of finger
// travel equal one unit in the tests below.
constexpr float kHalfWidth = 5.0f * 1920 / 1080;
// The furthest the camera's centre may go from 0 in a room reaching 20 units to each side, before
// the view's edge would pass the room's edge.
constexpr float kBound = 20 - kHalfWidth;  // 11.11

class CameraMovementTest : public RoomInputTest {};

TEST_F(CameraMovementTest, EmptyRoomPansWithTheFingerWithinTheRoomsBounds) {
    Down({960, 900});
    Move({1500, 900});  // 5 world units to the right: the room follows the finger
    EXPECT_NEAR(CamX(), -5, 1e-3);
    // A second move to the same spot has zero travel, so any further shift would have to come from
    // leftover speed.
    Move({1500, 900});
    EXPECT_NEAR(CamX(), -5, 1e-3) << "no inertia";
    Up({1500, 900});
    Down({100, 600});
    // 1800 pixels is about 16.67 units, which from -5 would end near -21.67, well past -11.11.
    Move({1900, 600});  // far enough to pass the left bound
    EXPECT_NEAR(CamX(), -kBound, 1e-3) << "stops at the bound";
    // 54 pixels back is 0.5 units. The camera must answer at once, so the overshoot beyond the
    // bound may not be stored and paid back first.
    Move({1846, 600});
    EXPECT_NEAR(CamX(), -kBound + 0.5f, 1e-3) << "reversing leaves the bound at once";
    Up({1846, 600});
    EXPECT_FALSE(mover->dragging);
    float x = CamX();
    Step(3);
    EXPECT_FLOAT_EQ(CamX(), x);

    mover->SetPosition(100);
    EXPECT_NEAR(CamX(), kBound, 1e-3);
    // MovePosition takes an offset, not a target, and here returns the offset applied: from 11.11
    // the camera goes to 9.11.
    EXPECT_FLOAT_EQ(mover->MovePosition(-2), -2);
    EXPECT_NEAR(CamX(), kBound - 2, 1e-3);
    EXPECT_FLOAT_EQ(cam->transform()->position().y, 2.5f);
}

// The allowed range runs from h - left to right - h, with h the half width of the view. Widths 20
// and 20 give -11.11 to 11.11, so 30 is pulled in and -3 is kept. Widths 10 and 2 give -1.11 to
// -6.89, an empty range, so the position is left alone.
TEST_F(CameraMovementTest, StartClampsOnlyInARoomWiderThanTheView) {
    struct Case {
        float left, right, startX, expectedX;
    };
    const Case cases[] = {
        {20, 20, 30, kBound},
        {20, 20, -3, -3},
        {5, 5, 3, 3},   // narrower than the view: the scene's position stays
        {10, 2, 7, 7},  // h - 10 >= 2 - h
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        // The widths must be in place before Step, because the new mover reads them when it
        // starts.
        world->roomWidthLeft = c.left;
        world->roomWidthRight = c.right;
        engine::GameObject* go = engine::GameObject::Create("OtherCamera");
        go->transform()->SetPosition({c.startX, 2.5f, -10});
        engine::Camera* other = go->AddComponent<engine::Camera>();
        auto* otherMover = go->AddComponent<CameraMovement>();
        otherMover->cam = other;
        Step();
        EXPECT_NEAR(go->transform()->position().x, c.expectedX, 1e-3);
    }
}

TEST_F(CameraMovementTest, NavigationArrowPansWhileHeld) {
    engine::GameObject* arrow = AddBox("ArrowRight", {7, 2.5f, 0}, {1, 1});
    auto* nav = arrow->AddComponent<NavBtn>();
    nav->speed = 6;
    Vector2 at = ScreenOf({7, 2.5f});
    Down(at);
    ASSERT_TRUE(nav->touch);
    EXPECT_FALSE(mover->dragging) << "the arrow took the finger, no pan";
    StepSeconds(0.5f);
    // Speed 6 for half a second is 3 units; the tolerance of 0.15 equals 0.025 s of travel and
    // absorbs frame rounding.
    EXPECT_NEAR(CamX(), 3, 0.15f);
    // Two more seconds would add 12 units and reach 15, so the hold ends against the bound.
    StepSeconds(2);
    EXPECT_NEAR(CamX(), kBound, 1e-3);
    Up(at);
    EXPECT_FALSE(nav->touch);
    float x = CamX();
    Step(5);
    EXPECT_FLOAT_EQ(CamX(), x);
}

// Room with one doll and the scene objects a close-up touches. Starting values differ from those
// the close-up should leave behind, so a skipped step shows up as a failed check.
class BallCloseUpTest : public RoomInputTest {
protected:
    void SetUp() override {
        // Goes first, as the lines below rely on the base fixture's world and mover.
        RoomInputTest::SetUp();
        engine::GameObject* counter = engine::GameObject::Create("CoinsBar");
        world->uiCoinsBar = counter->AddComponent<engine::CanvasGroup>();
        world->uiNoDecorateGroup = engine::GameObject::Create("Buttons")->AddComponent<engine::CanvasGroup>();
        backdrop = engine::GameObject::Create("BallOpenBG");
        backdrop->transform()->SetLocalScale({0, 0, 0});
        world->uiShop->ballOpenBG = backdrop;
        praise = engine::GameObject::Create("DanceCorrectFX")->AddComponent<DanceCorrectFX>();
        praiseText = engine::GameObject::Create("Praise")->AddComponent<engine::Text>();
        praiseText->gameObject()->SetActive(false);
        praise->effects.emplace_back(praiseText);
        light = engine::GameObject::Create("DiscoBall")->AddComponent<BlackLightToggle>();

        engine::GameObject* dollObject = engine::GameObject::Create("Lumira");
        doll = dollObject->AddComponent<DollBehaviour>();
        dollObject->AddComponent<Saveable>()->key = "Lumira";
        doll->dollAnimList = dollObject->AddComponent<DollAnimList>();
        doll->dollAnimList->bodyIdles.Add(SkellyAni{"idle_0", "", 0}, 1);
        doll->dollAnimList->bodyIdles.Add(SkellyAni{"idle_1", "", 0}, 1);
        doll->rb = dollObject->AddComponent<engine::Rigidbody>();
        doll->rb->useGravity = false;
        doll->sphereCollider = dollObject->AddComponent<engine::SphereCollider>();
        doll->sortingGroup = dollObject->AddComponent<engine::SortingGroup>();
        // Order 30 on layer "Front" is deliberately not the 0 and "Default" expected after the
        // close-up.
        doll->sortingGroup->sortingOrder = 30;
        doll->sortingGroup->sortingLayerName = "Front";
        doll->skeletonAnimation = dollObject->AddComponent<engine::SkeletonAnimation>();
        // Both clips last 30 s, longer than any test here runs, so a change of clip comes from the
        // close-up and not from one running out.
        doll->skeletonAnimation->SetSkeletonData(engine::SkeletonData::FromJsonText(
            R"({"animations": {"idle_0": {"duration": 30}, "idle_1": {"duration": 30}}})", "closeup"));
        doll->animController = std::make_shared<SkellyAnimationsController>(doll->skeletonAnimation.Get());
        // Facing left at the start separates a neutral facing, which keeps -1, from a turn to the
        // right, which gives 1. It needs the skeleton loaded above.
        doll->skeletonAnimation->skeleton()->scaleX = -1;
        // The close-up must return here; -2 differs from both the room's centre and the target x
        // of 4.
        mover->SetPosition(-2);
    }
    // Name of the clip on track 0, or an empty string when nothing plays there.
    std::string Playing() const {
        engine::TrackEntryPtr e = doll->skeletonAnimation->state()->GetCurrent(0);
        return e ? e->animationName() : "";
    }
    // Steps until `seconds` have passed since the close-up began.
    void At(float seconds) {
        while (engine::Time::time() - t0 < seconds - 1e-4f) Step();
    }
    // True only when the coin bar is active and the buttons are fully opaque, so a half-finished
    // fade counts as hidden.
    bool UiShown() const {
        return world->uiCoinsBar->gameObject()->activeSelf() && world->uiNoDecorateGroup->alpha == 1;
    }
    void Begin() {
        t0 = engine::Time::time();
        mover->ZoomToPosition(4, 1, doll, 0.5f);
    }

    engine::GameObject* backdrop = nullptr;
    DanceCorrectFX* praise = nullptr;
    engine::Text* praiseText = nullptr;
    BlackLightToggle* light = nullptr;
    DollBehaviour* doll = nullptr;
    float t0 = 0;
};

// Walks one close-up in order: zoom in by 0.5 s, camera on the doll by 0.7 s, turn and second idle
// by 1 s, zoom out from 5.5 to 5.75 s. Checks sit slightly off the switching moments where a
// single frame could tip the result.
TEST_F(BallCloseUpTest, Timeline) {
    Begin();
    EXPECT_TRUE(mover->ballOpening);
    EXPECT_FALSE(UiShown());
    // The doll's physics is off for the close-up: EnableCollision(false) clears gravity, kinematic
    // and the sphere collider together.
    EXPECT_FALSE(doll->rb->useGravity);
    EXPECT_FALSE(doll->rb->isKinematic);
    EXPECT_FALSE(doll->sphereCollider->enabled());
    EXPECT_EQ(praiseText->text, "Lumirra");
    EXPECT_EQ(Playing(), "idle_0");
    EXPECT_FALSE(doll->skeletonAnimation->state()->GetCurrent(0)->loop);
    EXPECT_EQ(doll->skeletonAnimation->skeleton()->scaleX, -1) << "a neutral facing keeps the doll's";

    // Halfway through the zoom from 5 to 3; the wide limits accept any easing but reject a jump.
    At(0.25f);
    EXPECT_GT(cam->orthographicSize, 3.1f);
    EXPECT_LT(cam->orthographicSize, 4.9f);
    At(0.5f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3) << "zoomed in at 0.5 s";
    // The backdrop keeps pace with the view: 0.13 times the orthographic size, so 0.39 at size 3
    // and 0.65 at size 5.
    EXPECT_NEAR(backdrop->transform()->localScale().x, 0.39f, 1e-4);
    EXPECT_LT(CamX(), 3.9f) << "the camera is still on its way";
    At(0.7f);
    EXPECT_NEAR(CamX(), 4, 1e-4) << "the camera arrives at 0.7 s";
    EXPECT_NEAR(cam->transform()->position().y, 2.8f, 1e-4);
    EXPECT_EQ(Playing(), "idle_0");
    At(1.0f);
    EXPECT_EQ(Playing(), "idle_1");
    EXPECT_EQ(doll->skeletonAnimation->skeleton()->scaleX, 1) << "turned right";

    At(5.45f);
    EXPECT_TRUE(mover->ballOpening);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
    EXPECT_TRUE(backdrop->activeSelf());
    At(5.55f);
    EXPECT_FALSE(mover->ballOpening) << "the zoom-out starts at 5.5 s";
    // Setup had gravity off, so the end of the close-up switches physics on rather than restoring
    // what was there.
    EXPECT_TRUE(doll->rb->useGravity) << "EnableCollision(true) sets all three";
    EXPECT_TRUE(doll->rb->isKinematic);
    EXPECT_TRUE(doll->sphereCollider->enabled());
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_GT(cam->orthographicSize, 3);
    // The flag clears when the zoom-out starts, but the UI returns only once it is done.
    EXPECT_FALSE(UiShown());
    EXPECT_NE(doll->State(), AnimalState::ShowAffection);
    At(5.8f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5) << "back at 5.75 s";
    EXPECT_NEAR(CamX(), -2, 1e-4);
    EXPECT_FLOAT_EQ(cam->transform()->position().y, 2.5f);
    EXPECT_NEAR(backdrop->transform()->localScale().x, 0.65f, 1e-4);
    EXPECT_TRUE(doll->rb->useGravity);
    EXPECT_EQ(doll->State(), AnimalState::ShowAffection);
    EXPECT_EQ(doll->sortingGroup->sortingOrder, 0);
    EXPECT_EQ(doll->sortingGroup->sortingLayerName, "Default");
    ASSERT_EQ(light->skeletonAnims.size(), 1u);
    EXPECT_EQ(light->skeletonAnims[0].Get(), doll->skeletonAnimation.Get());
    EXPECT_TRUE(UiShown());
}

TEST_F(BallCloseUpTest, PanWaitsForTheCloseUpAndResumesWithTheFingerStillDown) {
    Down({960, 900});
    ASSERT_TRUE(mover->dragging);
    Begin();
    // One unit of finger travel that must leave no trace on the camera, then or later.
    Move({1068, 900});
    At(3);
    EXPECT_NEAR(CamX(), 4, 1e-4) << "pan input is ignored during the close-up";
    At(6);
    EXPECT_NEAR(CamX(), -2, 0.05f) << "back where the close-up began";
    EXPECT_TRUE(mover->dragging) << "suspended, not ended";
    // Another 108 pixels, one unit to the left for the camera. The check asks for at least half a
    // unit, so it doesn't depend on the exact resting point.
    Move({1176, 900});
    EXPECT_LT(CamX(), -2.5f) << "the pan resumes";
    Up({1176, 900});
    EXPECT_FALSE(mover->dragging);
}

TEST_F(BallCloseUpTest, DollGoneBeforeTheEndIsSkipped) {
    engine::Handle<engine::SkeletonAnimation> skeleton(doll->skeletonAnimation);
    Begin();
    At(0.6f);
    // At 0.6 s the zoom-in is done but the turn, the second idle and the closing steps are still
    // to come, so these must cope with a dead doll.
    engine::Object::Destroy(doll->gameObject());
    At(6);
    EXPECT_FALSE(mover->ballOpening);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    EXPECT_TRUE(UiShown()) << "the house buttons come back all the same";
    EXPECT_TRUE(light->skeletonAnims.empty());
}

TEST_F(BallCloseUpTest, NamesAreShownWithSpacesAndTwoRespelt) {
    EXPECT_EQ(CameraMovement::DisplayName("Rivetta"), "Rivvetta");
    EXPECT_EQ(CameraMovement::DisplayName("Lumira"), "Lumirra");
    EXPECT_EQ(CameraMovement::DisplayName("Pink_Star_Doll"), "Pink Star Doll");
}

TEST_F(BallCloseUpTest, ConfettiShowsAtTheCameraAndPraises) {
    engine::GameObject* confetti = engine::GameObject::Create("Confetti");
    confetti->transform()->SetPosition({0, 0, -3});
    mover->confettiFX = confetti->AddComponent<engine::ParticleSystemRenderer>();
    confetti->SetActive(false);
    // Called on the class, yet it acts on this room's mover and its confettiFX. Position x and y
    // come from the camera while the effect keeps its own z of -3.
    CameraMovement::PlayConfettiFX();
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_EQ(mover->confettiFX->sortingOrder, 4);
    EXPECT_EQ(confetti->transform()->position(), Vector3(CamX(), 2.5f, -3));
    EXPECT_TRUE(praiseText->gameObject()->activeSelf());  // the name pops up
    mover->DisableOpenBallParticle();
    EXPECT_FALSE(confetti->activeSelf());
}

}  // namespace
}  // namespace game
