#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

// Clips the graphics below it to its rectangle, for drawing and for pointer rays (scroll-view
// viewports).
class RectMask2D : public Component {
public:
    RectTransform* rectTransform() const;
    // True when the screen point lies inside this mask and every enabled mask above it.
    static bool PassesMasks(const GameObject* go, Vector2 screenPoint);
    // The screen rectangle left by the enabled masks at and above the object; false when none.
    static bool ClipRect(const GameObject* go, Rect& out);
};

}  // namespace engine
