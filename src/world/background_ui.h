#pragma once

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Sizes a background image each frame to the canvas height at the sprite's aspect, and to the
// canvas width when the canvas is wider than that, so the background always covers the canvas.
class BackgroundUI : public engine::Component {
public:
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::RectTransform> canvasTransform;
    engine::Handle<engine::Image> img;

    void Update() override;
};

}  // namespace game
