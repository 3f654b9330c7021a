/*
 * Drops, moves, disables and destroys colliders, steps the physics, and checks which collision and
 * trigger callbacks reach each object and in what order. Recorders on the objects turn callbacks
 * into text lines, and the tests compare those lines after Land or a fixed number of steps. The
 * collision tests share the floor and ball built in SetUp, while the trigger tests build their own
 * shapes. A test that destroys a shared object has to replace or stop using the stored pointers to
 * it, and a test that lands the ball twice has to empty its log in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics2d_test_support.h"

namespace {

using namespace engine;
using testsupport::Physics2DTest;
using testsupport::Recorder2D;

// A ball dropped onto a static floor, each with a recorder.
class Physics2DContactTest : public Physics2DTest {
protected:
    // The floor's top is at y = 0.5 and the ball's underside starts at 1.5, so the ball falls one
    // unit and comes to rest with its centre at y = 1. The floor is created first and so has the
    // lower id, which decides whose callback comes first.
    void SetUp() override {
        Physics2DTest::SetUp();
        floor = Box("Floor", {0, 0, 0}, {10, 1});
        ball = Circle("Ball", {0, 2, 0}, 0.5f);
        Body(ball);
        floorLog = floor->gameObject()->AddComponent<Recorder2D>();
        ballLog = ball->gameObject()->AddComponent<Recorder2D>();
    }
    // Steps until the ball's Enter arrives (at most two seconds).
    void Land() {
        // The ball's log must be empty on entry: with old events in it the loop takes no step and
        // the assertion compares those events. A failed ASSERT_EQ leaves only this helper, and the
        // calling test carries on.
        for (int i = 0; i < 120 && ballLog->events.empty(); ++i) Step();
        ASSERT_EQ(ballLog->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
    }

    // Plain pointers to objects owned by the scene. They dangle once a test destroys the object,
    // so such a test must assign them again or leave them alone.
    BoxCollider2D* floor = nullptr;
    CircleCollider2D* ball = nullptr;
    Recorder2D* floorLog = nullptr;
    Recorder2D* ballLog = nullptr;
};

TEST_F(Physics2DContactTest, LandingSendsEnterOnceThenStayEveryStep) {
    Land();
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"CollisionEnter:Ball"}));

    // This refers into the recorder's vector. Later steps append to that vector and may move its
    // storage, so hit is used only before Step(30).
    const Collision2D& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.otherCollider, ball);
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.gameObject, floor->gameObject());
    // The floor has no Rigidbody2D, so the side that was hit reports null, while otherRigidbody is
    // the ball's own body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, ball->attachedRigidbody());
    // The value is the other side's velocity minus the receiver's own. A fall of one unit gives
    // about 4.4 units per second, so the ball sees about +4.4 and the floor about -4.4.
    EXPECT_GT(hit.relativeVelocity.y, 3);  // the floor meets the falling ball from below
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-4);  // from the floor toward the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_NEAR(floorLog->collisions[0].GetContact(0).normal.y, -1, 1e-4);
    EXPECT_LT(floorLog->collisions[0].relativeVelocity.y, -3);

    // The step that sent Enter sent no Stay, so 30 further steps give exactly 30 Stays on each
    // side.
    Step(30);
    EXPECT_EQ(ballLog->Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(ballLog->Count("CollisionStay:Floor"), 30);
    EXPECT_EQ(floorLog->Count("CollisionStay:Ball"), 30);
    EXPECT_TRUE(ball->IsTouching(floor));
    EXPECT_NEAR(ball->transform()->position().y, 1, 0.02f);  // resting on the floor
}

TEST_F(Physics2DContactTest, LiftingTheBallSendsExit) {
    Land();
    // At y = 5 the ball is four units above its resting place, too far to land again within the
    // few steps that follow, so no new Enter can blur the count.
    ball->transform()->SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(ballLog->events.back(), "CollisionExit:Floor");
    EXPECT_EQ(floorLog->events.back(), "CollisionExit:Ball");
    // An Exit still carries a Collision2D naming the other side, but it has no contact points, so
    // a handler must not read GetContact(0) from it.
    EXPECT_EQ(ballLog->collisions.back().contactCount(), 0);
    EXPECT_FALSE(ball->IsTouching(floor));
    size_t n = ballLog->events.size();
    Step(3);
    EXPECT_EQ(ballLog->events.size(), n);
}

// Each way of taking the floor out of play ends the pair at once with one Exit; the ball then falls.
TEST_F(Physics2DContactTest, FloorLeavingPlaySendsExitAtOnce) {
    // Each round starts with a landed ball and ends by restoring the floor, the ball's height, its
    // speed and its log, so the order of the three ways does not matter.
    const char* ways[] = {"disable", "deactivate", "destroy"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Land();
        ballLog->events.clear();
        std::string w = way;
        if (w == "disable") floor->SetEnabled(false);
        if (w == "deactivate") floor->gameObject()->SetActive(false);
        if (w == "destroy") Object::DestroyImmediate(floor->gameObject());
        // No step runs between the change and this check, so the Exit has to be sent from inside
        // the call that takes the floor away.
        EXPECT_EQ(ballLog->events, (std::vector<std::string>{"CollisionExit:Floor"}));
        if (w == "disable") {
            EXPECT_EQ(floorLog->events.back(), "CollisionExit:Ball");  // its object is still active
        }
        // After "destroy" neither branch reads floorLog, because the recorder went with the floor.
        // The pointer is used again only after it has been replaced below.
        if (w == "deactivate") {
            EXPECT_EQ(floorLog->events.back(), "CollisionEnter:Ball");  // inactive: no call
        }
        // Twenty steps are a third of a second, enough to fall about 0.57 from y = 1 to roughly
        // 0.43. A floor that still held the ball would keep it near 1.
        Step(20);
        EXPECT_EQ(ballLog->events, (std::vector<std::string>{"CollisionExit:Floor"}));
        EXPECT_LT(ball->transform()->position().y, 0.6f);

        // Back to the start for the next way.
        if (w == "disable") floor->SetEnabled(true);
        if (w == "deactivate") floor->gameObject()->SetActive(true);
        if (w == "destroy") {
            floor = Box("Floor", {0, 0, 0}, {10, 1});
            floorLog = floor->gameObject()->AddComponent<Recorder2D>();
        }
        ball->transform()->SetPosition({0, 2, 0});
        // The ball has picked up speed while falling. Clearing it makes each round drop from rest,
        // and the empty log is what Land needs.
        ball->attachedRigidbody()->SetVelocity({0, 0});
        ballLog->events.clear();
    }
}

TEST_F(Physics2DContactTest, DeferredDestroyOfTheBallEndsThePairAtTheEndOfTheFrame) {
    Land();
    Object::Destroy(ball->gameObject());
    // Removes the Enter left by Land, so that the comparison below holds only what the one
    // following frame sends.
    floorLog->events.clear();
    Step();
    // The Stay of this frame's step comes first; the Exit when the ball really goes.
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"CollisionStay:Ball", "CollisionExit:Ball"}));
}

// Unlike disabling the collider, this is checked only after a step. The later comparison of y is
// exact because a body that is not simulated must not move at all.
TEST_F(Physics2DContactTest, UnsimulatedBodyEndsItsPairsAtTheNextStep) {
    Land();
    ball->attachedRigidbody()->SetSimulated(false);
    Step();
    EXPECT_EQ(ballLog->events.back(), "CollisionExit:Floor");
    float y = ball->transform()->position().y;
    Step(10);
    EXPECT_EQ(ball->transform()->position().y, y);  // not simulated: it stays
}

TEST_F(Physics2DContactTest, IgnoredPairsAndLayersFallThrough) {
    // The pair is set as (ball, floor) and read back as (floor, ball), so the order of the
    // arguments must not matter.
    Physics2D::IgnoreCollision(ball, floor);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(floor, ball));
    // One second of free fall is about five units, taking the ball from y = 2 to about -3, well
    // past the floor.
    Step(60);
    EXPECT_TRUE(ballLog->events.empty());
    EXPECT_LT(ball->transform()->position().y, -1);

    // Passing false lifts the ignore. The log is still empty from the fall, so Land can be called
    // without clearing it.
    Physics2D::IgnoreCollision(ball, floor, false);
    ball->transform()->SetPosition({0, 2, 0});
    ball->attachedRigidbody()->SetVelocity({0, 0});
    Land();

    // The layers change while the ball is resting on the floor. The existing pair must therefore
    // end with an Exit at the next step, not merely be kept from starting.
    ball->gameObject()->layer = 9;
    floor->gameObject()->layer = 10;
    Physics2D::IgnoreLayerCollision(10, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 10));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 9));
    Step();
    EXPECT_EQ(ballLog->events.back(), "CollisionExit:Floor");
    Step(60);
    EXPECT_LT(ball->transform()->position().y, -1);
    // Layer 40 is outside the 32 layers, and the call reports both arguments in its message.
    Physics2D::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(LogContains("Physics2D::IgnoreLayerCollision: layers must be in 0..31 (got 40, 1)"));
}

TEST_F(Physics2DContactTest, CallbacksGoToTheRigidbodysObjectToo) {
    // A compound: the body on a parent, its collider on a child.
    auto* parent = Make("Cart", {20, 3, 0});
    // The cart stands at x = 20, clear of the fixture's floor, which reaches only to x = 5.
    parent->AddComponent<Rigidbody2D>();
    auto* cartLog = parent->AddComponent<Recorder2D>();
    auto* wheel = Make("Wheel", {0, 0, 0}, parent->transform());
    // Make sets a world position, so the place relative to the cart has to be set afterwards. The
    // wheel's centre then starts at y = 2.5, half a unit below the cart.
    wheel->transform()->SetLocalPosition({0, -0.5f, 0});
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* wheelLog = wheel->AddComponent<Recorder2D>();
    Box("Ground", {20, 0, 0}, {4, 1});
    for (int i = 0; i < 120 && wheelLog->events.empty(); ++i) Step();
    EXPECT_EQ(wheelLog->events, (std::vector<std::string>{"CollisionEnter:Ground"}));
    EXPECT_EQ(cartLog->events, (std::vector<std::string>{"CollisionEnter:Ground"}));
    Step(30);
    // The ground's top is at 0.5 and the wheel's radius is 0.5, so the wheel's centre rests at 1
    // and the cart, half a unit higher, at 1.5.
    EXPECT_NEAR(parent->transform()->position().y, 1.5f, 0.03f);  // the wheel rests on the ground
    EXPECT_NEAR(wheel->transform()->position().y, 1, 0.03f);
}

TEST_F(Physics2DContactTest, DestroyingTheOtherInsideACallbackIsSafe) {
    struct Smasher : Component {
        void OnCollisionEnter2D(const Collision2D& c) override { Object::DestroyImmediate(c.gameObject); }
    };
    floor->gameObject()->AddComponent<Smasher>();  // the floor's side gets the call first (lower id)
    ballLog = nullptr;                             // destroyed by the floor
    // Land reads ballLog, which is null here, so the loop watches the floor's log instead.
    for (int i = 0; i < 120 && floorLog->events.empty(); ++i) Step();
    // The ball was destroyed during the floor's Enter: its own Enter never came, the floor got the Exit.
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"CollisionEnter:Ball", "CollisionExit:Ball"}));
    // The ball was at about (0, 1) when it was destroyed, so a collider left behind would be found
    // there. The extra steps check that the simulation goes on without it.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
    Step(5);
}

TEST_F(Physics2DContactTest, ExceptionsInCallbacksAreLogged) {
    struct Thrower : Component {
        void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("boom"); }
    };
    // The recorder on the same object must still get its Enter for Land to pass, so an exception
    // in one component must not stop the others or the step.
    ball->gameObject()->AddComponent<Thrower>();
    Land();
    EXPECT_TRUE(LogContains("[error] Exception in OnCollisionEnter2D: boom"));
    Step();
    EXPECT_EQ(ballLog->events.back(), "CollisionStay:Floor");
}

// Adds no floor or ball, so the pairs in these tests come only from the shapes each test makes.
class Physics2DTriggerTest : public Physics2DTest {};

TEST_F(Physics2DTriggerTest, KinematicBodyThroughATriggerGetsEnterStayExit) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder2D>();
    auto* mover = Circle("Mover", {-3, 0, 0}, 0.5f);
    Body(mover, RigidbodyType2D::Kinematic);
    auto* moverLog = mover->gameObject()->AddComponent<Recorder2D>();

    // The zone reaches 1 from its centre and the mover's radius is 0.5, so they touch while x is
    // within 1.5 of zero. Hence -1.4 enters, the next four places stay, 1.6 exits, and -2 and 3
    // give nothing.
    std::vector<float> path{-2.0f, -1.4f, -1.0f, 0.0f, 1.0f, 1.4f, 1.6f, 3.0f};
    std::vector<std::string> seen;
    for (float x : path) {
        mover->transform()->SetPosition({x, 0, 0});
        // Comparing sizes tells a step without callbacks, shown as "-", from one that repeats the
        // last event.
        size_t before = moverLog->events.size();
        Step();
        seen.push_back(moverLog->events.size() > before ? moverLog->events.back() : "-");
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"-", "TriggerEnter:Zone", "TriggerStay:Zone", "TriggerStay:Zone",
                                        "TriggerStay:Zone", "TriggerStay:Zone", "TriggerExit:Zone", "-"}));
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Mover"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Mover"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay:Mover"), 4);
}

TEST_F(Physics2DTriggerTest, TriggerPairsNeedARigidbodySolidPairsADynamicOne) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder2D>();
    auto* still = Circle("Still", {0, 0, 0}, 0.5f);  // no rigidbody: no trigger pair
    auto* wall = Box("Wall", {5, 0, 0}, {1, 1});
    auto* wallLog = wall->gameObject()->AddComponent<Recorder2D>();
    // The platform overlaps the upper half of the wall, so the missing callbacks come from the
    // body types and not from a gap.
    auto* platform = Box("Platform", {5, 0.5f, 0}, {1, 1});
    Body(platform, RigidbodyType2D::Kinematic);  // kinematic against static: no collision pair
    Step(3);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(wallLog->events.empty());

    Body(still, RigidbodyType2D::Static);  // a static rigidbody is enough for a trigger
    Step();
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Still"}));
}

TEST_F(Physics2DTriggerTest, OrderFollowsInstanceIdsAndDisablingInACallbackIsSafe) {
    std::vector<std::string> order;
    struct Log2 : Component {
        // The callbacks write through this pointer without a check, so add must set it before the
        // first step.
        std::vector<std::string>* out = nullptr;
        bool disableOther = false;
        void OnTriggerEnter2D(Collider2D* other) override {
            out->push_back(name() + "<" + other->name());
            if (disableOther) other->SetEnabled(false);
        }
        void OnTriggerExit2D(Collider2D* other) override { out->push_back(name() + "x" + other->name()); }
    };
    auto add = [&](Component* c, bool disable = false) {
        auto* l = c->gameObject()->AddComponent<Log2>();
        l->out = &order;
        l->disableOther = disable;
    };
    auto* a = Box("A", {0, 0, 0}, {4, 4});
    a->SetIsTrigger(true);
    auto* b = Circle("B", {0, 0, 0}, 0.5f);
    auto* c = Circle("C", {1, 0, 0}, 0.5f);
    Body(b);
    Body(c);
    b->attachedRigidbody()->SetGravityScale(0);
    c->attachedRigidbody()->SetGravityScale(0);
    add(a, true);  // A switches off whatever enters it
    add(b);
    add(c);
    Step();
    // Pairs (A,B) then (A,C) (B and C touch too, but neither is a trigger: a collision pair).
    EXPECT_EQ(order, (std::vector<std::string>{"A<B", "AxB", "BxA", "A<C", "AxC", "CxA"}));
    // Disabling B inside A's Enter sends both Exits at once, and B's own Enter is then dropped: B
    // logs an Exit without an Enter. The pair with C still follows in the same step.
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(c->enabled());
}

}  // namespace
