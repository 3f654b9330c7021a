#pragma once

#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace game {

// A trigger volume over a piece of furniture: a dropped or thrown doll (in GetBackUp) that enters
// it is moved to depth zValue, x and y kept, so it lands at the piece's depth.
class FurnitureCollider : public engine::Component {
public:
    float zValue = 0;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
