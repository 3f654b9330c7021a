#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class ToyBase;

// Marks a 2D collider as the drop area of a piece of furniture. A finger that lands on it both
// pans the camera and touches the object under it (InputManager); a doll let go over it is
// offered to `toy` (World::OnAnimalRelease).
class Collideable : public engine::Component {
public:
    engine::Handle<ToyBase> toy;  // the piece this area belongs to (none: no seat)
};

}  // namespace game
