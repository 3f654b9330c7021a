#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class ToyBase;

// Marks an object as a drop target of the room (furniture a doll can be put on). A finger that
// lands on it both pans the camera and touches the object (InputManager); a doll let go over it is
// offered to `toy` (World::OnAnimalRelease).
// Stand-in until the furniture seat protocol is built: the marker and the piece it belongs to.
class Collideable : public engine::Component {
public:
    engine::Handle<ToyBase> toy;  // the piece of furniture this target belongs to (none: no seat)
};

}  // namespace game
