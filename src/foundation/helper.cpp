/*
 * Stateless arithmetic on ranges, points and bounds, with the random helpers taking one draw per
 * axis.
 */
#include "foundation/helper.h"

#include "engine/core/random.h"

namespace game {

float Helper::Remap(float value, float from1, float to1, float from2, float to2) {
    // 5 from [0, 10] to [100, 200] gives 0.5 * 100 + 100 = 150, and 15 gives 250. from1 and to1
    // must differ, as their difference is the divisor.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

engine::Vector2 Helper::GetMiddlePoint(engine::Vector2 a, engine::Vector2 b) { return (a + b) * 0.5f; }

engine::Vector2 Helper::RandomPointInBounds(const engine::Bounds& b) {
    engine::Vector3 lo = b.min(), hi = b.max();
    // x is drawn before y; swapping the draws would change the points a given seed produces.
    float x = engine::Random::Range(lo.x, hi.x);
    float y = engine::Random::Range(lo.y, hi.y);
    return {x, y};
}

engine::Vector2 Helper::GetBoundsPointFromRatio(const engine::Bounds& b, float xRatio, float yRatio) {
    engine::Vector3 lo = b.min(), hi = b.max();
    return {lo.x + (hi.x - lo.x) * xRatio, lo.y + (hi.y - lo.y) * yRatio};
}

engine::Vector2 Helper::GetRandomOffset(engine::Vector2 p, float max) {
    float x = engine::Random::Range(p.x - max, p.x + max);
    float y = engine::Random::Range(p.y - max, p.y + max);
    return {x, y};
}

}  // namespace game
