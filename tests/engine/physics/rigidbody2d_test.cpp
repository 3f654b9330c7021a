/*
 * Runs 2D bodies through fixed steps of 1/60 second and compares velocity, position and rotation
 * with hand-worked values. Data flows both ways: a step writes the body's pose to the Transform,
 * and a Transform moved between steps carries the body along. Forces and kinematic moves are
 * requested first and show their effect after the next Step, so the order of calls matters in each
 * test.
 */
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics2d_test_support.h"

namespace {

using namespace engine;
using testsupport::Physics2DTest;

class Rigidbody2DTest : public Physics2DTest {
protected:
    // A free body (no gravity) with a box collider.
    Rigidbody2D* Free(Vector3 at, float mass = 1) {
        auto* rb = Body(Box("Free", at, {1, 1}));
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        return rb;
    }
};

TEST_F(Rigidbody2DTest, FallingBodyWritesXYBackAndKeepsZ) {
    auto* rb = Body(Circle("Ball", {1, 10, 3}, 0.5f));
    StepSeconds(1);
    Vector3 p = rb->transform()->position();
    // Free fall for one second covers 4.905, but adding up 60 discrete steps can give about 4.99,
    // hence the wide tolerance.
    EXPECT_NEAR(p.y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_EQ(p.z, 3);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(rb->position().y, p.y, 1e-5);

    Physics2D::SetGravity({0, 0});
    // Read after gravity is switched off but before stepping; at about -9.81 the next half second
    // must add about -4.9 to y.
    Vector2 v = rb->velocity();
    StepSeconds(0.5f);
    EXPECT_NEAR(rb->transform()->position().y, p.y + v.y * 0.5f, 0.01f);  // keeps going, no pull
}

TEST_F(Rigidbody2DTest, ForcesImpulsesAndMass) {
    auto* pushed = Free({0, 0, 0}, 2);
    auto* kicked = Free({10, 0, 0}, 2);
    kicked->gameObject()->GetComponent<BoxCollider2D>()->SetSize({3, 3});  // mass stays 2
    pushed->AddForce({10, 0});
    kicked->AddForce({2, 0}, ForceMode2D::Impulse);
    Step();
    // A force acts over the step's time, 10 / 2 / 60 = 0.083, while an impulse changes velocity at
    // once by 2 / 2 = 1.
    EXPECT_NEAR(pushed->velocity().x, 10.0f / 2 / 60, 1e-4);
    EXPECT_NEAR(kicked->velocity().x, 1, 1e-4);
    Step();
    EXPECT_NEAR(pushed->velocity().x, 10.0f / 2 / 60, 1e-4);  // a force lasts one step

    auto* spun = Free({20, 0, 0});
    spun->AddTorque(1, ForceMode2D::Impulse);
    Step();
    EXPECT_GT(spun->angularVelocity(), 0);
}

TEST_F(Rigidbody2DTest, RotationFollowsTheBodyAndFreezeRotationHoldsIt) {
    auto* rb = Free({0, 0, 0});
    // Without drag, 90 degrees per second for one second is a quarter turn.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    StepSeconds(1);
    EXPECT_NEAR(rb->transform()->eulerAngles().z, 90, 0.5f);
    EXPECT_NEAR(rb->rotation(), 90, 0.5f);

    auto* still = Free({5, 0, 0});
    still->SetFreezeRotation(true);
    still->AddTorque(100, ForceMode2D::Impulse);
    // Applied half a unit right of the centre, this would spin a free body. With rotation frozen
    // only the linear part remains: 5 / 1 = 5 units per second, about 2.5 up in half a second.
    still->AddForceAtPosition({0, 5}, {5.5f, 0}, ForceMode2D::Impulse);
    StepSeconds(0.5f);
    EXPECT_EQ(still->angularVelocity(), 0);
    EXPECT_NEAR(still->transform()->eulerAngles().z, 0, 1e-3);
    EXPECT_GT(still->transform()->position().y, 1);
}

TEST_F(Rigidbody2DTest, TiltedObjectsKeepTheirTiltWhileTurningAboutZ) {
    auto* rb = Free({0, 0, 0});
    rb->transform()->SetEulerAngles({0, 180, 0});  // a sprite flipped by rotation
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(45);
    StepSeconds(1);
    Vector3 right = rb->transform()->right();
    // The flip points right along -x, and 45 degrees about world z takes it to (-0.707, -0.707).
    // Writing the body's angle over the whole rotation would lose the flip and give a positive x.
    EXPECT_NEAR(right.x, -std::cos(45 * Mathf::Deg2Rad), 0.01f);  // turned 45 degrees about world z
    EXPECT_NEAR(right.y, -std::sin(45 * Mathf::Deg2Rad), 0.01f);
    EXPECT_NEAR(rb->transform()->forward().z, -1, 1e-3);  // still flipped
}

TEST_F(Rigidbody2DTest, MovedTransformTeleportsTheBody) {
    auto* rb = Free({0, 0, 0});
    rb->SetVelocity({1, 0});
    Step();
    rb->transform()->SetPosition({50, 50, 0});
    Step();
    // The teleport keeps the velocity, so the step that picks up the new place also moves the body
    // on by 1/60.
    EXPECT_NEAR(rb->position().x, 50 + 1.0f / 60, 1e-4);
    EXPECT_NEAR(rb->transform()->position().y, 50, 1e-4);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(Rigidbody2DTest, KinematicMovePositionArrivesInOneStepAndPushes) {
    auto* pusher = Body(Box("Pusher", {0, 0, 0}, {1, 1}), RigidbodyType2D::Kinematic);
    // The crate's left face is at 1.1 and the pusher's right face reaches 1.0 after the first
    // move, so contact begins only in the loop. There the pusher's centre ends at 2.0 and its face
    // at 2.5, which leaves the crate's centre near 3 or beyond.
    auto* crate = Free({1.6f, 0, 0});
    pusher->MovePosition({0.5f, 0});
    Step();
    EXPECT_NEAR(pusher->position().x, 0.5f, 1e-5);
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-5);
    EXPECT_EQ(pusher->velocity(), Vector2{});  // the move's velocity is not kept
    for (int i = 0; i < 30; ++i) {
        pusher->MovePosition({0.5f + 0.05f * (i + 1), 0});
        Step();
    }
    EXPECT_GT(crate->transform()->position().x, 2.5f);        // pushed along
    EXPECT_NEAR(pusher->transform()->position().y, 0, 1e-5);  // kinematic: no gravity, not pushed

    pusher->MoveRotation(30);
    Step();
    EXPECT_NEAR(pusher->rotation(), 30, 1e-3);

    auto* fixed = Body(Box("Fixed", {20, 0, 0}, {1, 1}), RigidbodyType2D::Static);
    fixed->MovePosition({25, 1});
    // A static body takes the move at once, before any step, and the steps that follow must not
    // undo it or add to it.
    EXPECT_EQ(fixed->transform()->position(), (Vector3{25, 1, 0}));
    Step(10);
    EXPECT_EQ(fixed->transform()->position(), (Vector3{25, 1, 0}));
}

TEST_F(Rigidbody2DTest, ValuesSetBeforeTheBodyExistsAreKept) {
    auto* go = Make("Later", {0, 0, 0});
    // Inactive from the start, so the values below are set while nothing is simulated; the five
    // steps must leave the object at 0.
    go->SetActive(false);
    go->AddComponent<CircleCollider2D>();
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({3, 0});
    rb->SetLinearDrag(0);
    EXPECT_EQ(rb->velocity(), (Vector2{3, 0}));
    Step(5);
    EXPECT_EQ(go->transform()->position().x, 0);
    go->SetActive(true);
    StepSeconds(1);
    EXPECT_NEAR(go->transform()->position().x, 3, 0.01f);

    // Leaving and coming back keeps the velocity.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4);
}

TEST_F(Rigidbody2DTest, DragSlowsTheBody) {
    auto* slowed = Free({0, 0, 0});
    auto* free = Free({0, 5, 0});
    slowed->SetLinearDrag(2);
    slowed->SetVelocity({4, 0});
    free->SetVelocity({4, 0});
    // Decay at a rate of 2 per second leaves about 4 * e^-2 = 0.54, well under the limit of 1.
    StepSeconds(1);
    EXPECT_NEAR(free->velocity().x, 4, 1e-4);
    EXPECT_LT(slowed->velocity().x, 1);
}

TEST_F(Rigidbody2DTest, BodyTypeChangesAndRemovedBodiesLeaveStaticColliders) {
    auto* ball = Circle("Ball", {0, 5, 0}, 0.5f);
    auto* rb = Body(ball, RigidbodyType2D::Static);
    Step(10);
    EXPECT_EQ(ball->transform()->position().y, 5);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Step(10);
    EXPECT_LT(ball->transform()->position().y, 5);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    float y = ball->transform()->position().y;
    Step(10);
    EXPECT_LT(ball->transform()->position().y, y);  // kinematic keeps its velocity, ignores gravity
    // Only the ten dynamic steps add speed, 9.81 * 10 / 60 = 1.635; the static steps before and
    // the kinematic ones after add none.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 10 / 60, 0.02f);

    Object::DestroyImmediate(rb);
    EXPECT_EQ(ball->attachedRigidbody(), nullptr);
    y = ball->transform()->position().y;
    Step(10);
    EXPECT_EQ(ball->transform()->position().y, y);
    EXPECT_EQ(Physics2D::OverlapPoint({0, y}), ball);  // still a collider, now static

    // A new body adopts the collider already on the object, and the ball falls again.
    rb = ball->gameObject()->AddComponent<Rigidbody2D>();
    EXPECT_EQ(ball->attachedRigidbody(), rb);
    Step(10);
    EXPECT_LT(ball->transform()->position().y, y);
    // Disabling the body releases its collider just as destroying it does.
    rb->SetEnabled(false);
    EXPECT_EQ(ball->attachedRigidbody(), nullptr);
}

}  // namespace
