#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws: an image or a text. It takes pointer rays (is hit by the UI raycast)
// while it is active and enabled, raycastTarget is set, no canvas group above it blocks rays,
// the point lies in its rectangle and inside every RectMask2D above it.
//
// The colour on screen is color × the tint (set by selectables for their state and by toggles
// for their check mark) with the alpha also multiplied by the canvas groups above.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Named values the drawing reads (see Material); each graphic has its own.
    Material material;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object (null outside any canvas).
    Canvas* canvas() const;

    Color tintColor() const { return tint_; }
    void SetTintColor(Color c) { tint_ = c; }
    void SetTintAlpha(float a) { tint_.a = a; }
    // The colour the renderer uses (see above).
    Color drawColor() const;

    // The graphic's own hit test of a screen point: its rectangle (the raycaster checks the
    // raycastTarget flag, the enabled state, the canvas groups and the masks).
    virtual bool Raycast(Vector2 screenPoint) const;
    // Sizes the rectangle to the graphic's natural size, when it has one.
    virtual void SetNativeSize() {}

private:
    Color tint_ = Color::White();
};

}  // namespace engine
