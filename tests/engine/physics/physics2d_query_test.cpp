/*
 * Builds small scenes and checks what point, area, box, circle and ray queries find in them, along
 * with the shapes and bounds the colliders produce. Many queries run without a step in between, so
 * a changed transform, size or enabled state has to show up in the very next query. Expected
 * results are mostly written as object names, with "none" for a null collider, and lists are
 * compared in order, since the order of hits is part of what is tested. Other tests cover refused
 * outlines, values that are not numbers, and queries made before any collider exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics2d_test_support.h"

namespace {

using namespace engine;
using testsupport::Physics2DTest;

// Two empty fixtures with the same helpers; they only put query tests and collider tests into
// separate suites.
class Physics2DQueryTest : public Physics2DTest {};
class Collider2DTest : public Physics2DTest {};

// One scene of shapes far enough apart that each point can only be in one of them.
TEST_F(Physics2DQueryTest, OverlapPointTestsTheRealShapes) {
    Circle("Circle", {0, 0, 0}, 1);
    Box("Diamond", {5, 0, 0}, {2, 2}, 45);
    // The outline bends inward, so it has to be split: two convex pieces cover it, which the
    // shapeCount check at the end relies on. Its points are local, so the notch from (1, 1) to (2,
    // 2) lies at x 11 to 12 in the world.
    auto* poly = Make("LShape", {10, 0, 0})->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(1);
    ASSERT_TRUE(poly->SetPath(0, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    auto* wide = Box("Stretched", {20, 0, 0}, {1, 1});
    wide->transform()->SetLocalScale({3, 1, 1});
    auto* parent = Make("Parent", {30, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    parent->transform()->SetEulerAngles({0, 0, 90});
    auto* child = Make("Child", {0, 0, 0}, parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});  // world (30, 2): rotated and scaled by the parent
    // In the world this box covers x 29.5 to 30.5 and y 2 to 4. That is why (30, 3.9) and (30.4,
    // 3) hit while (30, 1.9) falls just below it.
    auto* childBox = child->AddComponent<BoxCollider2D>();
    childBox->SetSize({1, 0.5f});
    childBox->SetOffset({0.5f, 0});  // local x: along world +y after the turn, scaled by 2
    auto* mirrored = Box("Mirrored", {40, 0, 0}, {1, 1});
    mirrored->SetOffset({1, 0});
    mirrored->transform()->SetLocalScale({-1, 1, 1});  // the offset goes to -x

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // The diamond's corners are about 1.41 from its centre, so (6.3, 0) is inside although the
    // unturned box would end at 6. At (5.9, 0.9) the two offsets add up to 1.8, more than 1.41, so
    // that point is outside.
    const Case cases[] = {
        {{0.5f, 0.5f}, "Circle"},  {{0.8f, 0.8f}, "none"},   // inside the circle's box only
        {{1, 0}, "Circle"},                                  // on the edge
        {{6.3f, 0}, "Diamond"},    {{5.9f, 0.9f}, "none"},   // inside the box before its turn
        {{10.5f, 1.5f}, "LShape"}, {{11.5f, 1.5f}, "none"},  // the notch
        {{11.5f, 0.5f}, "LShape"}, {{20, 2}, "none"},       {{21.4f, 0}, "Stretched"},
        {{20, 0.6f}, "none"},      {{30, 3.9f}, "Child"},   {{30, 1.9f}, "none"},
        {{30.4f, 3}, "Child"},     {{39, 0}, "Mirrored"},   {{41, 0}, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameOf(Physics2D::OverlapPoint(c.point)), c.expected) << c.point.x << ", " << c.point.y;
        if (std::string(c.expected) != "none") {
            // The collider's own test must agree with the world query that found it.
            EXPECT_TRUE(Physics2D::OverlapPoint(c.point)->OverlapPoint(c.point));
        }
    }
    EXPECT_EQ(poly->shapeCount(), 2);
}

TEST_F(Physics2DQueryTest, FirstIsLowestZThenEarliestCreated) {
    Circle("Back", {0, 0, 5}, 1);
    Circle("FrontLater", {0, 0, -1}, 1);
    Circle("Middle", {0, 0, 2}, 1);
    Circle("FrontEarlier", {0, 0, -1}, 1);  // same z as FrontLater, created later
    // The z values are -1, -1, 2 and 5. Only the two at -1 need the creation order to separate
    // them, and the single-result queries below must return the head of this same list.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})),
              (std::vector<std::string>{"FrontLater", "FrontEarlier", "Middle", "Back"}));
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "FrontLater");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({0, 0}, 0.1f)), "FrontLater");
}

TEST_F(Physics2DQueryTest, LayerMasksSelectByTheObjectsLayer) {
    auto* plain = Circle("Plain", {0, 0, 0}, 1);
    auto* ui = Circle("Ui", {0, 0, 1}, 1);
    // Plain stays on layer 0, which is why the mask 1 << 0 finds it below. Bit n of a mask stands
    // for layer n.
    ui->gameObject()->layer = 8;
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Plain", "Ui"}));
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0}, 1 << 8)), "Ui");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0}, 1 << 0)), "Plain");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), nullptr);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0}, ~(1 << 0))), "Ui");
    plain->gameObject()->layer = 31;
    // Layer 31 uses the sign bit, so the mask is negative as an int and must be tested as bits,
    // not as a positive number. Shifting an unsigned 1 keeps the expression itself well defined.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0}, static_cast<int>(1u << 31))), "Plain");
}

TEST_F(Physics2DQueryTest, CollidersOutOfPlayAreNotHit) {
    auto* disabled = Circle("Disabled", {0, 0, 0}, 1);
    auto* inactive = Circle("Inactive", {3, 0, 0}, 1);
    auto* unsimulated = Circle("Unsimulated", {6, 0, 0}, 1);
    auto* trigger = Circle("Trigger", {9, 0, 0}, 1);
    // This collider stays enabled on an active object; only its body is switched off, and that
    // alone must hide it from queries.
    Body(unsimulated)->SetSimulated(false);
    trigger->SetIsTrigger(true);
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), nullptr);
    EXPECT_FALSE(unsimulated->OverlapPoint({6, 0}));
    EXPECT_FALSE(disabled->OverlapPoint({0, 0}));
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({9, 0})), "Trigger");
    // Triggers are found by default, as the line above shows. This switch is global to Physics2D,
    // not a property of one collider.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({9, 0}), nullptr);

    // No step follows these calls, so a collider has to be back in play as soon as it is switched
    // on again.
    disabled->SetEnabled(true);
    inactive->gameObject()->SetActive(true);
    unsimulated->attachedRigidbody()->SetSimulated(true);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Disabled");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({3, 0})), "Inactive");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({6, 0})), "Unsimulated");
}

TEST_F(Collider2DTest, MovedTransformsAreSeenWithoutAStep) {
    auto* c = Circle("Mover", {0, 0, 0}, 0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    // No step is taken anywhere in this test, so each query must first pick up the changes made to
    // the transform and the radius.
    c->transform()->SetPosition({4, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), c);
    c->SetRadius(2);
    EXPECT_EQ(Physics2D::OverlapPoint({5.9f, 0}), c);
    // The radius of 2 scaled by 0.1 becomes 0.2, so the circle ends at x = 4.2: 4.5 misses and 4.1
    // hits.
    c->transform()->SetLocalScale({0.1f, 0.1f, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 0}), c);
}

TEST_F(Collider2DTest, ZeroScaleLeavesNoShapeUntilItGrows) {
    auto* b = Box("Bubble", {0, 0, 0}, {1, 1});
    // A box without any area has no valid shape, so the collider keeps none. The steps check that
    // the simulation accepts such a collider, and growing it again must rebuild the shape without
    // further calls.
    b->transform()->SetLocalScale({0, 0, 1});
    EXPECT_EQ(b->shapeCount(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    Step(2);
    b->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(b->shapeCount(), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}), b);
}

TEST_F(Physics2DQueryTest, AreaBoxAndCircleQueries) {
    Circle("Circle", {0, 0, 0}, 1);
    Box("Box", {4, 0, 0}, {2, 2});
    Box("Far", {40, 40, 0}, {1, 1});
    // The circle's bounding box reaches the corner area, the circle does not.
    EXPECT_EQ(Physics2D::OverlapArea({0.8f, 0.8f}, {1.2f, 1.2f}), nullptr);
    // The corners are given upper right first, so their order must not matter. The area now
    // reaches (0.6, 0.6), about 0.85 from the centre and inside the circle, while (0.8, 0.8) is
    // about 1.13 away.
    EXPECT_EQ(NameOf(Physics2D::OverlapArea({1.2f, 1.2f}, {0.6f, 0.6f})), "Circle");
    EXPECT_EQ(Names(Physics2D::OverlapAreaAll({-0.5f, -0.1f}, {3.1f, 0.1f})),
              (std::vector<std::string>{"Circle", "Box"}));
    EXPECT_EQ(Physics2D::OverlapArea({1.2f, -0.1f}, {2.9f, 0.1f}), nullptr);  // the gap between
    // A long thin box: lying flat it reaches both, standing up it fits in the gap; a flat one above
    // them misses until it is tilted down onto the box.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({2, 0}, {2.4f, 0.1f}, 0)),
              (std::vector<std::string>{"Circle", "Box"}));
    EXPECT_EQ(Physics2D::OverlapBox({2, 0}, {2.4f, 0.1f}, 90), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({2, 1.2f}, {3, 0.1f}, 0), nullptr);
    // The negative angle lowers the right end: one unit to the right, at x = 3, the centre line
    // has dropped from 1.2 to about 0.62, below the box's top at 1. The left end rises away from
    // the circle.
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({2, 1.2f}, {3, 0.1f}, -30)), "Box");
    // The corner is about 0.71 from the query's centre, between the two radii of 0.8 and 0.6.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({2.5f, 1.5f}, 0.8f)), "Box");  // reaches the corner (3, 1)
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 1.5f}, 0.6f), nullptr);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({2, 0}, 1.1f)), (std::vector<std::string>{"Circle", "Box"}));
}

TEST_F(Physics2DQueryTest, RaycastFindsTheNearestShape) {
    Circle("Circle", {0, 0, 0}, 1);
    Box("Box", {5, 0, 0}, {2, 2});

    // The direction has length 2 but counts only as a direction: the circle's edge at x = -1 is 4
    // units away, and the fraction is 4 / 10 of the maximum distance.
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit.collider), "Circle");
    EXPECT_NEAR(hit.point.x, -1, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-5);

    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 3));  // too short
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 1}));     // wrong way

    // Without a distance the ray has no end. The hits come nearest first, so the box is second.
    auto all = Physics2D::RaycastAll({-5, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NameOf(all[1].collider), "Box");
    EXPECT_NEAR(all[1].point.x, 4, 1e-4);

    // From inside a shape: hit at the origin, then the next shape along the ray.
    auto fromInside = Physics2D::RaycastAll({0.5f, 0}, {1, 0});
    ASSERT_EQ(fromInside.size(), 2u);
    EXPECT_EQ(NameOf(fromInside[0].collider), "Circle");
    // A ray that starts inside has no surface to report, so the distance is exactly 0, the point
    // is the origin and the normal points back against the ray. The box's side at x = 4 is then
    // 3.5 away.
    EXPECT_EQ(fromInside[0].distance, 0);
    EXPECT_EQ(fromInside[0].point, (Vector2{0.5f, 0}));
    EXPECT_EQ(fromInside[0].normal, (Vector2{-1, 0}));
    EXPECT_NEAR(fromInside[1].distance, 3.5f, 1e-4);

    // A zero direction finds what lies under the point.
    EXPECT_EQ(NameOf(Physics2D::Raycast({5.5f, 0.5f}, {0, 0}, 20).collider), "Box");
    // The point lies in the gap between the shapes. With a zero direction the distance of 20 must
    // not make the query reach either of them.
    EXPECT_FALSE(Physics2D::Raycast({2.5f, 0}, {0, 0}, 20));

    Physics2D::SetQueriesHitTriggers(false);
    // The circle is still solid when this lookup runs, so it is found even with triggers switched
    // off. From then on rays pass through it to the box.
    Physics2D::OverlapPoint({0, 0})->SetIsTrigger(true);
    EXPECT_EQ(NameOf(Physics2D::Raycast({-5, 0}, {1, 0}).collider), "Box");
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, INFINITY, 1 << 4));
}

TEST_F(Collider2DTest, BoundsAreTheWorldBoxOfTheShapes) {
    auto* b = Box("Box", {3, 4, 2}, {2, 1}, 90);
    Bounds bounds = b->bounds();
    EXPECT_NEAR(bounds.center.x, 3, 1e-5);
    EXPECT_NEAR(bounds.center.y, 4, 1e-5);
    EXPECT_EQ(bounds.center.z, 2);
    // The quarter turn swaps width and height: a size of 2 by 1 gives half extents of 0.5 by 1.
    // The depth comes from the transform's z, and the box itself is flat.
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-5);
    EXPECT_NEAR(bounds.extents.y, 1, 1e-5);
    EXPECT_EQ(bounds.extents.z, 0);

    auto* c = Circle("Circle", {0, 0, 0}, 1);
    c->SetOffset({1, 0});
    // The offset is scaled per axis, so 1 becomes 2 along x, while the radius takes the larger
    // scale on both axes and the shape stays round.
    c->transform()->SetLocalScale({2, 0.5f, 1});  // the larger scale for the radius
    bounds = c->bounds();
    EXPECT_NEAR(bounds.center.x, 2, 1e-5);
    EXPECT_NEAR(bounds.extents.x, 2, 1e-5);
    EXPECT_NEAR(bounds.extents.y, 2, 1e-5);

    // Without shapes there is nothing to enclose, and the bounds fall back to zero size at the
    // origin, not at the object's position.
    b->SetEnabled(false);
    EXPECT_EQ(b->bounds().extents, Vector3{});
    EXPECT_EQ(b->bounds().center, Vector3{});
}

TEST_F(Collider2DTest, PolygonPathsFromOutlinesAndRefusedPaths) {
    auto* poly = Make("Poly", {0, 0, 0})->AddComponent<PolygonCollider2D>();
    EXPECT_EQ(poly->shapeCount(), 0);
    // One bad outline makes the whole call return false, yet the other two paths still take
    // effect. The third is a U, open at the top between x = 11 and 12.
    bool ok = poly->SetPaths({
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{5, 0}, {7, 2}, {7, 0}, {5, 2}},  // crosses itself
        {{10, 0}, {13, 0}, {13, 3}, {12, 3}, {12, 1}, {11, 1}, {11, 3}, {10, 3}},
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LogContains(
        "[error] PolygonCollider2D on 'Poly': path 1 refused: the outline crosses or touches itself"));
    // The refused path keeps its index and its points but gets no pieces, so the numbers of the
    // paths after it do not shift.
    EXPECT_EQ(poly->pathCount(), 3);
    EXPECT_EQ(poly->GetPath(1).size(), 4u);
    EXPECT_TRUE(poly->GetPathPieces(1).empty());
    EXPECT_GE(poly->GetPathPieces(2).size(), 2u);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.5f, 0.5f})), "Poly");
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0.5f}), nullptr);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({10.5f, 2.5f})), "Poly");
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 2.5f}), nullptr);
    // Index 3 is one past the last path, and SetPath does not append: a new path needs a larger
    // path count first.
    EXPECT_FALSE(poly->SetPath(3, {{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_TRUE(LogContains("path index 3 is outside 0..2"));

    // Drops the earlier errors, so the empty log below proves that the corrected path raised none.
    ClearLog();
    EXPECT_TRUE(poly->SetPath(1, {{5, 0}, {7, 0}, {7, 2}, {5, 2}}));
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({6, 0.5f})), "Poly");
    // The offset moves every path of the collider, so the place that was just hit must now be
    // empty.
    poly->SetOffset({0, 10});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({6, 10.5f})), "Poly");
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0.5f}), nullptr);
}

// Box2D aborts on non-numbers, so they must never reach it.
TEST_F(Physics2DQueryTest, NonNumbersAreKeptOutOfThePhysics) {
    // This one is broken by its position, the ball below by the values passed to its body. Both
    // ways into the physics have to be closed.
    auto* lost = Circle("Lost", {NAN, 0, 0}, 1);
    auto* ball = Circle("Ball", {0, 0, 0}, 1);
    auto* rb = Body(ball);
    rb->SetVelocity({NAN, 1});
    rb->AddForce({INFINITY, 0});
    rb->MovePosition({0, NAN});
    Physics2D::SetGravity({NAN, 0});
    Step(3);
    EXPECT_TRUE(std::isfinite(ball->transform()->position().x));
    // Even at default gravity three steps lower the ball by less than 0.02, so the point is still
    // well inside its radius of 1.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), ball);
    EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {NAN, 0}).collider == lost);
    EXPECT_EQ(lost->shapeCount(), 0);
    // The collider is not lost for good: a finite position gives it a shape again, without a step.
    lost->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), lost);
}

// Nothing has created a collider or a body here, so the calls have to cope with that and return
// empty results. Gravity must still read as its default.
TEST_F(Physics2DQueryTest, NoWorldMeansEmptyAnswers) {
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapAreaAll({0, 0}, {1, 1}).empty());
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
}

}  // namespace
