#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/physics/physics.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Strings = std::vector<std::string>;

class Physics3DContactTest : public Physics3DFixture {};

TEST_F(Physics3DContactTest, SphereDroppedOnBoxLandsWithOneEnterThenAStayEveryStep) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 3, 0});
    ASSERT_TRUE(StepUntil(Rec(ball), "CollisionEnter:ground"));

    // The ball's side describes the ground: static, below, approached at the falling speed.
    const Collision& hit = Rec(ball)->last;
    EXPECT_EQ(hit.collider, ground);
    EXPECT_EQ(hit.gameObject, ground->gameObject());
    EXPECT_EQ(hit.transform, ground->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.1);
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball->GetComponent<SphereCollider>());
    EXPECT_GT(hit.relativeVelocity.y, 6);  // about 7 m/s after 2.5 m of fall

    // The ground's side mirrors it.
    Recorder* g = Rec(ground);
    EXPECT_EQ(g->events, Strings{"CollisionEnter:ball"});
    EXPECT_EQ(g->last.rigidbody, ball);
    ASSERT_GE(g->last.contactCount(), 1);
    EXPECT_NEAR(g->last.GetContact(0).normal.y, -1, 1e-3);
    EXPECT_LT(g->last.relativeVelocity.y, -6);

    // Stay from the next step on, one per step.
    Step();
    EXPECT_EQ(Rec(ball)->events, (Strings{"CollisionEnter:ground", "CollisionStay:ground"}));
    Step(179);
    EXPECT_EQ(Rec(ball)->Count("CollisionStay:ground"), 180);
    EXPECT_EQ(Rec(ball)->Transitions(), Strings{"CollisionEnter:ground"});
    EXPECT_NEAR(ball->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(ball->velocity().y, 0, 0.01f);
}

// Every way a resting pair can end gives one exit in the next step, to the sides still there.
TEST_F(Physics3DContactTest, RestingPairEndsWithOneExit) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody* ball, BoxCollider* ground)> end;
        bool groundHears;      // the ground's side still gets callbacks
        const char* ballHears;  // the ball's exit, naming the other side
        bool ballFalls;
    };
    const Case cases[] = {
        {"lifted", [](Rigidbody* b, BoxCollider*) { b->SetPosition(b->position() + Vector3{0, 2.5f, 0}); }, true, "CollisionExit:ground", false},
        {"lifted as kinematic",
         [](Rigidbody* b, BoxCollider*) {
             b->isKinematic = true;
             b->transform()->Translate({0, 2.5f, 0});
         },
         true, "CollisionExit:ground", false},
        {"ground collider disabled", [](Rigidbody*, BoxCollider* g) { g->SetEnabled(false); }, true,
         "CollisionExit:ground", true},
        {"ground deactivated", [](Rigidbody*, BoxCollider* g) { g->gameObject()->SetActive(false); }, false,
         "CollisionExit:ground", true},
        {"ground destroyed", [](Rigidbody*, BoxCollider* g) { Object::Destroy(g->gameObject()); }, false,
         "CollisionExit:-", true},
        {"ground collider destroyed", [](Rigidbody*, BoxCollider* g) { Object::Destroy(g); }, false,
         "CollisionExit:-", true},
        {"collisions ignored", [](Rigidbody* b, BoxCollider* g) { Physics::IgnoreCollision(b->GetComponent<Collider>(), g); },
         true, "CollisionExit:ground", true},
    };
    // All cases side by side in one world, 50 apart.
    struct Run {
        Rigidbody* ball;
        BoxCollider* ground;
        Handle<Recorder> groundRec;
        float y = 0;
    };
    std::vector<Run> runs;
    float x = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        BoxCollider* ground = Box("ground", {x, -0.5f, 0}, {10, 1, 10});
        runs.push_back({Ball("ball", {x, 0.6f, 0}), ground, Rec(ground)});
        x += 50;
    }
    Step(30);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(Rec(runs[i].ball)->Transitions(), Strings{"CollisionEnter:ground"});
        cases[i].end(runs[i].ball, runs[i].ground);
    }
    Step();  // the deferred destroys run at the end of this frame
    Step();
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Case& c = cases[i];
        Recorder* ballRec = Rec(runs[i].ball);
        EXPECT_EQ(ballRec->Transitions(), (Strings{"CollisionEnter:ground", c.ballHears}));
        EXPECT_EQ(ballRec->events.back(), c.ballHears);
        if (runs[i].groundRec) {
            Strings expected{"CollisionEnter:ball"};
            if (c.groundHears) expected.push_back("CollisionExit:ball");
            EXPECT_EQ(runs[i].groundRec->Transitions(), expected);
        }
        runs[i].y = runs[i].ball->position().y;
    }
    Step(20);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].ballFalls) {
            EXPECT_LT(runs[i].ball->position().y, runs[i].y - 0.2f);
        }
        EXPECT_EQ(Rec(runs[i].ball)->Transitions().size(), 2u);
    }
}

