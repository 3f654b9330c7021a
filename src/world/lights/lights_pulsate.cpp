/*
 * Holds the pulse arithmetic and applies it to an interface image, whose colour is read once in
 * Awake and then written back each frame with a new alpha.
 */
#include "world/lights/lights_pulsate.h"

#include "engine/core/time.h"

namespace game {

void PulseStep(float& alpha, bool& increasing, float amount, float low, float high) {
    if (increasing) {
        alpha += amount;
        // Overshoot is cut off, not reflected: 0.98 plus 0.05 with high 1 gives exactly 1, and the
        // next step goes down.
        if (alpha >= high) {
            alpha = high;
            increasing = false;
        }
    } else {
        alpha -= amount;
        if (alpha <= low) {
            alpha = low;
            increasing = true;
        }
    }
}

void LightsPulsate::Awake() {
    if (!lightsImage) lightsImage = GetComponent<engine::Image>();
    if (const engine::Image* image = lightsImage.Get()) color = image->color;
}

void LightsPulsate::Update() {
    engine::Image* image = lightsImage.Get();
    if (!image) return;
    PulseStep(color.a, increaseOpacity, pulsateIntensity * engine::Time::deltaTime(), minValue, 1);
    image->color = color;
}

}  // namespace game
