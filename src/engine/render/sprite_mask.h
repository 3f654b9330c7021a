#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {

// A mask shape for sprite renderers whose maskInteraction asks for one. Stored as data for the
// window backend; the CPU render (Camera::Render) does not apply masks.
class SpriteMask : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    float alphaCutoff = 0.2f;
    // With a custom range the mask only affects renderers between the back and front layer/order.
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;
};

}  // namespace engine