TEST_F(Physics3DContactTest, TriggerCrossedByFallingSphereEntersOnceStaysThenExits) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 1, 4}, /*trigger=*/true);
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    StepSeconds(1.5f);
    EXPECT_LT(ball->position().y, -2);  // fell through
    Strings t = Rec(ball)->Transitions();
    EXPECT_EQ(t, (Strings{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_EQ(Rec(zone)->Transitions(), (Strings{"TriggerEnter:ball", "TriggerExit:ball"}));
    // Stays between the enter and the exit, and nothing after.
    const Strings& all = Rec(ball)->events;
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all.front(), "TriggerEnter:zone");
    EXPECT_EQ(all.back(), "TriggerExit:zone");
    for (size_t i = 1; i + 1 < all.size(); ++i) EXPECT_EQ(all[i], "TriggerStay:zone");
    EXPECT_EQ(Rec(ball)->Count("CollisionEnter:zone"), 0);
}

TEST_F(Physics3DContactTest, TriggerRulesFollowTheBodies) {
    // A kinematic body counts for triggers but not for collisions; two statics report nothing.
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    BoxCollider* wall = Box("wall", {5, 0, 0}, {2, 2, 2});
    Box("static inside zone", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* mover = Ball("mover", {0, 0, 0});
    mover->isKinematic = true;
    Step(2);
    EXPECT_EQ(Rec(mover)->Transitions(), Strings{"TriggerEnter:zone"});
    EXPECT_EQ(Rec(zone)->Transitions(), Strings{"TriggerEnter:mover"});
    mover->transform()->SetPosition({5, 0, 0});  // into the solid wall
    Step(2);
    EXPECT_EQ(Rec(mover)->Transitions(), (Strings{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_TRUE(Rec(wall)->events.empty());
    EXPECT_EQ(mover->position(), (Vector3{5, 0, 0}));  // not pushed out
}

TEST_F(Physics3DContactTest, TriggerCarriedByAFallingBodyMeetsStaticSolids) {
    // A falling body with a wide trigger sphere passes a post beside its path.
    BoxCollider* post = Box("post", {2, 0, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* ball = Ball("ball", {0, 3, 0}, 0.2f);
    GameObject* aura = GameObject::Create("aura", ball->transform());
    auto* sense = aura->AddComponent<SphereCollider>();
    sense->radius = 2;
    sense->isTrigger = true;
    aura->AddComponent<Recorder>();
    StepSeconds(1.5f);
    EXPECT_EQ(Rec(post)->Transitions(), (Strings{"TriggerEnter:aura", "TriggerExit:aura"}));
    EXPECT_EQ(Rec(aura)->Transitions(), (Strings{"TriggerEnter:post", "TriggerExit:post"}));
    // The body's object hears its child trigger too; its own sphere never touched the post.
    EXPECT_EQ(Rec(ball)->Transitions(), (Strings{"TriggerEnter:post", "TriggerExit:post"}));
}

TEST_F(Physics3DContactTest, ExitsComeBeforeEntersWithinAStep) {
    Box("a", {0, 0, 0}, {1, 1, 1}, true);
    Box("b", {10, 0, 0}, {1, 1, 1}, true);
    Rigidbody* ball = Ball("ball", {0, 0, 0}, 0.2f);
    ball->useGravity = false;
    Step(2);
    ball->SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(Rec(ball)->Transitions(), (Strings{"TriggerEnter:a", "TriggerExit:a", "TriggerEnter:b"}));
}

TEST_F(Physics3DContactTest, SwitchingToTriggerEndsTheCollisionAndStartsATrigger) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 0.55f, 0});
    Step(10);
    ground->isTrigger = true;
    Step();
    EXPECT_EQ(Rec(ball)->Transitions(), (Strings{"CollisionEnter:ground", "CollisionExit:ground", "TriggerEnter:ground"}));
}

TEST_F(Physics3DContactTest, IgnoredCollisionFallsThroughSilently) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    Collider* sphere = ball->GetComponent<Collider>();
    Physics::IgnoreCollision(sphere, ground);
    EXPECT_TRUE(Physics::GetIgnoreCollision(ground, sphere));
    StepSeconds(1.5f);
    EXPECT_LT(ball->position().y, -1);
    EXPECT_TRUE(Rec(ball)->events.empty());
    EXPECT_TRUE(Rec(ground)->events.empty());

    // Restored, a second ball lands on it; the first keeps falling (it is below by now).
    Physics::IgnoreCollision(sphere, ground, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(sphere, ground));
    Rigidbody* other = Ball("other", {0, 1, 0});
    StepSeconds(1);
    EXPECT_NEAR(other->position().y, 0.5f, 0.02f);
    EXPECT_EQ(Rec(other)->Transitions(), Strings{"CollisionEnter:ground"});
}

TEST_F(Physics3DContactTest, IgnoredPairIsForgottenWithItsCollider) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 5, 0});
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), ground);
    Object::DestroyImmediate(ball->gameObject());
    Step();
    // A new collider never inherits the pair (instance ids are not reused).
    Rigidbody* next = Ball("next", {0, 1, 0});
    StepSeconds(1);
    EXPECT_NEAR(next->position().y, 0.5f, 0.02f);
}

