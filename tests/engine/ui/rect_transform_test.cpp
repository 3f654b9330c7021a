/*
 * Checks how anchors, pivot, size, anchored position and scale turn into rectangles on an 800 x
 * 600 screen whose origin is the bottom-left corner. The table tests build a fresh canvas for each
 * row, so that rows cannot affect each other, and compare the outcome with numbers worked out by
 * hand. The other tests change one thing in a live hierarchy and check what else moves with it. A
 * change of screen size or of scaler settings is followed by a canvas update before rectangles are
 * read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/prefab.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class RectTransformTest : public uitest::UiTest {};

// Allows 0.001 of difference in each field. A failure is reported at these lines and not at the
// caller's, so the table loops need their SCOPED_TRACE to tell which row failed. EXPECT keeps
// going after a mismatch, so one run shows every field that is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The tables fill this by position, so the order of the fields matters: anchors, pivot, size
// delta, anchored position, scale. Fields left off the end keep the defaults, which is why most
// rows can omit the scale and still get 1.
struct Placement {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100}, anchoredPosition;
    Vector3 scale{1, 1, 1};
};

// Sets every placement value, so nothing remains of the position and size that MakeRect was given.
void Apply(RectTransform* rt, const Placement& p) {
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.sizeDelta);
    rt->SetAnchoredPosition(p.anchoredPosition);
    rt->SetLocalScale(p.scale);
}

struct RectCase {
    const char* name;
    float canvasScale;
    // Written as {} when the child hangs directly from the canvas.
    std::optional<Placement> parent;  // between the canvas and the child
    Placement child;
    Rect screen;  // expected screen rectangle of the child (screen 800 x 600)
};

TEST_F(RectTransformTest, ScreenRectsFollowAnchorsPivotParentsAndCanvasScale) {
    // On each axis the size is the anchor span times the parent size plus the size delta, and the
    // pivot point is offset from the anchors by the anchored position. "Centred point" gives x =
    // 400 + 10 - 0.5 * 100 = 360. In the last row the canvas is 400 x 300 units, the parent's
    // corner is at (50, 25), and the child starts at x = 50 + 100 - 20 = 130 and y = 25 + 10 = 35;
    // times 2 that is (260, 70).
    const RectCase cases[] = {
        {"centred point", 1, {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}}, {360, 295, 100, 50}},
        {"bottom-left point, pivot at its corner", 1, {}, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {10, 20, 100, 50}},
        {"top-right point, pivot at its corner", 1, {}, {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}}, {690, 530, 100, 50}},
        {"stretched both ways with insets", 1, {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}}, {10, 20, 780, 560}},
        {"bottom strip", 1, {}, {{0, 0}, {1, 0}, {0.5f, 0}, {-100, 80}, {0, 10}}, {50, 10, 700, 80}},
        {"canvas scale 2", 2, {}, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {20, 40, 200, 100}},
        {"stretched in a point parent", 1, Placement{{0, 0}, {0, 0}, {0, 0}, {200, 200}, {100, 100}},
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}}, {110, 110, 180, 180}},
        {"point in a scaled parent", 1, Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {2, 2, 1}},
         {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0}}, {480, 380, 20, 20}},
        {"parent chain on a scaled canvas", 2, Placement{{0, 0}, {0, 0}, {0, 0}, {200, 100}, {50, 25}},
         {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {40, 20}, {0, 10}}, {260, 70, 80, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas();
        canvas->SetScaleFactor(c.canvasScale);
        Transform* parent = canvas->transform();
        if (c.parent) {
            RectTransform* p = MakeRect("parent", parent, {}, {100, 100});
            Apply(p, *c.parent);
            // The child's anchors now refer to this rectangle instead of the canvas.
            parent = p;
        }
        RectTransform* child = MakeRect("child", parent, {}, {100, 100});
        Apply(child, c.child);
        ExpectRect(child->GetScreenRect(), c.screen);
        // Removed at once, so the next row starts without this canvas.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(RectTransformTest, CanvasCoversTheScreenAndFollowsItsSize) {
    Canvas* canvas = MakeCanvas();
    auto* rt = static_cast<RectTransform*>(canvas->transform());
    RectTransform* corner = MakeRect("corner", rt, {}, {10, 10});
    // With anchors and pivot all at the top right and no offset, the position of this element is
    // the canvas's top-right corner, which makes a resize easy to see.
    Apply(corner, {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0}});
    ExpectRect(rt->GetScreenRect(), {0, 0, 800, 600});

    Device::SetScreenSize(1000, 500);
    Step();  // the frame's UI update takes the new size
    ExpectRect(rt->GetScreenRect(), {0, 0, 1000, 500});
    // The child's transform itself was moved, not only its computed rectangle.
    EXPECT_NEAR(corner->position().x, 1000, 1e-3f);
    EXPECT_NEAR(corner->position().y, 500, 1e-3f);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionStayInStep) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("r", canvas->transform(), {}, {100, 100});
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({30, 40});
    // The parent's pivot is its centre: the bottom-left anchor is at (-400, -300) locally.
    EXPECT_EQ(rt->localPosition(), (Vector3{-370, -260, 0}));
    EXPECT_NEAR(rt->position().x, 30, 1e-3f);

    // Moving the transform (a tween, SetPosition) moves the anchored position with it.
    rt->SetLocalPosition({-300, -200, 5});
    // The anchored position is the local position minus the anchor's: -300 + 400 = 100 and -200 +
    // 300 = 100. The z of 5 has no part in it.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{100, 100}));
    // The bottom-left anchor lies at the screen origin, so here world and anchored coordinates are
    // equal.
    rt->SetPosition({250, 260, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 250, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 260, 1e-3f);

    // A change of anchors keeps the anchored position and moves the transform.
    rt->SetAnchors({1, 1}, {1, 1});
    // The anchor is now the top-right corner at x = 800, and the kept offset of 250 puts the
    // element beyond the screen.
    EXPECT_NEAR(rt->position().x, 800 + 250, 1e-3f);
}

TEST_F(RectTransformTest, ParentResizeMovesStretchedChildrenAtOnce) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("parent", canvas->transform(), {}, {200, 100});
    RectTransform* child = MakeRect("child", parent, {}, {0, 0});
    // The parent covers x 300..500 and y 250..350. The child is 20 smaller on both axes and starts
    // 10 in from the bottom left, so it covers x 310..490 and y 260..340.
    Apply(child, {{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {10, 10}});
    RectTransform* grandchild = MakeRect("grandchild", child, {}, {10, 10});
    Apply(grandchild, {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0}});
    EXPECT_NEAR(grandchild->position().x, 400 + 100 - 10, 1e-3f);

    // No Step follows: the new size has to reach two levels down within this call. The parent now
    // covers x 200..600, so the child's right edge, where the grandchild is pinned, goes from 490
    // to 590.
    parent->SetSizeDelta({400, 100});
    // Read through the plain Transform: the grandchild's local position was already updated.
    EXPECT_NEAR(grandchild->position().x, 400 + 200 - 10, 1e-3f);
    ExpectRect(child->GetScreenRect(), {210, 260, 380, 80});
}

TEST_F(RectTransformTest, OffsetsAndSizeSetters) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("r", canvas->transform(), {}, {100, 100});
    rt->SetAnchors({0, 0}, {1, 1});
    // Each offset runs from an anchor corner to the matching corner of the rectangle, so positive
    // minimum and negative maximum values are insets. The width is 800 - 10 - 30 = 760 and the
    // height 600 - 20 - 40 = 540.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->GetScreenRect(), {10, 20, 760, 540});
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));

    // The size becomes what is asked even though the anchors stretch.
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
    EXPECT_NEAR(rt->rect().width, 300, 1e-3f);
    // With stretched anchors the size delta is the wanted size less the anchor span, so it goes
    // negative for anything narrower than the parent.
    EXPECT_NEAR(rt->sizeDelta().x, 300 - 800, 1e-3f);

    RectTransform* edge = MakeRect("edge", canvas->transform(), {}, {10, 10});
    // Each call settles one axis and leaves the other alone, so two are needed to place the
    // element in a corner.
    edge->SetInsetAndSizeFromParentEdge(RectEdge::Top, 15, 50);
    edge->SetInsetAndSizeFromParentEdge(RectEdge::Left, 5, 70);
    ExpectRect(edge->GetScreenRect(), {5, 600 - 15 - 50, 70, 50});
}

TEST_F(RectTransformTest, ReparentingKeepsLocalValuesOrWorldPosition) {
    Canvas* canvas = MakeCanvas();
    // The centres of the two parents are at screen x 200 and 600, so the child begins at 210.
    RectTransform* a = MakeRect("a", canvas->transform(), {-200, 0}, {100, 100});
    RectTransform* b = MakeRect("b", canvas->transform(), {200, 0}, {100, 100});
    RectTransform* child = MakeRect("child", a, {10, 0}, {20, 20});

    child->SetParent(b, false);  // local values kept: the same place relative to the new parent
    EXPECT_EQ(child->anchoredPosition(), (Vector2{10, 0}));
    EXPECT_NEAR(child->position().x, 400 + 200 + 10, 1e-3f);

    child->SetParent(a, true);  // world position kept: the anchored position follows
    EXPECT_NEAR(child->position().x, 400 + 200 + 10, 1e-3f);
    // The child stays at 610 while its anchor is now the centre of the first parent at 200, which
    // leaves an offset of 410.
    EXPECT_NEAR(child->anchoredPosition().x, 410, 1e-3f);
}

TEST_F(RectTransformTest, PlainTransformPassesItsParentRectThrough) {
    Canvas* canvas = MakeCanvas();
    // What an Instantiate gives: a plain root put under the canvas, rect children below.
    Prefab popup{"Popup", [](GameObject& root) {
                     RectTransform* panel = MakeRect("panel", root.transform(), {}, {0, 0});
                     panel->SetAnchors({0, 0}, {1, 1});
                     panel->SetSizeDelta({-100, -100});
                 }};
    // The prefab root has no rectangle of its own, so the panel's anchors must stretch over the
    // canvas: 800 - 100 by 600 - 100, centred.
    GameObject* go = Instantiate(popup, canvas->transform());
    auto* panel = static_cast<RectTransform*>(go->transform()->Find("panel"));
    // Find may come back empty; stopping here avoids using a null pointer below.
    ASSERT_NE(panel, nullptr);
    ExpectRect(panel->GetScreenRect(), {50, 50, 700, 500});
}

struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the logarithms. For
    // 1600 x 900 the ratios are 2 and 1.5, and half way gives sqrt(2 * 1.5) = sqrt(3), not the
    // plain average of 1.75.
    float matchWidthOrHeight;
    Vector2 screen;
    float expected;
};

TEST_F(RectTransformTest, CanvasScalerFactorTable) {
    using M = CanvasScaler::ScreenMatchMode;
    using S = CanvasScaler::ScaleMode;
    // Reference 800 x 600.
    const ScalerCase cases[] = {
        {"constant pixel size", S::ConstantPixelSize, M::MatchWidthOrHeight, 0, {1600, 900}, 1.5f},
        {"match width", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {1600, 900}, 2},
        {"match height", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 1, {1600, 900}, 1.5f},
        {"half way (log blend)", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, {1600, 900}, std::sqrt(3.0f)},
        {"expand takes the smaller ratio", S::ScaleWithScreenSize, M::Expand, 0, {1600, 900}, 1.5f},
        {"shrink takes the larger ratio", S::ScaleWithScreenSize, M::Shrink, 0, {1600, 900}, 2},
        {"portrait screen, match width", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {400, 900}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        // Set for every row, but it decides the result only in constant pixel size mode; the rows
        // that expect 2 or 0.5 show that the other mode ignores it.
        scaler->scaleFactor = 1.5f;
        scaler->referenceResolution = {800, 600};
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        // Applies the scaler now, without running a frame.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
        // The canvas still covers the screen; its own units are screen / factor.
        auto* rt = static_cast<RectTransform*>(canvas->transform());
        ExpectRect(rt->GetScreenRect(), {0, 0, c.screen.x, c.screen.y});
        EXPECT_NEAR(rt->rect().width, c.screen.x / c.expected, 1e-2f);
        Object::DestroyImmediate(canvas->gameObject());
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class RectTransformContainsTest : public uitest::UiTest {};

// A button that has yet to grow in (scale 0) must not take a touch meant for what lies beside it.
TEST_F(RectTransformContainsTest, AnElementScaledToNothingContainsNoPoint) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("grows", canvas->transform(), {0, 0}, {100, 100});
    // The element covers x 350..450 and y 250..350.
    const Vector2 inside{400, 300}, outside{700, 550};
    EXPECT_TRUE(rt->ContainsScreenPoint(inside));
    EXPECT_FALSE(rt->ContainsScreenPoint(outside));
    // A zero on x or y flattens the rectangle and leaves its transform without an inverse, so a
    // screen point cannot be mapped back into it. The answer has to be false for both points, and
    // one zero axis is enough.
    for (const Vector3 scale : {Vector3{0, 0, 0}, Vector3{0, 1, 1}, Vector3{1, 0, 1}}) {
        rt->SetLocalScale(scale);
        EXPECT_FALSE(rt->ContainsScreenPoint(outside));
        EXPECT_FALSE(rt->ContainsScreenPoint(inside));
    }
    // The element's own scale is restored first, so only the canvas's zero scale can cause the
    // last result.
    rt->SetLocalScale({1, 1, 1});
    canvas->transform()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsScreenPoint(inside)) << "a parent scaled to nothing too";
}

}  // namespace
}  // namespace engine
