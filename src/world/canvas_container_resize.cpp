/*
 * Fits this object's height once to the vertical spread of the content's children.
 */
#include "world/canvas_container_resize.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace game {

void CanvasContainerResize::Update() {
    if (_updated) return;
    // Set before the checks below, so a first frame without content is not retried later.
    _updated = true;
    engine::RectTransform* content = contentTransform.Get();
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    if (!content || !own) return;
    float yMin = 0;
    float yMax = 0;
    for (engine::Transform* child : content->children()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(child);
        if (!rect) continue;
        const float y = rect->anchoredPosition().y;
        engine::Log::Info(fmt::format("child.anchoredPosition.y {}", y));
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    // Children at y -30 and -120 give yMin -120 and yMax 0, hence a height of 120.
    own->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, yMax - yMin);
    const engine::Vector2 size = own->size();
    engine::Log::Info(fmt::format("finalSize ({}, {}) yMin {} yMax {}", size.x, size.y, yMin, yMax));
}

}  // namespace game