TEST_F(Physics3DContactTest, LayerMatrixFiltersContactsAndTriggers) {
    BoxCollider* ground = Ground();
    BoxCollider* zone = Box("zone", {3, 3, 0}, {1, 1, 1}, true);
    ground->gameObject()->layer = 9;
    zone->gameObject()->layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(Physics::GetLayerCollisionMask(8), static_cast<int>(~(1u << 9)));

    Rigidbody* filtered = Ball("filtered", {0, 2, 0});
    filtered->gameObject()->layer = 8;
    Rigidbody* filteredInZone = Ball("filtered in zone", {3, 3, 0}, 0.2f);
    filteredInZone->gameObject()->layer = 8;
    filteredInZone->useGravity = false;
    Rigidbody* plain = Ball("plain", {2, 2, 0}, 0.2f);  // layer 0
    StepSeconds(1.5f);
    EXPECT_LT(filtered->position().y, -1);
    EXPECT_TRUE(Rec(filtered)->events.empty());
    EXPECT_TRUE(Rec(filteredInZone)->events.empty());
    EXPECT_NEAR(plain->position().y, 0.2f, 0.02f);

    // Switching a layer pair back on takes effect while the bodies overlap.
    Physics::IgnoreLayerCollision(8, 9, false);
    Step();
    EXPECT_EQ(Rec(filteredInZone)->Transitions(), Strings{"TriggerEnter:zone"});

    // A body's layer can change too: the plain ball, now on 8, drops through once 8 and 9 part.
    Physics::IgnoreLayerCollision(8, 9);
    plain->gameObject()->layer = 8;
    Step(30);
    EXPECT_LT(plain->position().y, 0);
    EXPECT_EQ(Rec(plain)->Transitions(), (Strings{"CollisionEnter:ground", "CollisionExit:ground"}));
}

TEST_F(Physics3DContactTest, BadLayersAreRefusedWithALogLine) {
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(LogContains("layer numbers must be between 0 and 31"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 31));
    Physics::IgnoreCollision(nullptr, nullptr);
    EXPECT_TRUE(LogContains("IgnoreCollision: both colliders must exist"));
}

TEST_F(Physics3DContactTest, TwoBodiesSeeEachOthersRigidbodyAndRelativeVelocity) {
    Rigidbody* left = Ball("left", {-2, 0, 0});
    Rigidbody* right = Ball("right", {2, 0, 0});
    left->useGravity = right->useGravity = false;
    left->SetVelocity({3, 0, 0});
    right->SetVelocity({-1, 0, 0});
    ASSERT_TRUE(StepUntil(Rec(left), "CollisionEnter:right", 120));
    EXPECT_EQ(Rec(right)->Transitions(), Strings{"CollisionEnter:left"});
    EXPECT_EQ(Rec(left)->last.rigidbody, right);
    EXPECT_EQ(Rec(right)->last.rigidbody, left);
    EXPECT_NEAR(Rec(left)->last.relativeVelocity.x, -4, 1e-3);
    EXPECT_NEAR(Rec(right)->last.relativeVelocity.x, 4, 1e-3);
    EXPECT_NEAR(Rec(left)->last.GetContact(0).normal.x, -1, 1e-3);  // pointing away from the right ball
}

TEST_F(Physics3DContactTest, ChildColliderReportsToItsObjectAndToTheBody) {
    Ground();
    GameObject* body = GameObject::Create("body");
    body->transform()->SetPosition({0, 2, 0});
    body->AddComponent<Recorder>();
    GameObject* foot = GameObject::Create("foot", body->transform());
    foot->transform()->SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>()->radius = 0.25f;
    foot->AddComponent<Recorder>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    StepSeconds(2);
    EXPECT_EQ(Rec(foot)->Transitions(), Strings{"CollisionEnter:ground"});
    EXPECT_EQ(Rec(body)->Transitions(), Strings{"CollisionEnter:ground"});
    EXPECT_EQ(Rec(body)->Count("CollisionStay:ground"), Rec(foot)->Count("CollisionStay:ground"));
    EXPECT_NEAR(body->transform()->position().y, 0.75f, 0.02f);  // the foot rests on the ground
}

