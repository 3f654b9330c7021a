#pragma once

namespace game {

// Modes of the scale and colour animations (LerpColor uses the first three).
enum class LerpState { Neutral = 0, Lerp, Delay, RandomScale, CustomScale, ScaleToCurve, LoopToCurve };

// One pulse step shared by the scale, colour and position animations: the timer runs by
// dt x speed; past pingPong x duration it goes back to `defaultTimer` and one more pulse is
// counted. The blend factor ping-pongs over length 1 and is clamped to [0, 1].
struct PulseStep {
    // Advances `timer`; true when a pulse ended in this step (`counter` was raised).
    static bool Advance(float& timer, int& counter, float dt, float speed, float duration, int pingPong,
                        float defaultTimer);
    static float Blend(float timer);
    // A run of `count` pulses (0: endless) has ended.
    static bool Ended(int count, int counter) { return count != 0 && counter >= count; }
};

}  // namespace game
