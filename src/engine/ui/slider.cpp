/*
 * Implements a ranged slider and a scroll bar that show their value purely through the anchors of
 * their child rectangles. A pointer position becomes a distance along the track, then a value, and
 * passes through Set, which limits it, stores it, redraws and notifies in that order. Both widgets
 * take their press, selection and tint behaviour from Selectable.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace engine {
namespace {

// A template because Slider and Scrollbar each declare their own Direction enum.
template <class D>
bool Horizontal(D d) {
    return d == D::LeftToRight || d == D::RightToLeft;
}
template <class D>
bool Reversed(D d) {
    return d == D::RightToLeft || d == D::TopToBottom;
}

RectTransform* ParentRect(RectTransform* rt) { return rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr; }

// The pointer's position along the direction, 0 at the start edge of the rectangle, in its units.
float AlongAxis(RectTransform* area, Vector2 screen, bool horizontal, bool reversed, float& length) {
    Rect r = area->rect();
    Vector2 local = area->ScreenToLocalPoint(screen);
    length = horizontal ? r.width : r.height;
    // Subtracting the rectangle's origin makes the start edge 0 wherever the pivot lies: with r.x
    // -50, width 200 and local x 30, p is 80, or 120 when reversed.
    float p = horizontal ? local.x - r.x : local.y - r.y;
    return reversed ? length - p : p;
}

void SetAxisAnchors(RectTransform* rt, bool horizontal, float lo, float hi) {
    // The cross axis keeps anchors 0..1, so the rectangle spans its parent there.
    Vector2 mn{0, 0}, mx{1, 1};
    if (horizontal) {
        mn.x = lo;
        mx.x = hi;
    } else {
        mn.y = lo;
        mx.y = hi;
    }
    rt->SetAnchors(mn, mx);
}

}  // namespace

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its share of the range has changed: 5 in
    // 0..10 sits at 0.5, and at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, min_, max_);
    return whole_ ? Mathf::Round(c) : c;
}

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    // Compared after clamping, so pushing past an end neither redraws nor notifies. The value and
    // visuals are updated before listeners run, so they read the new state.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(min_, max_, v)); }

void Slider::UpdateVisuals() {
    bool h = Horizontal(direction), rev = Reversed(direction);
    float nv = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // A normalized value of 0.3 fills 0..0.3, or 0.7..1 when reversed, with the handle at 0.7.
        if (rev)
            SetAxisAnchors(fill, h, 1 - nv, 1);
        else
            SetAxisAnchors(fill, h, 0, nv);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float a = rev ? 1 - nv : nv;
        SetAxisAnchors(handle, h, a, a);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Written directly rather than through Set, so enabling corrects the value without notifying.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* area = handleRect ? ParentRect(handleRect.Get()) : nullptr;
    // Also reached when a handle is set but its parent is not a RectTransform.
    if (!area && fillRect) area = ParentRect(fillRect.Get());
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    float length = 0;
    float p = AlongAxis(area, eventData.position, Horizontal(direction), Reversed(direction), length);
    // A collapsed area has no usable position, and dividing by its length would be undefined; the
    // value stays.
    if (length <= 0) return;
    SetNormalizedValue(Mathf::Clamp01(p / length));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // Checked here as well because Selectable::OnPointerDown records the press without refusing
    // it, and the value must not move on a disabled slider.
    if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
    Selectable::OnPointerDown(eventData);
    UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
    UpdateFromPointer(eventData);
}

// Without the threshold, the handle follows from the first movement instead of jumping after a
// delay.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

// ---- Scrollbar

RectTransform* Scrollbar::Track() const {
    if (RectTransform* p = ParentRect(handleRect.Get())) return p;
    return dynamic_cast<RectTransform*>(transform());
}

void Scrollbar::Set(float v, bool notify) {
    float c = Mathf::Clamp01(v);
    // Five steps leave four intervals: 0.3 becomes 1.2, rounds to 1 and gives 0.25. A count of 1
    // stays continuous, which also avoids dividing by zero.
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        c = Mathf::Round(c * steps) / steps;
    }
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float v) {
    size_ = Mathf::Clamp01(v);
    // Resizing keeps the value and raises no event, so ScrollRect can do it every frame.
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    bool h = Horizontal(direction);
    // The handle travels only the part of the track it does not cover. Value 0.25 and size 0.2
    // give a movement of 0.2 and anchors 0.2..0.4, or 0.6..0.8 when reversed.
    float movement = value_ * (1 - size_);
    if (Reversed(direction))
        SetAxisAnchors(handle, h, 1 - movement - size_, 1 - movement);
    else
        SetAxisAnchors(handle, h, movement, movement + size_);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateFromPointer(const PointerEventData& eventData) {
    RectTransform* track = Track();
    if (!track) return;
    float length = 0;
    float p = AlongAxis(track, eventData.position, Horizontal(direction), Reversed(direction), length);
    float travel = length * (1 - size_);
    // A handle that fills the track has nowhere to go, so the value is left alone.
    if (travel <= 0) return;
    SetValue((p - grabOffset_) / travel);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
    Selectable::OnPointerDown(eventData);
    RectTransform* track = Track();
    if (!track) return;
    float length = 0;
    float p = AlongAxis(track, eventData.position, Horizontal(direction), Reversed(direction), length);
    // Must match the layout in UpdateVisuals. On a 200 unit track with value 0.5 and size 0.2, the
    // handle covers 80..120: a press at 90 stores 10 and leaves the value at 0.5, while a press at
    // 180 stores 20 and gives (180 - 20) / 160 = 1.
    float handleMin = value_ * (1 - size_) * length;
    float handleLen = size_ * length;
    // On the handle: keep the grab point; on the track: centre the handle on the pointer.
    grabOffset_ = (p >= handleMin && p <= handleMin + handleLen) ? p - handleMin : handleLen / 2;
    UpdateFromPointer(eventData);
}

// Nothing to do, as OnPointerDown has already stored the grab offset that OnDrag uses.
void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
    UpdateFromPointer(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
