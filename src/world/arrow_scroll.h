#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/scroll_rect.h"

namespace game {

// A scroll arrow: while held (pointer down until up) the scroll view moves vertically by
// scrollSpeed.y per second and the arrow shrinks towards minScale; released, it grows back to
// maxScale.
class ArrowScroll : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Vector2 scrollSpeed{0, 0};
    float scaleSpeed = 1;
    float minScale = 0.75f;
    float maxScale = 1;
    bool scroll = false;

    void OnPointerDown(engine::PointerEventData&) override { scroll = true; }
    void OnPointerUp(engine::PointerEventData&) override { scroll = false; }
    void Update() override;
};

}  // namespace game
