#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Places the children of its rectangle. The children are the active child objects with a
// RectTransform, in sibling order, without those whose LayoutElement ignores layout. A placed
// child is anchored to the top-left corner of the group's rectangle on the axes the group sets.
// Layout runs in LateUpdate, where the topmost group or fitter of a subtree rebuilds all of it
// (LayoutRebuilder), and on demand (SetLayout: this group's children only).
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> rectChildren() const;
    // Lays out the direct children now.
    virtual void SetLayout() = 0;
    // The group's own measure along axis 0 / 1 (padding included).
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;

    void LateUpdate() override;

protected:
    // Places child along axis at pos (from the left / top edge) with size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // Where a block of the given size (padding excluded) starts along axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
};

// A row (Horizontal) or column (Vertical) of children with spacing between them. With
// childControlWidth / Height the group sets the children's sizes from their layout sizes
// (LayoutUtility); otherwise a child keeps its size. childForceExpand gives every child a
// flexible share of the space left over (a child that keeps its size is aligned inside its
// share). Along the other axis each child is placed in the padded area by the alignment
// (stretched to it when controlled and flexible or force-expanded). Defaults: no control, no
// forced expansion.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals CalcAlongAxis(int axis) const;
    void SetChildrenAlongAxis(int axis);
    void GetChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& pref,
                       float& flex) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in a grid of cellSize cells with spacing between them, filled from startCorner along
// startAxis. Flexible fits as many columns (rows) as the rectangle's width (height) allows;
// FixedColumnCount / FixedRowCount use constraintCount. Every child gets the cell size; the grid
// block is placed in the padded area by the alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
};

// Lays out a subtree now: first the content size fitters, from the leaves up (a parent measures
// its children), then the layout groups, from the root down.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
