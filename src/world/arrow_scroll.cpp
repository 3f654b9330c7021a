/*
 * Moves the scroll view and changes the arrow's size each frame while the held flag directs it.
 */
#include "world/arrow_scroll.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void ArrowScroll::Update() {
    const float dt = engine::Time::deltaTime();
    if (scroll)
        if (engine::ScrollRect* rect = scrollRect.Get())
            rect->SetVerticalNormalizedPosition(
                engine::Mathf::Clamp01(rect->verticalNormalizedPosition() + scrollSpeed.y * dt));
    const float current = transform()->localScale().x;
    // At the default values a full shrink from 1 to 0.75 takes 0.25 seconds.
    const float s =
        engine::Mathf::Clamp(current + (scroll ? -1.0f : 1.0f) * scaleSpeed * dt, minScale, maxScale);
    transform()->SetLocalScale({s, s, s});
}

}  // namespace game
