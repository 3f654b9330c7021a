#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

// Base of everything a camera draws (sprites, lines, particles, skeletons). Draw order comes
// from the sorting layer (SortingLayer), then sortingOrder, then depth; see RenderQueue.
//
// Visibility: once per frame, in the Render phase (RenderSystem), each renderer is tested
// against every enabled camera whose culling mask holds its object's layer. When the answer
// changes, OnBecameVisible / OnBecameInvisible go to the enabled components of its object; the
// first test of a visible renderer sends OnBecameVisible. A renderer that is disabled or whose
// object goes inactive reads as invisible at once and sends nothing (pooled effects are
// deactivated, not lost); if it comes back in view it announces itself again.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Named values the drawing reads (see Material); each renderer has its own.
    Material material;

    // Position of sortingLayerName in the layer order (unknown names count as "Default").
    int sortingLayerValue() const;
    // What it covers in world units. The base covers nothing, at its position.
    virtual Bounds bounds() const;
    // False while there is nothing to draw (a sprite renderer without a sprite).
    virtual bool HasContent() const { return true; }
    // True while some camera saw it at the last visibility pass (and it is still active and enabled).
    bool isVisible() const;

protected:
    // The axis-aligned box around the parallelogram at `origin` spanned by the two axes.
    static Bounds QuadBounds(Vector3 origin, Vector3 axisX, Vector3 axisY);

private:
    friend class RenderSystem;
    bool visible_ = false;
};

}  // namespace engine
