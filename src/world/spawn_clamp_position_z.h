#pragma once

#include <string>

#include "engine/core/math.h"

namespace game {

// A depth limit for spawns: inside the x range (both ends inclusive) nothing is placed deeper
// than maxZ.
struct SpawnClampPositionZ {
    std::string Name;  // for the scene's editor
    engine::Vector2 minMaxX;
    float maxZ = 0;
};

}  // namespace game
