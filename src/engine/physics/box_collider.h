#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center` (both local), oriented with the transform. Each axis of the
// size is scaled by the absolute value of that axis of the transform's lossy scale.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}

    Vector3 center;
    Vector3 size{1, 1, 1};
};

}  // namespace engine
