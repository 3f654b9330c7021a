/*
 * Checks where layout groups put their children and how large they want to be. The fixture makes a
 * 300 x 100 panel, tests fill it with children and add a horizontal, vertical or grid group, and
 * layout runs either in a frame or at once through SetLayout(). Most results are compared as
 * rectangles measured from the panel's top-left corner, the way padding and rows are counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class LayoutTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // A 300 x 100 panel with its bottom-left corner at the screen origin.
        panel = MakeRect("panel", canvas->transform(), {}, {300, 100});
        // With anchors and pivot all at the bottom left, the panel's corner stays put when its
        // size changes.
        panel->SetAnchors({0, 0}, {0, 0});
        panel->SetPivot({0, 0});
        panel->SetAnchoredPosition({0, 0});
    }
    // Creation order is sibling order, which is the order the groups lay out by. Sizes are in that
    // order too.
    std::vector<RectTransform*> Children(std::vector<Vector2> sizes) {
        std::vector<RectTransform*> out;
        for (size_t i = 0; i < sizes.size(); ++i) out.push_back(MakeRect("c" + std::to_string(i), panel, {}, sizes[i]));
        return out;
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

// Screen rectangle of a child, as (left, top, width, height) with top measured down from the
// panel's top edge (y 100).
Rect FromTopLeft(RectTransform* rt) {
    Rect r = rt->GetScreenRect();
    // Screen y grows upwards, so a child whose upper edge is at 95 has top 5. This holds only
    // while the panel is 100 high and starts at y 0.
    return {r.x, 100 - r.yMax(), r.width, r.height};
}

// Checks each number on its own and adds the object's name, so a failure tells which child is off.
void ExpectRect(RectTransform* rt, Rect expected) {
    Rect r = FromTopLeft(rt);
    EXPECT_NEAR(r.x, expected.x, 1e-3f) << rt->gameObject()->name;
    EXPECT_NEAR(r.y, expected.y, 1e-3f) << rt->gameObject()->name;
    EXPECT_NEAR(r.width, expected.width, 1e-3f) << rt->gameObject()->name;
    EXPECT_NEAR(r.height, expected.height, 1e-3f) << rt->gameObject()->name;
}

TEST_F(LayoutTest, HorizontalPlacesChildrenInSiblingOrderSkippingInactiveOnes) {
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Left, right, top, bottom.
    group->padding = {10, 0, 5, 0};
    group->spacing = 5;
    auto c = Children({{50, 20}, {30, 40}, {99, 99}, {20, 10}});
    c[2]->gameObject()->SetActive(false);
    Step();  // laid out in LateUpdate
    // c1 starts at 10 + 50 + 5 = 65 and c3 at 65 + 30 + 5 = 100: the inactive c2 takes neither
    // width nor spacing.
    ExpectRect(c[0], {10, 5, 50, 20});
    ExpectRect(c[1], {65, 5, 30, 40});
    ExpectRect(c[3], {100, 5, 20, 10});

    c[2]->gameObject()->SetActive(true);
    c[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // The order becomes c1, c2, c3, c0, and c2 is now active but left out by its layout element.
    // So c3 starts at 10 + 30 + 5 = 45 and c0 at 45 + 20 + 5 = 70.
    c[0]->SetSiblingIndex(3);
    group->SetLayout();  // on demand
    ExpectRect(c[1], {10, 5, 30, 40});
    ExpectRect(c[3], {45, 5, 20, 10});
    ExpectRect(c[0], {70, 5, 50, 20});
}

TEST_F(LayoutTest, AlignmentPlacesTheBlockAndEachChildAcross) {
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childAlignment = TextAnchor::MiddleCenter;
    group->spacing = 10;
    auto c = Children({{50, 20}, {50, 60}});
    group->SetLayout();
    // The 110-wide block is centred in 300; each child is centred in the 100 height.
    ExpectRect(c[0], {95, 40, 50, 20});
    ExpectRect(c[1], {155, 20, 50, 60});
    // The last child ends at the panel's right and bottom edges: 300 - 50 = 250 and 100 - 60 = 40.
    group->childAlignment = TextAnchor::LowerRight;
    group->SetLayout();
    ExpectRect(c[1], {250, 40, 50, 60});
}

TEST_F(LayoutTest, ControlledSizesUsePreferredSizesAndExpand) {
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The group now sets the sizes itself, so the children's own 1 x 1 is ignored. One child gets
    // its preferred size from a layout element, the other from its text.
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->padding = {10, 10, 10, 10};
    group->spacing = 20;
    auto c = Children({{1, 1}, {1, 1}});
    auto* e0 = c[0]->gameObject()->AddComponent<LayoutElement>();
    e0->preferredWidth = 60;
    e0->preferredHeight = 30;
    Text* label = c[1]->gameObject()->AddComponent<Text>();
    label->fontSize = 20;
    label->text = "abcd";  // 44 x 24
    group->SetLayout();
    ExpectRect(c[0], {10, 10, 60, 30});
    ExpectRect(c[1], {90, 10, 44, 24});
    EXPECT_NEAR(group->GetPreferredSize(0), 10 + 60 + 20 + 44 + 10, 1e-3f);
    // Axis 0 is the width and adds the children up; axis 1 is the height and takes the tallest, 30
    // rather than 24.
    EXPECT_NEAR(group->GetPreferredSize(1), 10 + 30 + 10, 1e-3f);

    group->childForceExpandWidth = true;
    group->childForceExpandHeight = true;
    group->SetLayout();
    // 300 - 20 padding - 20 spacing = 260; preferred 104, the 156 left over split evenly.
    ExpectRect(c[0], {10, 10, 60 + 78, 80});
    ExpectRect(c[1], {10 + 138 + 20, 10, 44 + 78, 80});
}

TEST_F(LayoutTest, VerticalRunsTopToBottomAndAFitterTakesItsSize) {
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {5, 5, 10, 10};
    group->spacing = 4;
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto c = Children({{100, 30}, {80, 20}});
    Step();
    // The fitter sets the panel's height to the group's preferred height, 74. ExpectRect assumes a
    // top edge at 100, so the lines below use screen rectangles.
    EXPECT_NEAR(panel->size().y, 10 + 30 + 4 + 20 + 10, 1e-3f);
    // Heights are measured from the new top edge (the panel grew from its bottom pivot).
    Rect r0 = c[0]->GetScreenRect(), r1 = c[1]->GetScreenRect();
    EXPECT_NEAR(r0.yMax(), 74 - 10, 1e-3f);
    EXPECT_NEAR(r1.yMax(), 74 - 10 - 30 - 4, 1e-3f);
    EXPECT_NEAR(r1.x, 5, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 20};
    grid->spacing = {10, 5};
    // The last column needs no spacing after it, hence the extra 10; 190 / 60 is rounded down.
    panel->SetSizeDelta({180, 100});  // (180 + 10) / 60: three columns
    auto c = Children({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    grid->SetLayout();
    ExpectRect(c[0], {0, 0, 50, 20});
    ExpectRect(c[2], {120, 0, 50, 20});
    // The fourth child opens the second row, at 20 + 5 = 25.
    ExpectRect(c[3], {0, 25, 50, 20});
    ExpectRect(c[4], {60, 25, 50, 20});
    EXPECT_NEAR(grid->GetPreferredSize(1), 2 * 20 + 5, 1e-3f);

    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->childAlignment = TextAnchor::UpperRight;
    grid->SetLayout();
    // Two columns aligned right (x 70..180), filled from the right.
    ExpectRect(c[0], {130, 0, 50, 20});
    ExpectRect(c[1], {70, 0, 50, 20});
    // Five children in two columns need three rows, so the last one starts at 2 * 25 = 50.
    ExpectRect(c[4], {130, 50, 50, 20});
}

}  // namespace
}  // namespace engine
