#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Scales an element up by the part of the canvas width it leaves free: uniform scale =
// (canvas width − own width) / canvas width + 1. Runs when created and each frame.
class ScalerUI : public engine::Component {
public:
    engine::Handle<engine::RectTransform> canvasTransform;
    engine::Handle<engine::RectTransform> rectTransform;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace game
