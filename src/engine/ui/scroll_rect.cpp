/*
 * Moves a content rectangle relative to a viewport and reads its position back as a normalized
 * pair. ComputeBounds measures both rectangles in the viewport's local space, and the readers, the
 * setters and the clamp build on it; moves are converted to the space of the content's parent
 * before they reach anchoredPosition. Setters sync the bars and report at once, while a drag only
 * moves the content and leaves both to LateUpdate. The two paths share lastNotified_, so
 * LateUpdate does not repeat what a setter has reported.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A vector of one transform's local space in another's (null: world).
Vector2 MapDelta(const Transform* from, const Transform* to, Vector2 d) {
    // Both ends of the vector are mapped and then subtracted, so translation cancels and only
    // rotation and scale remain.
    Vector3 w0 = from ? from->TransformPoint({0, 0, 0}) : Vector3{};
    Vector3 w1 = from ? from->TransformPoint({d.x, d.y, 0}) : Vector3{d.x, d.y, 0};
    if (!to) return (w1 - w0).XY();
    return (to->InverseTransformPoint(w1) - to->InverseTransformPoint(w0)).XY();
}

}  // namespace

// Null when there is no viewport and the own transform is not a RectTransform, so callers check
// the result.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Vector2 ScrollRect::ViewportToContentParent(Vector2 d) const {
    return MapDelta(viewRect(), content ? content->parent() : nullptr, d);
}

Vector2 ScrollRect::ContentParentToViewport(Vector2 d) const {
    return MapDelta(content ? content->parent() : nullptr, viewRect(), d);
}

bool ScrollRect::ComputeBounds(Bounds2& view, Bounds2& cb) const {
    RectTransform* vr = viewRect();
    RectTransform* c = content.Get();
    if (!vr || !c) return false;
    Rect r = vr->rect();
    view = {{r.x, r.y}, {r.xMax(), r.yMax()}};
    auto corners = c->GetWorldCorners();
    // Starts from a real corner, because starting from zero would stretch the box to the origin.
    // The extremes of the corners give an axis-aligned box even for rotated content.
    Vector2 mn = vr->InverseTransformPoint(corners[0]).XY(), mx = mn;
    for (auto& w : corners) {
        Vector2 p = vr->InverseTransformPoint(w).XY();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    cb = {mn, mx};
    // A content smaller than the view is padded to the view's size around its pivot.
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With view height 100, content height 40 and pivot y 1, the excess of 60 all goes below
        // and the top edge stays put. ClampOffset relies on the box now being at least as large as
        // the view.
        float excess = Axis(view.size(), axis) - Axis(cb.size(), axis);
        if (excess > 0) {
            Axis(cb.min, axis) -= excess * Axis(pivot, axis);
            Axis(cb.max, axis) += excess * (1 - Axis(pivot, axis));
        }
    }
    return true;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Bounds2 view, cb;
    if (!ComputeBounds(view, cb)) return 0;
    float hidden = Axis(cb.size(), axis) - Axis(view.size(), axis);
    if (hidden <= 0.001f) return Axis(view.min, axis) > Axis(cb.min, axis) + 0.001f ? 1.0f : 0.0f;
    // View 0..100 and content -50..250 hide 200 units, so the result is (0 + 50) / 200 = 0.25. It
    // is not clamped: content dragged past an edge reads below 0 or above 1.
    return (Axis(view.min, axis) - Axis(cb.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float v, int axis) {
    Bounds2 view, cb;
    if (!ComputeBounds(view, cb)) return;
    float hidden = std::max(0.0f, Axis(cb.size(), axis) - Axis(view.size(), axis));
    // The inverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's start 50 before the
    // view's start.
    float wantedMin = Axis(view.min, axis) - v * hidden;
    Vector2 delta;
    Axis(delta, axis) = wantedMin - Axis(cb.min, axis);
    if (std::abs(Axis(delta, axis)) <= 0.001f) return;
    Vector2 before = normalizedPosition();
    MoveContent(delta);
    SyncScrollbars();
    Vector2 after = normalizedPosition();
    if (after == before) return;
    // Recorded before the callback, so a listener that moves the content again leaves its newer
    // position here instead of having it overwritten.
    lastNotified_ = after;
    onValueChanged.Invoke(after);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    // Each axis reports for itself, so a diagonal move can notify twice, first with the new x and
    // the old y.
    SetNormalizedOnAxis(v.x, 0);
    SetNormalizedOnAxis(v.y, 1);
}

void ScrollRect::MoveContent(Vector2 viewportDelta) {
    RectTransform* c = content.Get();
    if (!c) return;
    c->SetAnchoredPosition(c->anchoredPosition() + ViewportToContentParent(viewportDelta));
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view, cb;
    if (!ComputeBounds(view, cb)) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        // The box is tested where it would be after delta. View 0..100, content -50..250 and delta
        // 80 give a start of 30, hence an offset of -30; delta -200 gives an end of 50, hence an
        // offset of 50.
        float mn = Axis(cb.min, axis) + Axis(delta, axis);
        float mx = Axis(cb.max, axis) + Axis(delta, axis);
        float minOffset = Axis(view.min, axis) - mn;
        float maxOffset = Axis(view.max, axis) - mx;
        if (minOffset < -0.001f)
            Axis(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            Axis(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SyncScrollbars() {
    // While this is set, the listeners added in OnEnable ignore values coming from the bars.
    updatingBars_ = true;
    Bounds2 view, cb;
    bool ok = ComputeBounds(view, cb);
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        if (ok && cb.size().x > 0) h->SetSize(Mathf::Clamp01(view.size().x / cb.size().x));
        // Setting it without notifying also keeps a stepped bar's rounding from snapping the
        // content to a step.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        if (ok && cb.size().y > 0) v->SetSize(Mathf::Clamp01(view.size().y / cb.size().y));
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
    updatingBars_ = false;
}

// Catches moves that did not go through a setter, such as drags, or a change in either rectangle's
// size.
void ScrollRect::NotifyIfMoved() {
    Vector2 n = normalizedPosition();
    if (n == lastNotified_) return;
    lastNotified_ = n;
    onValueChanged.Invoke(n);
}

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.Get())
        hListener_ = h->onValueChanged.AddListener([this](float v) {
            if (!updatingBars_) SetHorizontalNormalizedPosition(v);
        });
    if (Scrollbar* v = verticalScrollbar.Get())
        vListener_ = v->onValueChanged.AddListener([this](float x) {
            if (!updatingBars_) SetVerticalNormalizedPosition(x);
        });
    // The position at enabling is the baseline, so enabling alone does not raise an event.
    lastNotified_ = normalizedPosition();
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = horizontalScrollbar.Get()) h->onValueChanged.RemoveListener(hListener_);
    if (Scrollbar* v = verticalScrollbar.Get()) v->onValueChanged.RemoveListener(vListener_);
    hListener_ = vListener_ = 0;
    // A drag cut off by disabling does not resume; OnDrag waits for a new OnBeginDrag.
    dragging_ = false;
}

void ScrollRect::Start() { lastNotified_ = normalizedPosition(); }

void ScrollRect::LateUpdate() {
    SyncScrollbars();
    NotifyIfMoved();
}

// Leaves useDragThreshold as it is, whereas Slider and Scrollbar turn it off.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* vr = viewRect();
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !vr || !content) return;
    dragging_ = true;
    // From where the finger went down, so that the content stays under it.
    pointerStart_ = vr->ScreenToLocalPoint(eventData.pressPosition);
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* vr = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || !vr || !content) return;
    // Measured from the start of the drag, not from the last event, so rounding does not build up,
    // and a pointer that ran past a clamped edge must come back before the content moves again.
    Vector2 total = vr->ScreenToLocalPoint(eventData.position) - pointerStart_;
    if (!horizontal) total.x = 0;
    if (!vertical) total.y = 0;
    Vector2 target = contentStart_ + ViewportToContentParent(total);
    Vector2 step = ContentParentToViewport(target - content->anchoredPosition());
    // ClampOffset reads the current bounds, so it needs the step from the current position, not
    // the total since the start.
    step += ClampOffset(step);
    // Needed a second time: the target holds the starting position, so without this a locked axis
    // moved by other code during the drag would be pulled back.
    if (!horizontal) step.x = 0;
    if (!vertical) step.y = 0;
    MoveContent(step);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
