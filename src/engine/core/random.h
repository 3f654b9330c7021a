#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// The one shared uniform source. Integer draws exclude the upper bound; real draws include both.
class Random {
public:
    static void InitState(uint32_t seed);
    // [min, max) for integers; min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max] for reals (either order).
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector2 onUnitCircle();
    static uint32_t NextUInt();
};

}  // namespace engine
