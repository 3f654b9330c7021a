#pragma once

#include "engine/core/component.h"

namespace game {

// Marks an object as a drop target of the room (furniture a doll can be put on). A finger that
// lands on it both pans the camera and touches the object (InputManager).
// Stand-in: only the marker until the furniture seat protocol is built.
class Collideable : public engine::Component {};

}  // namespace game
