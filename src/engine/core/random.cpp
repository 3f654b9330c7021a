/*
 * Draws numbers, directions and points from one process-wide Mersenne Twister, so calls of
 * different kinds advance the same sequence; a process reset replaces it with a randomly seeded
 * one.
 */
#include "engine/core/random.h"

#include <cmath>
#include <random>

#include "engine/core/process_state.h"

namespace engine {
namespace {
struct RandomState {
    std::mt19937 gen{std::random_device{}()};
};
RandomState& S() {
    static ResettableState<RandomState> s;
    return s.Get();
}
}  // namespace

void Random::InitState(uint32_t seed) { S().gen.seed(seed); }

uint32_t Random::NextUInt() { return static_cast<uint32_t>(S().gen()); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference can overflow an int. Range(2, 5) has span 3, draws
    // 0 to 2 and returns 2 to 4.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint64_t> d(0, span - 1);
    return static_cast<int>(minInclusive + static_cast<int64_t>(d(S().gen)));
}

float Random::value() {
    // Both ends reachable: 2^24 + 1 equally spaced values.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    return static_cast<float>(d(S().gen)) / static_cast<float>(1u << 24);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector2 Random::onUnitCircle() {
    float angle = Range(0.0f, 2 * Mathf::PI);
    return {std::cos(angle), std::sin(angle)};
}

Vector2 Random::insideUnitCircle() {
    // The square root spreads points evenly by area: value 0.25 gives radius 0.5, a circle holding
    // a quarter of the disc.
    float r = std::sqrt(value());
    return onUnitCircle() * r;
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are redrawn, so the number of draws used varies.
        if (v.SqrMagnitude() <= 1) return v;
    }
}

}  // namespace engine
