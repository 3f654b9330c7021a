/*
 * Checks how a rigid body moves under gravity, forces, drag, constraints and contacts, and how it
 * shares its pose with its transform. A test builds bodies, sets fields or velocities on them,
 * advances the simulation with Step or StepSeconds, then compares pose and velocity with values
 * worked out by hand. Changes made between steps show up in the steps that follow, so the order of
 * setup, step and check matters. Tolerances absorb float rounding and contact settling, while
 * several exact comparisons mark poses that must not drift at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

// Expected values assume that one Step advances the simulation by this many seconds, so 60 steps
// make one second.
constexpr float kDt = 1.0f / 60.0f;

class RigidbodyTest : public Physics3DFixture {
protected:
    // A sphere floating free of gravity, far from anything.
    Rigidbody* Floater(Vector3 pos = {0, 10, 0}) {
        Rigidbody* rb = Ball("floater", pos);
        rb->useGravity = false;
        return rb;
    }
};

TEST_F(RigidbodyTest, DefaultsAreTheEngineOnes) {
    Rigidbody* rb = GameObject::Create("b")->AddComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 1);
    EXPECT_EQ(rb->drag, 0);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.05f);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->detectCollisions);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::None);
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
}

TEST_F(RigidbodyTest, FallsUnderGravityWithoutColliders) {
    Rigidbody* rb = GameObject::Create("b")->AddComponent<Rigidbody>();
    Step(60);
    // Semi-implicit Euler: v = g t, y = -g dt² n(n+1)/2.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3);
    // Velocity is updated before position, so 60 steps fall 9.81 / 3600 * 1830 = 4.987 units, not
    // the 4.905 of the continuous g t² / 2; the tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(rb->transform()->position().y, -9.81f * kDt * kDt * 60 * 61 / 2, 1e-3);
    // New gravity must reach a body that is already moving: 30 steps at 2 units/s² add 1 to z,
    // while y keeps its speed because nothing pulls or brakes along it any more.
    Physics::SetGravity({0, 0, 2});
    Step(30);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-3);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        bool beforeFirstStep;
        float expected;  // velocity after one step, for 10 units on a 2 kg body
    };
    // Force and Impulse divide by mass, Force and Acceleration scale with the step length: 10
    // units on 2 kg give 0.083, 0.167, 5 and 10 for the first four rows. The last two rows repeat
    // a mode with the push queued before the body was ever simulated.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f / 2 * kDt},
        {ForceMode::Acceleration, false, 10.0f * kDt},
        {ForceMode::Impulse, false, 10.0f / 2},
        {ForceMode::VelocityChange, false, 10.0f},
        {ForceMode::Force, true, 10.0f / 2 * kDt},
        {ForceMode::Impulse, true, 10.0f / 2},
    };
    std::vector<Rigidbody*> bodies;
    float x = 0;
    for (const Case& c : cases) {
        // The bodies stand at x = 10, 20 and so on up to 60, too far apart to touch and spoil each
        // other's velocity.
        Rigidbody* rb = Floater({x += 10, 10, 0});
        rb->mass = 2;
        if (c.beforeFirstStep) rb->AddForce({10, 0, 0}, c.mode);
        bodies.push_back(rb);
    }
    // This step consumes the early pushes; the other bodies are pushed after it. By the next check
    // each body has had one step with a push, so both groups must match the same formula.
    Step();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (!cases[i].beforeFirstStep) bodies[i]->AddForce({10, 0, 0}, cases[i].mode);
    Step();
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4);
    }
    // Forces last one step only.
    Step();
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravity) {
    Rigidbody* rb = Floater();
    rb->useGravity = true;
    rb->isKinematic = true;
    // If this push counted, 10 steps at 5 units/s would carry the body 0.83 along x.
    rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_EQ(rb->transform()->position(), (Vector3{0, 10, 0}));
}

TEST_F(RigidbodyTest, DragSlowsByOnePlusDragTimesDt) {
    Rigidbody* rb = Floater();
    rb->drag = 5;
    rb->SetVelocity({10, 0, 0});
    Step();
    // Drag divides the velocity once per step: 10 / 1.0833 = 9.231 after the first and 8.521 after
    // the second.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 5 * kDt), 1e-3);
    Step();
    EXPECT_NEAR(rb->velocity().x, 10 / ((1 + 5 * kDt) * (1 + 5 * kDt)), 1e-3);
}

TEST_F(RigidbodyTest, DynamicBodyWritesItsPoseAndFollowsTransformChanges) {
    Rigidbody* rb = Floater();
    rb->SetVelocity({1, 0, 0});
    Step(30);
    EXPECT_NEAR(rb->transform()->position().x, 0.5f, 1e-4);
    // Moved by game code: placed there, velocity kept.
    rb->transform()->SetPosition({-5, 10, 0});
    Step();
    EXPECT_NEAR(rb->transform()->position().x, -5 + kDt, 1e-4);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5);
    // Under a moved parent the world pose is still what the body says.
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({100, 0, 0});
    rb->transform()->SetParent(parent->transform());
    Step();
    // The expected x is in world space: the body moves on by another 1/60, and the parent's offset
    // of 100 must not be added to it.
    EXPECT_NEAR(rb->transform()->position().x, -5 + 2 * kDt, 1e-4);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    Rigidbody* ball = Ball("ball", {0, 0.5f, 0});
    GameObject* pusher = GameObject::Create("pusher");
    pusher->transform()->SetPosition({-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    Step(5);
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->Translate({0.05f, 0, 0});
        Step();
        // The box has infinite resistance to the ball: after 60 moves its centre is at x = -2 + 3
        // = 1, just where the transform put it.
        EXPECT_NEAR(pusher->transform()->position().x, -2 + 0.05f * (i + 1), 1e-4);  // never pushed back
    }
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5);
    EXPECT_GT(ball->position().x, 1.0f);  // swept ahead of the box
    EXPECT_GT(kin->velocity().x, 2.9f);   // moving 0.05 per 1/60 s
}

// Counterpart of the pushing test: a move of 0.05 per step is read as motion at 3 units/s, but a
// jump of 5 is read as a placement. Taken as motion it would mean 300 units/s, which would hurl
// the ball away on contact.
TEST_F(RigidbodyTest, KinematicTransformJumpPlacesWithoutVelocity) {
    Ground();
    Rigidbody* ball = Ball("ball", {2.8f, 0.5f, 0});
    GameObject* go = GameObject::Create("kin");
    go->transform()->SetPosition({-3, 0.5f, 0});
    go->AddComponent<BoxCollider>();
    auto* kin = go->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    Step(5);
    go->transform()->SetPosition({2, 0.5f, 0});  // 5 units in one step, overlapping the ball
    Step();
    EXPECT_EQ(kin->velocity(), Vector3{});
    Step(30);
    EXPECT_LT(ball->velocity().Magnitude(), 5);  // nudged out, not shot away
}

TEST_F(RigidbodyTest, MovePositionArrivesAtTheNextStep) {
    Rigidbody* kin = Floater();
    kin->isKinematic = true;
    Step();
    kin->MovePosition({1, 10, 0});
    EXPECT_EQ(kin->transform()->position(), (Vector3{0, 10, 0}));
    Step();
    EXPECT_EQ(kin->transform()->position(), (Vector3{1, 10, 0}));
    // Unlike a jump of the transform, MovePosition counts as motion: 1 unit in 1/60 s is reported
    // as 60 units/s.
    EXPECT_NEAR(kin->velocity().x, 60, 1e-2);
}

TEST_F(RigidbodyTest, FrozenRotationStaysUnrotated) {
    // A box landing on its edge on a slope would tip; with rotation frozen it only slides.
    GameObject* slope = GameObject::Create("slope");
    slope->transform()->SetEulerAngles({0, 0, 20});
    slope->AddComponent<BoxCollider>()->size = {20, 1, 20};
    auto make = [](const char* name, float z) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 3, z});
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Rigidbody>();
    };
    Rigidbody* frozen = make("frozen", -5);
    frozen->SetFreezeRotation(true);
    EXPECT_TRUE(frozen->freezeRotation());
    // Spin set after freezing must have no effect either, hence the exact identity check below.
    // The free box on the same slope proves that the setup really does turn an unfrozen body.
    frozen->SetAngularVelocity({0, 3, 0});
    Rigidbody* free = make("free", 5);
    StepSeconds(2);
    EXPECT_EQ(frozen->transform()->rotation(), Quaternion::Identity());
    EXPECT_GT(Quaternion::Angle(free->transform()->rotation(), Quaternion::Identity()), 5);
    frozen->SetFreezeRotation(false);
    EXPECT_FALSE(frozen->freezeRotation());
}

TEST_F(RigidbodyTest, FrozenPositionAxesDoNotMove) {
    Rigidbody* rb = Ball("ball", {0, 5, 0});
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ;
    // Gravity is still on here, so the frozen y axis has to resist both the given velocity and the
    // pull; only x advances, by 30 / 60 = 0.5.
    rb->SetVelocity({1, 1, 1});
    Step(30);
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, 0.5f, 1e-4);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(p.z, 0);
}

TEST_F(RigidbodyTest, SwitchingKinematicHoldsAndReleasesTheBody) {
    Rigidbody* rb = Ball("ball", {0, 10, 0});
    Step(30);
    rb->isKinematic = true;
    // One step lets the switch take effect before the height to be held is recorded.
    Step();
    float y = rb->transform()->position().y;
    Step(30);
    EXPECT_EQ(rb->transform()->position().y, y);
    rb->isKinematic = false;
    // Starting again from rest, 30 steps fall 9.81 / 3600 * 465 = 1.27 units, enough to pass the
    // limit of 1.
    rb->SetVelocity({});
    Step(30);
    EXPECT_LT(rb->transform()->position().y, y - 1);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAtZeroVelocityAndWakesWhenItsSupportGoes) {
    BoxCollider* ground = Ground();
    Rigidbody* rb = Ball("ball", {0, 0.5f, 0});
    StepSeconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3{});
    ground->SetEnabled(false);
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    // Ten steps of free fall give about -1.64, so the body must have woken almost at once.
    EXPECT_LT(rb->velocity().y, -1);
}

TEST_F(RigidbodyTest, SleepAndWakeUpOnRequest) {
    Rigidbody* rb = Ball("ball", {0, 10, 0});
    Step();
    rb->Sleep();
    Step(10);
    EXPECT_TRUE(rb->IsSleeping());
    // The body fell for a single step before Sleep, to 10 - 9.81 / 3600 = 9.9973, and the ten
    // sleeping steps may not add to that.
    EXPECT_EQ(rb->transform()->position().y, 10 - 9.81f * kDt * kDt);
    rb->WakeUp();
    Step();
    EXPECT_FALSE(rb->IsSleeping());
}

// Disabling the body detaches its collider but leaves it solid: a ball dropped from 12 stops at
// 11, which is 10 plus two radii of 0.5. Enabling it again makes the lower ball fall.
TEST_F(RigidbodyTest, DisabledRigidbodyLeavesItsCollidersStatic) {
    Rigidbody* rb = Ball("ball", {0, 10, 0});
    rb->SetEnabled(false);
    EXPECT_EQ(rb->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    Rigidbody* faller = Ball("faller", {0, 12, 0});
    StepSeconds(1);
    EXPECT_EQ(rb->transform()->position().y, 10);
    EXPECT_NEAR(faller->transform()->position().y, 11, 0.02f);  // landed on the now static ball
    rb->SetEnabled(true);
    StepSeconds(0.5f);
    EXPECT_LT(rb->transform()->position().y, 9);
}

TEST_F(RigidbodyTest, DetectCollisionsOffPassesThroughAndHidesFromQueries) {
    Ground();
    Rigidbody* rb = Ball("ball", {0, 1, 0});
    rb->detectCollisions = false;
    StepSeconds(1);
    EXPECT_LT(rb->position().y, -1);
    EXPECT_TRUE(Rec(rb)->events.empty());
    // The query is centred inside the ball itself, so an empty result means that the ball's own
    // collider is hidden.
    EXPECT_TRUE(Physics::OverlapSphere(rb->position(), 0.1f).empty());
}

TEST_F(RigidbodyTest, ScaledObjectRestsOnItsScaledCollider) {
    Ground();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    Rigidbody* rb = Ball("ball", {0, 1.5f, 0});
    // Keeping the local position means the parent's scale also moves the ball, from 1.5 up to a
    // world height of 3, so it has to fall before it rests.
    rb->transform()->SetParent(parent->transform(), /*worldPositionStays=*/false);
    StepSeconds(2);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.01f);  // radius 0.5 scaled by 2
}

}  // namespace
}  // namespace physics3dtest
