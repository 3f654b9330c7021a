#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class Renderer;

// A mask shape for sprite renderers whose maskInteraction asks for one. The CPU render
// (Camera::Render) does not apply masks; the window backend does, by rectangles: a mask counts
// as the screen rectangle around its sprite's quad (its pixels and alphaCutoff are not looked
// at), VisibleInsideMask draws a sprite clipped to each such rectangle, and VisibleOutsideMask
// leaves out a sprite that one rectangle covers whole and draws the others unmasked.
class SpriteMask : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;
    // With a custom range the mask only affects renderers above the back layer/order, up to and
    // including the front one.
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;

    // The masks from OnEnable to OnDisable, in enable order.
    static const std::vector<SpriteMask*>& activeMasks();

    // The sprite's corners in world space, as SpriteRenderer::WorldQuad (bottom-left, top-left,
    // top-right, bottom-right); all at the position without a sprite.
    void WorldCorners(Vector3 (&corners)[4]) const;
    // Whether the mask applies to the renderer's layer and order (always without a custom range).
    bool Affects(const Renderer& renderer) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
