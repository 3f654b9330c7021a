/*
 * Computes rectangles from the parent's rectangle and caches them, with localPosition and
 * anchoredPosition kept as two views of one position. Reads that depend on the parent or on
 * position sync first: they recompute if the parent or its rectangle has changed, and otherwise
 * just take in an outside move. Setters sync too before changing their fields, then push a changed
 * rectangle down through the children. A version stamp, raised when a rectangle differs, lets a
 * direct child notice that its cache is stale.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform::~RectTransform() = default;

namespace {

// A rectangle seen from a plain transform's local space (rotation ignored).
Rect PassThrough(const Rect& parentRect, const Transform* t) {
    Vector3 lp = t->localPosition();
    Vector3 s = t->localScale();
    // A zero scale counts as 1 so the division stays defined. Example: parent x 0..200, position
    // 50 and scale 2 give x -25..75.
    float sx = s.x != 0 ? s.x : 1;
    float sy = s.y != 0 ? s.y : 1;
    float x0 = (parentRect.x - lp.x) / sx, x1 = (parentRect.xMax() - lp.x) / sx;
    float y0 = (parentRect.y - lp.y) / sy, y1 = (parentRect.yMax() - lp.y) / sy;
    // A negative scale swaps the two edges; min and abs restore a lower-left origin with a
    // positive size.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

}  // namespace

Rect RectTransform::ChildSpaceRect(const Transform* t) {
    if (!t) return {};
    if (auto* rt = dynamic_cast<const RectTransform*>(t)) return rt->rect();
    // Recurses through consecutive plain transforms until a rect transform supplies a rectangle or
    // the parents run out.
    return PassThrough(ChildSpaceRect(t->parent()), t);
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // For parent x -100..100, anchors 0.25 and 0.75 lie at -50 and 50; pivot 0.5 puts the
    // reference at 0, pivot 0 at -50.
    Vector2 aMin{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    Vector2 aMax{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    return {aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
}

Rect RectTransform::LocalRectFor(const Rect& p) const {
    float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::SyncWith(const Rect& parentRect) {
    parentRect_ = parentRect;
    syncedParent_ = parent();
    syncedParentRect_ = dynamic_cast<const RectTransform*>(syncedParent_);
    parentVersion_ = syncedParentRect_ ? syncedParentRect_->rectVersion_ : 0;
    Vector2 ref = AnchorReference(parentRect);
    Vector3 lp = localPosition();
    // A localPosition other than the one last written here came from outside and wins. This must
    // precede the computation of want, which would otherwise overwrite that move with the old
    // anchoredPosition.
    if (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y) anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
    if (!(want == lp)) SetLocalPosition(want);
    syncedLocal_ = {want.x, want.y};
    Rect r = LocalRectFor(parentRect);
    // An unchanged rectangle keeps its stamp, so merely moving a parent does not make its children
    // stale. The first sync counts as a change whatever the result.
    if (!everSynced_ || !(r == localRect_)) {
        localRect_ = r;
        ++rectVersion_;
    }
    everSynced_ = true;
}

bool RectTransform::Fresh() const {
    const Transform* p = parent();
    if (!everSynced_ || p != syncedParent_) return false;
    if (!p) return true;
    // The parent's stamp can be trusted only if the parent is itself fresh, because a stale one
    // has not raised its stamp yet; hence the climb.
    if (syncedParentRect_) return syncedParentRect_->Fresh() && syncedParentRect_->rectVersion_ == parentVersion_;
    return ChildSpaceRect(p) == parentRect_;  // a plain transform in between: compare what it offers
}

void RectTransform::Sync() const {
    auto* self = const_cast<RectTransform*>(this);
    if (!Fresh()) {
        self->SyncWith(ChildSpaceRect(parent()));
        return;
    }
    // Only an outside move of the transform can be new.
    Vector3 lp = localPosition();
    // The rectangle does not depend on the position, so the cached one stays valid and only
    // anchoredPosition is derived again.
    if (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y) {
        Vector2 ref = AnchorReference(parentRect_);
        self->anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
        self->syncedLocal_ = {lp.x, lp.y};
    }
}

void RectTransform::SyncChildren(Transform* node, const Rect& nodeRect, bool full) {
    for (Transform* child : node->children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            bool same = rt->everSynced_ && rt->syncedParent_ == node && rt->parentRect_ == nodeRect;
            if (same) {
                // The cached values already fit this rectangle, so adopting the parent's current
                // stamp is enough to pass Fresh().
                rt->parentVersion_ = rt->syncedParentRect_ ? rt->syncedParentRect_->rectVersion_ : 0;
                if (!full) continue;
            } else {
                rt->SyncWith(nodeRect);
            }
            SyncChildren(rt, rt->localRect_, full);
        } else {
            // A plain transform caches no rectangle to compare, so the walk goes through it even
            // when full is false.
            SyncChildren(child, PassThrough(nodeRect, child), full);
        }
    }
}

void RectTransform::Changed() {
    // Relies on the setter having synced before it changed a field: parentRect_ is then current,
    // and no outside move is pending that would replace a newly set anchoredPosition.
    SyncWith(parentRect_);
    SyncChildren(this, localRect_, false);
}

void RectTransform::ForceUpdateRectTransforms() {
    // Asks the parent again instead of using parentRect_, which may be out of date after a
    // re-parenting.
    SyncWith(ChildSpaceRect(parent()));
    SyncChildren(this, localRect_, true);
}

void RectTransform::UpdateHierarchy(Transform* root) {
    if (!root) return;
    if (auto* rt = dynamic_cast<RectTransform*>(root)) {
        rt->ForceUpdateRectTransforms();
        return;
    }
    // A plain root has no rectangle to sync, so the walk starts with what it offers its children.
    SyncChildren(root, ChildSpaceRect(root), true);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}

void RectTransform::SetLayoutValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition) {
    Sync();
    // Compared as a whole, so a layout pass that repeats its result stops here without walking the
    // children.
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ && sizeDelta == sizeDelta_ &&
        anchoredPosition == anchoredPosition_)
        return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = anchoredPosition;
    Changed();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    SyncWith(parentRect_);  // only the own position moves; the children's local values stay
}

Vector2 RectTransform::offsetMin() const {
    Sync();
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    // The opposite corner stays put: raising offsetMin.x by 10 at pivot 0.5 takes 10 off the width
    // and moves the pivot by 5, which leaves offsetMax.x as it was.
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    Changed();
}

Vector2 RectTransform::offsetMax() const {
    Sync();
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    // Here the lower-left corner stays: 10 more on x at pivot 0.5 widens by 10 and moves the pivot
    // by 5.
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    Changed();
}

Rect RectTransform::rect() const {
    Sync();
    return localRect_;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.yMax(), 0}), TransformPoint({r.xMax(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.y, 0})};
}

Rect RectTransform::GetScreenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    Sync();
    return InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).XY();
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Scaled to nothing (an element that has yet to grow in) covers no point; the inverse mapping
    // would otherwise send every point to its pivot.
    const Vector3 scale = lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Rect r = rect();
    return r.Contains(InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).XY());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Sync();
    // Solves size = anchor span + sizeDelta: in a parent 200 wide with anchors 0 and 1, size 150
    // needs sizeDelta -50.
    if (axis == RectAxis::Horizontal)
        sizeDelta_.x = size - parentRect_.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentRect_.height * (anchorMax_.y - anchorMin_.y);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    Sync();
    bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    // Both anchors fall on the chosen edge, so their span is 0 and sizeDelta equals the size. The
    // other axis keeps its values.
    if (vertical) {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        // The offset runs from the edge to the pivot: inset 10, size 100 and pivot 0.5 give 60
        // from the bottom and -60 from the top.
        anchoredPosition_.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    } else {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        anchoredPosition_.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    }
    Changed();
}

}  // namespace engine
