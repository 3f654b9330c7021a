#pragma once

#include "engine/core/component.h"

namespace game {

// On the event system's object: scales the interface's drag threshold with the screen density,
// so a drag starts after the same finger distance on every screen. Awake sets the event system's
// pixelDragThreshold to referencePixelDrag x screen dpi / referenceDPI, rounded.
class DragThreshold : public engine::Component {
public:
    int referencePixelDrag = 8;
    float referenceDPI = 100;

    void Awake() override;
};

}  // namespace game
