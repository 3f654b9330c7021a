/*
 * Checks colliders as geometry, as targets of spatial queries and as parts of a moving simulation.
 * The first four tests create objects and question them without stepping, so poses, sizes and
 * enabled flags must take effect without a simulation step. The last two build a scene with the
 * fixture's helpers, step it, change colliders between steps, and compare resting heights and the
 * recorded contact events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "physics3d_fixture.h"

namespace physics3dtest {
namespace {

using Strings = std::vector<std::string>;

class Collider3DTest : public Physics3DFixture {
protected:
    // Keeps the order of the query result, so the expected lists also fix that order. In the
    // overlap cases it is the order of creation.
    static Strings Names(const std::vector<Collider*>& cs) {
        Strings out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        return out;
    }
    static void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

TEST_F(Collider3DTest, BoundsFollowCentreScaleAndRotation) {
    GameObject* s = GameObject::Create("sphere");
    s->transform()->SetPosition({1, 2, 3});
    s->transform()->SetLocalScale({1, 3, -2});
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->center = {1, 0, 0};
    sphere->radius = 1;
    Bounds b = sphere->bounds();
    // The local centre is scaled and then moved by the position: (1,0,0) times (1,3,-2) plus
    // (1,2,3) gives (2,2,3).
    ExpectNear(b.center, {2, 2, 3});
    ExpectNear(b.extents, {3, 3, 3});  // radius times the largest absolute scale

    GameObject* bx = GameObject::Create("box");
    bx->transform()->SetEulerAngles({0, 45, 0});
    auto* box = bx->AddComponent<BoxCollider>();
    box->size = {2, 4, 2};
    b = box->bounds();
    ExpectNear(b.center, {0, 0, 0});
    // Bounds stay aligned to the world axes. Half sizes (1,2,1) turned 45 degrees about y reach
    // cos 45 + sin 45 = 1.414 along x and z, while y keeps 2.
    ExpectNear(b.extents, {std::sqrt(2.0f), 2, std::sqrt(2.0f)});

    box->SetEnabled(false);
    // A disabled collider reports zero extents, even though its size is still set.
    EXPECT_EQ(box->bounds().extents, Vector3{});
}

TEST_F(Collider3DTest, AttachedRigidbodyIsTheNearestLiveOneUpTheChain) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* c = leaf->AddComponent<SphereCollider>();
    // With no body on the object or its parents the answer is null, so callers must check for it.
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    auto* rootRb = root->AddComponent<Rigidbody>();
    EXPECT_EQ(c->attachedRigidbody(), rootRb);
    auto* midRb = mid->AddComponent<Rigidbody>();
    // The answer follows the hierarchy as it is now: a body added later and closer to the collider
    // takes over.
    EXPECT_EQ(c->attachedRigidbody(), midRb);
    midRb->SetEnabled(false);
    // A disabled body is passed over and the search goes on to the parent above it.
    EXPECT_EQ(c->attachedRigidbody(), rootRb);
}

TEST_F(Collider3DTest, OverlapSphereByLayerAndTriggerRule) {
    // Boxes keep their default size of one unit per side, so faces lie half a unit from the given
    // position.
    auto place = [](const char* name, Vector3 pos, int layer, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->layer = layer;
        auto* c = go->AddComponent<BoxCollider>();
        c->isTrigger = trigger;
        return c;
    };
    place("floor", {0, -0.5f, 0}, 3, false);          // top face at y = 0
    place("crate", {2, 0.5f, 0}, 5, false);           // x from 1.5 to 2.5
    place("zone", {0, 0.5f, 0}, 5, true);             // a trigger
    GameObject* ballGo = GameObject::Create("ball");  // a sphere of radius 0.5 at (-2, 0.5, 0)
    ballGo->transform()->SetPosition({-2, 0.5f, 0});
    ballGo->AddComponent<SphereCollider>();
    GameObject* off = GameObject::Create("disabled");
    // This sphere sits at the origin, within reach of several queries below, but being disabled it
    // must not appear in their results.
    off->AddComponent<SphereCollider>()->SetEnabled(false);

    struct Case {
        Vector3 center;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        Strings expected;
    };
    const int all = Physics::AllLayers;
    // From (0,0.5,0) the floor is 0.5 away, so radius 0.5 touches it and 0.49 misses. The crate's
    // face and the ball's surface are both 1.5 away, so radius 2 reaches them. Bit 5 selects crate
    // and zone; bits 3 and 0 select floor and ball, the ball having kept layer 0. In the rows at y
    // = 1.9 the gap to the ball's surface is 1.9 - 0.5 - 0.5 = 0.9.
    const Case cases[] = {
        {{0, 0.5f, 0}, 0.1f, all, QueryTriggerInteraction::UseGlobal, {"zone"}},
        {{0, 0.5f, 0}, 0.1f, all, QueryTriggerInteraction::Ignore, {}},
        {{0, 0.5f, 0}, 0.5f, all, QueryTriggerInteraction::UseGlobal, {"floor", "zone"}},  // touching counts
        {{0, 0.5f, 0}, 0.49f, all, QueryTriggerInteraction::Ignore, {}},
        {{0, 0.5f, 0}, 2.0f, all, QueryTriggerInteraction::Ignore, {"floor", "crate", "ball"}},
        {{0, 0.5f, 0}, 2.0f, 1 << 5, QueryTriggerInteraction::UseGlobal, {"crate", "zone"}},
        {{0, 0.5f, 0}, 2.0f, (1 << 3) | (1 << 0), QueryTriggerInteraction::UseGlobal, {"floor", "ball"}},
        {{-2, 1.9f, 0}, 0.5f, all, QueryTriggerInteraction::UseGlobal, {}},    // 0.9 above the ball's centre
        {{-2, 1.9f, 0}, 0.91f, all, QueryTriggerInteraction::UseGlobal, {"ball"}},
        {{2, -0.05f, 0.3f}, 0.1f, 1 << 5, QueryTriggerInteraction::Ignore, {"crate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.center.x << "," << c.center.y << " r" << c.radius << " mask " << c.mask);
        EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
        // CheckSphere must agree with OverlapSphere on every row, including those that find
        // nothing.
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask, c.triggers), !c.expected.empty());
    }
    // The global switch decides for UseGlobal.
    Physics::SetQueriesHitTriggers(false);
    // Omitting the trigger argument follows the global switch, so the zone disappears.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.5f, 0}, 0.1f).empty());
    // An explicit Collide overrides the switch and finds the trigger again.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.5f, 0}, 0.1f, all, QueryTriggerInteraction::Collide)), Strings{"zone"});
}

TEST_F(Collider3DTest, RaycastFindsTheNearestSurfaceOnTheMaskedLayers) {
    auto place = [](const char* name, Vector3 pos, int layer, bool sphere) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->layer = layer;
        // Both returns are cast to the base pointer because a lambda with a deduced return type
        // needs them to agree.
        if (sphere) return static_cast<Collider*>(go->AddComponent<SphereCollider>());
        return static_cast<Collider*>(go->AddComponent<BoxCollider>());
    };
    place("near box", {3, 0, 0}, 0, false);       // faces at x = 2.5 and 3.5
    place("far sphere", {6, 0, 0}, 4, true);      // surface at x = 5.5
    place("hidden", {1.5f, 0, 0}, 2, false);      // Ignore Raycast layer
    GameObject* tilted = GameObject::Create("tilted");
    tilted->transform()->SetPosition({0, 5, 0});
    tilted->transform()->SetEulerAngles({0, 0, 45});
    tilted->AddComponent<BoxCollider>();

    struct Case {
        // The direction is passed to the query as written, so rows may use one that is longer than
        // a unit or zero.
        Vector3 origin, dir;
        float maxDistance;
        int mask;
        const char* hit;  // null: no hit
        float distance;
        Vector3 normal;
    };
    // About 0.7071: half the diagonal of a unit square, and also each component of a normal tilted
    // by 45 degrees.
    const float h = std::sqrt(0.5f);
    // A limit of 2.4 stops short of the box face at 2.5. A direction of length 10 still gives 2.5,
    // so distance is in world units, and a zero direction hits nothing. For the tilted box, the
    // top edge is at y = 5 + h and the surface drops 0.1 at x = 0.1, so a ray from y = 9 travels 4
    // - h + 0.1, about 3.393.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, INFINITY, Physics::DefaultRaycastLayers, "near box", 2.5f, {-1, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, INFINITY, Physics::DefaultRaycastLayers, "near box", 2.5f, {-1, 0, 0}},  // not unit
        {{0, 0, 0}, {1, 0, 0}, 2.4f, Physics::DefaultRaycastLayers, nullptr, 0, {}},
        {{0, 0, 0}, {1, 0, 0}, INFINITY, Physics::AllLayers, "hidden", 1.0f, {-1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, INFINITY, 1 << 4, "far sphere", 5.5f, {-1, 0, 0}},
        {{3, 0, 0}, {1, 0, 0}, INFINITY, Physics::DefaultRaycastLayers, "far sphere", 2.5f, {-1, 0, 0}},  // inside: skipped
        {{0, 0, 0}, {-1, 0, 0}, INFINITY, Physics::AllLayers, nullptr, 0, {}},
        {{0, 0, 0}, {0, 0, 0}, INFINITY, Physics::AllLayers, nullptr, 0, {}},
        {{0.1f, 9, 0}, {0, -1, 0}, INFINITY, Physics::AllLayers, "tilted", 4 - h + 0.1f, {h, h, 0}},  // beside its top edge
        {{6, 3, 0}, {0, -1, 0}, INFINITY, Physics::AllLayers, "far sphere", 2.5f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.origin.x << "," << c.origin.y << " dir " << c.dir.x << ","
                                          << c.dir.y << " mask " << c.mask);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask);
        // Stops on a mismatch, because the checks below read the collider through the hit.
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.hit);
        EXPECT_EQ(hit.transform(), hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4);
        ExpectNear(hit.normal, c.normal);
        // The direction must be normalized here too: with (10,0,0) the raw product would give x =
        // 25 instead of 2.5.
        ExpectNear(hit.point, c.origin + c.dir.Normalized() * c.distance);
    }
    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, INFINITY, Physics::AllLayers);
    // The hits are at 1.0, 2.5 and 5.5. They come nearest first and not in creation order, since
    // "hidden" was created last. The size check guards the indexing.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "hidden");
    EXPECT_EQ(all[2].collider->gameObject()->name, "far sphere");
}

TEST_F(Collider3DTest, SizeAndPoseChangesReachTheSimulation) {
    BoxCollider* ground = Ground();
    Rigidbody* ball = Ball("ball", {0, 0.5f, 0});
    // Lets the ball settle on the floor first, so that the changes below act on an existing
    // contact.
    Step(30);
    // A bigger sphere is pushed up out of the floor.
    ball->GetComponent<SphereCollider>()->radius = 1;
    Step(60);
    // With radius 1 the centre rests one unit above the floor's top at y = 0. The tolerance allows
    // for slight contact overlap or gap.
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
    // Moving the static floor away from under the resting ball lets it fall.
    ground->transform()->SetPosition({20, -0.5f, 0});
    Step(30);
    EXPECT_LT(ball->position().y, 0);
    // Exactly one enter and one exit: growing the sphere while it touches the floor must not break
    // the contact and report it again.
    EXPECT_EQ(Rec(ball)->Transitions(), (Strings{"CollisionEnter:ground", "CollisionExit:ground"}));
}

TEST_F(Collider3DTest, ColliderAddedToABodyLaterJoinsIt) {
    Ground();
    Rigidbody* rb = Ball("ball", {0, 0.5f, 0});
    // The colliders added below sit away from the body's centre, and a body free to rotate could
    // tip over and spoil the heights checked later.
    rb->SetFreezeRotation(true);
    // The body is already being simulated when the new colliders arrive, so they have to join an
    // existing body.
    Step(10);
    GameObject* hat = GameObject::Create("hat", rb->transform());
    hat->transform()->SetLocalPosition({0, 1, 0});
    hat->AddComponent<BoxCollider>()->isTrigger = true;
    GameObject* leg = GameObject::Create("leg", rb->transform());
    // The leg's centre is 0.5 below the body and its radius is 0.5, so it reaches 1.0 down. The
    // body must rise from 0.5 to 1.0.
    leg->transform()->SetLocalPosition({0, -0.5f, 0});
    leg->AddComponent<SphereCollider>()->radius = 0.5f;
    leg->AddComponent<Recorder>();
    StepSeconds(1);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);  // now standing on its leg
    // The recorder on the child receives the contact made by the child's own collider, although
    // the body belongs to the parent.
    EXPECT_EQ(Rec(leg)->Transitions(), Strings{"CollisionEnter:ground"});
    // The hat trigger moves with the body and belongs to it (no callbacks with its own colliders).
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 2, 0}, 0.1f)), Strings{"hat"});
    EXPECT_EQ(Rec(rb)->Count("TriggerEnter:hat"), 0);
}

}  // namespace
}  // namespace physics3dtest
