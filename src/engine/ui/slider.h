#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A value between minValue and maxValue, set by code or by pressing and dragging along it.
// The value is always clamped to the range (and rounded with wholeNumbers); onValueChanged runs
// with the new value whenever it changes (not for SetValueWithoutNotify). The fill rectangle's
// anchors cover 0..normalizedValue along the direction, the handle's anchors sit at
// normalizedValue. A pointer maps onto the handle's parent rectangle (else the fill's parent,
// else the slider's own rectangle).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

// A scroll bar: value 0..1 is where the handle sits, size 0..1 how much of the track it covers.
// Dragging the handle or pressing the track moves the value; onValueChanged runs on changes.
class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;  // 0: continuous
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);
    RectTransform* Track() const;
    float value_ = 0, size_ = 0.2f;
    float grabOffset_ = 0;  // where on the handle the drag started (track units)
};

}  // namespace engine
