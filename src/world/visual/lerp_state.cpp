/*
 * Advances a timer and counter owned by the caller, and keeps no state itself.
 */
#include "world/visual/lerp_state.h"

#include "engine/core/math.h"

namespace game {

bool PulseStep::Advance(float& timer, int& counter, float dt, float speed, float duration, int pingPong,
                        float defaultTimer) {
    timer += dt * speed;
    // With pingPong 2, duration 1 and speed 5, a pulse lasts about 0.4 s.
    if (timer <= static_cast<float>(pingPong) * duration) return false;
    timer = defaultTimer;
    ++counter;
    return true;
}

float PulseStep::Blend(float timer) { return engine::Mathf::Clamp01(engine::Mathf::PingPong(timer, 1)); }

}  // namespace game
