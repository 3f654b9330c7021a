#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere around `center` (local coordinates). The radius is scaled by the largest absolute
// component of the transform's lossy scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}

    Vector3 center;
    float radius = 0.5f;
};

}  // namespace engine
