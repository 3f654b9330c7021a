#pragma once

#include "engine/core/prefab.h"

namespace game {

// The doll template of the room: skeleton renderer (skin set by the doll's Init from its type),
// rigid body with a sphere collider, the 2D touch circle, the animation lists filled from the
// doll skeleton data, the mind bubble, the cool-down timer, the shadow and DollBehaviour.
engine::Prefab DollPrefab();

}  // namespace game
