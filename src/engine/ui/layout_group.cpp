/*
 * Measures and arranges rectangles for the layout components. A late update on the topmost layout
 * component starts a rebuild: fitters size their objects from the leaves up, then groups place
 * their children from the root down. Both passes ask LayoutUtility for sizes, which consults the
 * LayoutElement first and then the group, text or image on the object, so measuring can recurse
 * through nested groups. Groups write positions through SetChildAlongAxis, one axis at a time,
 * with width settled before height.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

LayoutElement* ElementOf(const RectTransform* rt) { return ui_detail::FirstEnabled<LayoutElement>(rt->gameObject()); }
LayoutGroup* GroupOf(const RectTransform* rt) { return ui_detail::FirstEnabled<LayoutGroup>(rt->gameObject()); }

// True when a group or fitter above will rebuild this object's layout in its own pass.
bool HasLayoutAncestor(const GameObject* go) {
    // Starts at the parent, so a component does not count itself as its own ancestor.
    for (const GameObject* p = go->parentObject(); p; p = p->parentObject())
        if (ui_detail::FirstEnabled<LayoutGroup>(p) || ui_detail::FirstEnabled<ContentSizeFitter>(p)) return true;
    return false;
}

// Fitters first, from the leaves up (a parent's measure reads its children's sizes).
void FitSubtree(RectTransform* rt) {
    for (Transform* child : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(child); c && c->gameObject()->activeSelf()) FitSubtree(c);
    ui_detail::ForEachEnabled<ContentSizeFitter>(rt->gameObject(), [](ContentSizeFitter* f) {
        f->Fit();
        return true;
    });
}

// Then the groups, from the root down (a child's layout needs its final size).
void LayOutSubtree(RectTransform* rt) {
    ui_detail::ForEachEnabled<LayoutGroup>(rt->gameObject(), [](LayoutGroup* g) {
        g->SetLayout();
        return true;
    });
    for (Transform* child : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(child); c && c->gameObject()->activeSelf()) LayOutSubtree(c);
}

}  // namespace

// ---- LayoutUtility

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    LayoutElement* e = rt ? ElementOf(rt) : nullptr;
    return e && e->ignoreLayout;
}

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    if (!rt) return 0;
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a real setting that hides the group's minimum; only a negative value falls
        // through to it.
        if (v >= 0) return v;
    }
    if (LayoutGroup* g = GroupOf(rt)) return g->GetMinSize(axis);
    return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    if (!rt) return 0;
    float min = GetMinSize(rt, axis);
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // The minimum wins over a smaller preference: minimum 50 with preferred 30 gives 50.
        if (v >= 0) return std::max(min, v);
    }
    // The largest measure counts, so a text 80 wide over an image 64 wide prefers 80.
    float pref = 0;
    if (LayoutGroup* g = GroupOf(rt)) pref = std::max(pref, g->GetPreferredSize(axis));
    if (Text* t = ui_detail::FirstEnabled<Text>(rt->gameObject()))
        pref = std::max(pref, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    if (Image* i = ui_detail::FirstEnabled<Image>(rt->gameObject()))
        pref = std::max(pref, axis == 0 ? i->preferredWidth() : i->preferredHeight());
    return std::max(min, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    if (!rt) return 0;
    if (LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    return 0;
}

// ---- ContentSizeFitter

void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    auto fit = [&](FitMode mode, int axis) {
        if (mode == FitMode::Unconstrained) return;
        float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
        RectAxis a = axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical;
        // Writes only on a difference, so a rectangle that already fits is left alone.
        if (Axis(rt->size(), axis) != size) rt->SetSizeWithCurrentAnchors(a, size);
    };
    // Width goes first because a preferred height can depend on it: a grid with a flexible
    // constraint counts its rows from the current width.
    fit(horizontalFit, 0);
    fit(verticalFit, 1);
}

// ---- LayoutRebuilder

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    // Null is accepted, since callers pass the result of a dynamic_cast directly.
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    FitSubtree(root);
    LayOutSubtree(root);
}

void ContentSizeFitter::LateUpdate() {
    // A group on the same object or a layout pass above does the fitting.
    if (ui_detail::FirstEnabled<LayoutGroup>(gameObject()) || HasLayoutAncestor(gameObject())) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(transform()));
}

// ---- LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    // Keeps sibling order, which is the order of placement. Measuring and placing both use this
    // list, so a skipped child takes neither room nor spacing.
    std::vector<RectTransform*> out;
    for (Transform* child : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (!rt || !rt->gameObject()->activeSelf() || rt->gameObject()->IsPendingDestroy()) continue;
        if (LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::LateUpdate() {
    // The topmost layout component of a subtree lays out all of it, once.
    if (HasLayoutAncestor(gameObject())) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the alignments being numbered row by row, three to a row: value 5 gives 5 % 3 = 2,
    // so 1.0 across, and 5 / 3 = 1, so 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float available = rt ? Axis(rt->size(), axis) : 0;
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // With width 300, padding 10 left and 20 right, and 200 required, the surplus is 70; centred
    // content starts at 10 + 35 = 45. A negative surplus is shared the same way, so content that
    // is too large and centred spills over on both sides.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Reads all the values but changes one axis, so the pass for the other axis keeps its result.
    Vector2 mn = child->anchorMin(), mx = child->anchorMax();
    Vector2 sd = child->sizeDelta(), ap = child->anchoredPosition();
    Vector2 pivot = child->pivot();
    // Both anchors go to the same edge, left or top, which makes sizeDelta the size itself,
    // whatever the parent measures.
    Axis(mn, axis) = Axis(mx, axis) = axis == 0 ? 0.0f : 1.0f;
    Axis(sd, axis) = size;
    // Layout positions run down from the top while anchored y runs up, hence the minus signs. With
    // pos 10, size 40 and pivot 0.5, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
    Axis(ap, axis) = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    child->SetLayoutValues(mn, mx, sd, ap);
}

// ---- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                    float& min, float& pref, float& flex) const {
    // A child whose size is not controlled offers its present size as both minimum and preferred,
    // so the group neither shrinks nor stretches it.
    if (!control) {
        min = pref = Axis(child->size(), axis);
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child a weight of at least 1; a larger weight of its own is
    // kept.
    if (expand) flex = std::max(flex, 1.0f);
}

// Sums the children along the group's direction and takes the largest across it. The padding is
// included in min and preferred but not in flexible, which is a weight and not a length.
HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) const {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when the axis runs across the group's direction: width in a vertical group, height in a
    // horizontal one.
    bool alongOther = vertical_ != (axis == 1);
    Totals t{pad, pad, 0};
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float mn, pf, fx;
        GetChildSizes(child, axis, control, expand, mn, pf, fx);
        if (alongOther) {
            t.min = std::max(mn + pad, t.min);
            t.preferred = std::max(pf + pad, t.preferred);
            t.flexible = std::max(fx, t.flexible);
        } else {
            t.min += mn + spacing;
            t.preferred += pf + spacing;
            t.flexible += fx;
        }
    }
    // Each child added one spacing, one more than there are gaps. Three children of 50 with
    // spacing 10 and padding 20 give 20 + 180 - 10 = 190; an empty group keeps the bare padding.
    if (!alongOther && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::GetMinSize(int axis) const { return CalcAlongAxis(axis).min; }
float HorizontalOrVerticalLayoutGroup::GetPreferredSize(int axis) const { return CalcAlongAxis(axis).preferred; }

// Across the group's direction each child is placed on its own within the padded space. Along it
// the children share the size: between minimum and preferred when space is short, with the surplus
// going to flexible children or to alignment when there is more than enough.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = Axis(rt->size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOther = vertical_ != (axis == 1);
    auto children = rectChildren();
    if (alongOther) {
        float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float mn, pf, fx;
            GetChildSizes(child, axis, control, expand, mn, pf, fx);
            // With size 200 and padding 20, inner is 180: a child with minimum 50 and preferred
            // 100 gets 100, or 180 when flexible. Both upper bounds include mn, because std::clamp
            // needs its bounds in order.
            float required = std::clamp(inner, mn, fx > 0 ? std::max(mn, size) : std::max(mn, pf));
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = Axis(child->size(), axis);
                // The child keeps its own size and is aligned within the slot it would have
                // filled.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    Totals t = CalcAlongAxis(axis);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole row moves by the alignment instead.
        // GetStartOffset adds the padding itself, so it is taken out of the total first.
        if (t.flexible == 0)
            pos = GetStartOffset(axis, t.preferred - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMultiplier = surplus / t.flexible;
    }
    // Shows how far the size reaches from minimum to preferred: 150 between 100 and 200 gives 0.5,
    // so each child gets half of its own range. Below the minimum it stays 0 and the children
    // overflow. Equal totals would divide by zero; 0 serves there because each child's two sizes
    // are then equal too.
    float minMaxLerp = t.min == t.preferred ? 0 : Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* child : children) {
        float mn, pf, fx;
        GetChildSizes(child, axis, control, expand, mn, pf, fx);
        // Flexible space comes on top of the preferred size: a surplus of 90 over a total weight
        // of 3 is 30 per unit, so a child of weight 2 grows by 60.
        float childSize = Mathf::LerpUnclamped(mn, pf, minMaxLerp) + fx * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = Axis(child->size(), axis);
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment, own);
        }
        // Moves on by the slot and not by the child's own size, so the slots still fill the group
        // when children keep their sizes.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // The order matters: nested groups may measure their height from the width this first pass has
    // just given them.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

// ---- GridLayoutGroup

namespace {
// The small subtraction keeps a rounding error just above a whole number from adding a row or
// column. 7 / 3 still gives 3, and 0 gives 0.
int CeilCount(float v) { return static_cast<int>(std::ceil(v - 0.001f)); }
}  // namespace

float GridLayoutGroup::GetMinSize(int axis) const {
    int n = static_cast<int>(rectChildren().size());
    if (axis == 0) {
        int cols = constraint == Constraint::FixedColumnCount ? constraintCount
                   : constraint == Constraint::FixedRowCount  ? CeilCount(static_cast<float>(n) / static_cast<float>(std::max(1, constraintCount)))
                                                              : 1;
        return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x;
    }
    // The height has no smaller minimum: the cells have a fixed size, so the rows needed are the
    // rows preferred.
    return GetPreferredSize(1);
}

float GridLayoutGroup::GetPreferredSize(int axis) const {
    int n = static_cast<int>(rectChildren().size());
    int count = std::max(1, constraintCount);
    if (axis == 0) {
        // Without a constraint the preferred shape is close to a square: 10 children give
        // ceil(3.16) = 4 columns.
        int cols = constraint == Constraint::FixedColumnCount ? count
                   : constraint == Constraint::FixedRowCount  ? CeilCount(static_cast<float>(n) / static_cast<float>(count))
                                                              : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x;
    }
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilCount(static_cast<float>(n) / static_cast<float>(count));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        RectTransform* rt = rectTransform();
        float width = rt ? rt->size().x : 0;
        // Each column but the last needs a spacing, so one spacing is added before dividing: width
        // 340, padding 20, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an
        // exact fit from rounding down to 2.
        int cols = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
        rows = CeilCount(static_cast<float>(n) / static_cast<float>(cols));
    }
    return static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    auto children = rectChildren();
    int n = static_cast<int>(children.size());
    // Returning early also protects the clamps below, whose upper bound would be 0 under a lower
    // bound of 1.
    if (n == 0) return;
    Vector2 size = rt->size();
    int countX = 1, countY = 1;
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        countX = count;
        countY = CeilCount(static_cast<float>(n) / static_cast<float>(countX));
    } else if (constraint == Constraint::FixedRowCount) {
        countY = count;
        countX = CeilCount(static_cast<float>(n) / static_cast<float>(countY));
    } else {
        float cx = cellSize.x + spacing.x, cy = cellSize.y + spacing.y;
        // A step of zero or less cannot be divided by, so all children are then allowed on one
        // line.
        countX = cx <= 0 ? n : std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / cx)));
        countY = cy <= 0 ? n : std::max(1, static_cast<int>(std::floor((size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) / cy)));
    }
    // Relies on the corner's numbering: an odd value mirrors the columns, and 2 or more mirrors
    // the rows.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // perMain, the cells before the line wraps, comes from the full count, while actualX and
        // actualY cover only cells in use. Two children in a grid four columns wide are thus
        // aligned as a block of two.
        perMain = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilCount(static_cast<float>(n) / static_cast<float>(perMain)));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilCount(static_cast<float>(n) / static_cast<float>(perMain)));
    }
    // Excludes the padding, which GetStartOffset adds.
    Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With three cells to a line, child 4 lands in column 1 of row 1.
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors within the used block: with three columns, column 0 becomes 2. Filling then
        // starts from the opposite side while the block stays in place.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // The cell size is imposed on each child, whatever its own LayoutElement asks for.
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

}  // namespace engine
