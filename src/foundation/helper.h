#pragma once

#include "engine/core/math.h"

namespace game {

// Small 2D point helpers. The random ones draw from the engine's shared source (both ends included).
class Helper {
public:
    // value moved from the range [from1, to1] to [from2, to2] (not clamped).
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static engine::Vector2 GetMiddlePoint(engine::Vector2 a, engine::Vector2 b);
    // x and y each uniform within the bounds' x and y extents.
    static engine::Vector2 RandomPointInBounds(const engine::Bounds& b);
    // min + (max - min) * ratio on each axis.
    static engine::Vector2 GetBoundsPointFromRatio(const engine::Bounds& b, float xRatio, float yRatio);
    // Each coordinate uniform within plus or minus max of p's.
    static engine::Vector2 GetRandomOffset(engine::Vector2 p, float max);
};

}  // namespace game
