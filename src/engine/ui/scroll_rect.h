#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A scroll view: dragging moves `content` inside `viewport` (by default the scroll rect's own
// rectangle) along the enabled axes.
//
// normalizedPosition is (0, 0) with the content's bottom-left corner at the viewport's
// bottom-left and (1, 1) with its top-right corner at the viewport's top-right; on an axis where
// the content is not larger than the viewport it reads 0 (1 when the content starts beyond the
// viewport's start), and setting any value there lines the content up with the viewport's
// start. Setting it moves the content's anchoredPosition. The bounds are the content's rectangle (its children do not count), padded
// around the content's pivot to the viewport's size when smaller.
//
// Movement: Unrestricted lets the content go anywhere; Clamped and Elastic keep it covering
// the viewport during a drag (Elastic does not spring back here: it clamps like Clamped). A drag
// keeps the point of the content under the finger where it went down (the drag threshold does not
// lag). There is no inertia: the content stops when the finger stops. Scroll bars follow the
// position in LateUpdate and move it when dragged. onValueChanged runs with the new normalized
// position when a setter moved it, and in LateUpdate when it has changed since the last report.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    // Always zero (no inertia); kept for code that stops a fling.
    Vector2 velocity() const { return {}; }
    void StopMovement() {}

    // The viewport's rectangle (own rectangle without a viewport).
    RectTransform* viewRect() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    bool ComputeBounds(Bounds2& view, Bounds2& contentBounds) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float v, int axis);
    // A move of the content in viewport space, applied to its anchoredPosition.
    void MoveContent(Vector2 viewportDelta);
    Vector2 ClampOffset(Vector2 viewportDelta) const;
    Vector2 ViewportToContentParent(Vector2 delta) const;
    Vector2 ContentParentToViewport(Vector2 delta) const;
    void SyncScrollbars();
    void NotifyIfMoved();

    bool dragging_ = false;
    Vector2 pointerStart_;  // viewport local
    Vector2 contentStart_;  // the content's anchoredPosition when the drag began
    Vector2 lastNotified_{-1, -1};
    int hListener_ = 0, vListener_ = 0;
    bool updatingBars_ = false;
};

}  // namespace engine
