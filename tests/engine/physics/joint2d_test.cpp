#include "engine/physics/joint2d.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics2d_test_support.h"

namespace {

using namespace engine;
using testsupport::Physics2DTest;

class Joint2DTest : public Physics2DTest {
protected:
    Vector2 Pos(Component* c) { return c->transform()->position().XY(); }
};

TEST_F(Joint2DTest, SpringPullsTowardAMovingWorldAnchor) {
    Physics2D::SetGravity({0, 0});
    auto* ball = Circle("Ball", {0, 0, 0}, 0.25f);
    Body(ball);
    auto* spring = ball->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor({5, 0});
    spring->SetFrequency(2);
    spring->SetDampingRatio(1);
    EXPECT_TRUE(spring->isConnected());
    StepSeconds(3);
    EXPECT_NEAR(Vector2::Distance(Pos(ball), {5, 0}), 0, 0.1f);

    spring->SetConnectedAnchor({5, 6});
    Step();
    EXPECT_GT(ball->attachedRigidbody()->velocity().y, 0);  // pulled toward the new point at once
    StepSeconds(3);
    EXPECT_NEAR(Vector2::Distance(Pos(ball), {5, 6}), 0, 0.1f);
}

// A drag: a kinematic grabber follows the finger, a spring on it connects to the dragged body for
// the drag and disconnects at the end.
TEST_F(Joint2DTest, DragConnectsAndDisconnectsASpringEachDrag) {
    auto* doll = Circle("Doll", {0, 0, 0}, 0.5f);
    auto* dollBody = Body(doll);
    dollBody->SetGravityScale(0);
    dollBody->SetLinearDrag(3);  // the spring damps only along its line; drag calms the sideways swing
    auto* grabber = Make("Grabber", {0, 0, 0});
    Body(grabber->transform(), RigidbodyType2D::Kinematic);
    auto* spring = grabber->AddComponent<SpringJoint2D>();
    spring->SetFrequency(3);
    spring->SetDampingRatio(1);
    spring->SetEnabled(false);

    for (int drag = 0; drag < 2; ++drag) {
        Vector2 to = drag == 0 ? Vector2{4, 2} : Vector2{-3, 1};
        spring->SetConnectedBody(dollBody);
        spring->SetEnabled(true);
        for (int i = 0; i < 180; ++i) {  // the finger moves there over one second, then holds
            float t = std::min(1.0f, (i + 1) / 60.0f);
            grabber->transform()->SetPosition(Vector3(Vector2::Lerp(Pos(grabber->transform()), to, t)));
            Step();
        }
        EXPECT_NEAR(Vector2::Distance(Pos(doll), to), 0, 0.15f) << "drag " << drag;
        spring->SetEnabled(false);
        EXPECT_FALSE(spring->isConnected());
        dollBody->SetVelocity({0, 0});
        Vector2 dropped = Pos(doll);
        grabber->transform()->SetPosition({10, 10, 0});
        StepSeconds(1);
        EXPECT_NEAR(Vector2::Distance(Pos(doll), dropped), 0, 1e-3) << "let go: no pull";
    }

    // Reconnecting to another body moves the pull over; a destroyed body leaves the joint idle.
    auto* other = Circle("Other", {10, 0, 0}, 0.5f);
    auto* otherBody = Body(other);
    spring->SetEnabled(true);
    spring->SetConnectedBody(otherBody);
    EXPECT_TRUE(spring->isConnected());
    Object::DestroyImmediate(other->gameObject());
    EXPECT_FALSE(spring->isConnected());
    Step(5);
    spring->SetConnectedBody(nullptr);  // now the world point connectedAnchor (0, 0)
    EXPECT_TRUE(spring->isConnected());
}

TEST_F(Joint2DTest, RopeKeepsTheBodyWithinItsLength) {
    auto* ball = Circle("DiscoBall", {1, 4.5f, 0}, 0.3f);
    auto* rb = Body(ball);
    auto* rope = ball->gameObject()->AddComponent<DistanceJoint2D>();
    rope->SetConnectedAnchor({0, 6});
    rope->SetDistance(2);
    rope->SetMaxDistanceOnly(true);
    float longest = 0, shortest = 100;
    for (int i = 0; i < 240; ++i) {
        Step();
        float d = Vector2::Distance(Pos(ball), {0, 6});
        longest = std::max(longest, d);
        shortest = std::min(shortest, d);
        if (i == 120) rb->AddForce({-300, 0}, ForceMode2D::Force);  // a push swings it
    }
    EXPECT_LT(longest, 2.02f);
    EXPECT_LT(shortest, 1.9f);  // started slack
    EXPECT_GT(longest, 1.98f);  // and hung taut
    EXPECT_LT(Pos(ball).y, 6);

    // Thrown upward the rope goes slack: nothing holds it at the length.
    ball->transform()->SetPosition({0, 4, 0});
    rb->SetVelocity({0, 8});
    Step(5);
    EXPECT_LT(Vector2::Distance(Pos(ball), {0, 6}), 1.8f);
}

TEST_F(Joint2DTest, DistanceJointWithoutMaxOnlyIsARod) {
    Physics2D::SetGravity({0, 0});
    auto* a = Circle("A", {0, 0, 0}, 0.2f);
    auto* b = Circle("B", {1, 0, 0}, 0.2f);
    Body(a);
    auto* rbB = Body(b);
    auto* rod = a->gameObject()->AddComponent<DistanceJoint2D>();
    rod->SetConnectedBody(rbB);
    rod->SetDistance(1);
    rbB->SetVelocity({-3, 0});  // pushed toward A: the rod does not shorten
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_NEAR(Vector2::Distance(Pos(a), Pos(b)), 1, 0.02f);
    }
}

TEST_F(Joint2DTest, JointWithoutABodyWarnsOnceAndDoesNothing) {
    auto* go = Make("Lonely", {0, 0, 0});
    auto* j = go->AddComponent<SpringJoint2D>();
    EXPECT_FALSE(j->isConnected());
    Step(3);
    EXPECT_EQ(
        std::count(logLines().begin(), logLines().end(),
                   "[warning] SpringJoint2D on 'Lonely' has no Rigidbody2D on its object; it does nothing."),
        1);
    go->AddComponent<Rigidbody2D>();
    EXPECT_TRUE(j->isConnected());

    j->SetConnectedBody(go->GetComponent<Rigidbody2D>());
    EXPECT_FALSE(j->isConnected());
    EXPECT_TRUE(LogContains("SpringJoint2D on 'Lonely' is connected to its own body"));
}

}  // namespace