TEST_F(Physics3DContactTest, CollidersOfOneBodyAreFilteredOneByOne) {
    // Two feet on one body; the left one's layer ignores the ground, so only the right one lands.
    BoxCollider* ground = Ground();
    ground->gameObject()->layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* body = GameObject::Create("body");
    body->transform()->SetPosition({0, 1, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* foot = GameObject::Create(x < 0 ? "left" : "right", body->transform());
        foot->transform()->SetLocalPosition({x, 0, 0});
        foot->AddComponent<SphereCollider>()->radius = 0.25f;
        foot->AddComponent<Recorder>();
        if (x < 0) foot->layer = 8;
    }
    StepSeconds(2);
    EXPECT_TRUE(Rec(body->transform()->Find("left")->gameObject())->events.empty());
    EXPECT_EQ(Rec(body->transform()->Find("right")->gameObject())->Transitions(), Strings{"CollisionEnter:ground"});
    EXPECT_NEAR(body->transform()->position().y, 0.25f, 0.02f);
    EXPECT_EQ(Rec(ground)->Transitions(), Strings{"CollisionEnter:right"});
}

TEST_F(Physics3DContactTest, CallbacksMayDestroyTheOtherSideOrThemselves) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 1, 0});
    // A second listener on the ball, after the recorder: it must not see the destroyed ground.
    auto* late = ball->gameObject()->AddComponent<Recorder>();
    Rec(ball)->then = [ground](const std::string& hook) {
        if (hook == "CollisionEnter") Object::DestroyImmediate(ground->gameObject());
    };
    ASSERT_TRUE(StepUntil(Rec(ball), "CollisionEnter:ground", 120));
    EXPECT_TRUE(late->events.empty());
    EXPECT_EQ(GameObject::Find("ground"), nullptr);
    Step(30);
    // The pair ended with the ground gone: one exit, with no other side to name.
    EXPECT_EQ(Rec(ball)->Transitions(), (Strings{"CollisionEnter:ground", "CollisionExit:-"}));
    EXPECT_EQ(late->Transitions(), Strings{"CollisionExit:-"});
    EXPECT_EQ(Rec(ball)->last.collider, nullptr);
    EXPECT_EQ(Rec(ball)->last.gameObject, nullptr);
    EXPECT_LT(ball->position().y, 0);

    // A ball that destroys itself in its enter (it comes first, being older): the floor's side is
    // sent neither that enter nor an exit later.
    Rigidbody* selfish = Ball("selfish", {20, 1, 0});
    BoxCollider* floor2 = Box("floor2", {20, -0.5f, 0}, {4, 1, 4});
    GameObject* selfishGo = selfish->gameObject();
    Rec(selfish)->then = [selfishGo](const std::string&) { Object::DestroyImmediate(selfishGo); };
    StepSeconds(1);
    EXPECT_EQ(GameObject::Find("selfish"), nullptr);
    EXPECT_TRUE(Rec(floor2)->events.empty());
}

TEST_F(Physics3DContactTest, DisabledComponentsStillHearButInactiveObjectsDoNot) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 0.6f, 0});
    Rec(ball)->SetEnabled(false);
    Step(20);
    EXPECT_EQ(Rec(ball)->Transitions(), Strings{"CollisionEnter:ground"});
    // Deactivating the ball takes it out: the ground hears the exit, the ball does not.
    ball->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Rec(ball)->Transitions(), Strings{"CollisionEnter:ground"});
    EXPECT_EQ(Rec(ground)->Transitions(), (Strings{"CollisionEnter:ball", "CollisionExit:ball"}));
    // Back on, a fresh enter.
    ball->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(Rec(ground)->Transitions(), (Strings{"CollisionEnter:ball", "CollisionExit:ball", "CollisionEnter:ball"}));
}

TEST_F(Physics3DContactTest, BouncinessSendsTheBallBackUp) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    ground->material.bounciness = 1;
    ball->GetComponent<Collider>()->material.bounciness = 1;
    ASSERT_TRUE(StepUntil(Rec(ball), "CollisionEnter:ground", 120));
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        top = std::max(top, ball->position().y);
    }
    EXPECT_GT(top, 1.2f);
}

TEST_F(Physics3DContactTest, WorldAndCallbacksResetWithTheProcess) {
    Ground();
    Ball("ball", {0, 0.6f, 0});
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(1, 2);
    Step(3);
    engine::ProcessState::ResetAll();
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    // The physics step comes back with the first new body.
    Rigidbody* ball = Ball("again", {0, 5, 0});
    Step(10);
    EXPECT_LT(ball->position().y, 5);
}

}  // namespace
}  // namespace physics3dtest
