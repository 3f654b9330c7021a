#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace game {

class ToyBase;

// On a child trigger volume of a piece: a solid collider (a doll's body) entering the volume is
// handed to the piece's trigger-enter handler; staying in it does nothing.
class CollisionDetector : public engine::Component {
public:
    engine::Handle<ToyBase> toy;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
