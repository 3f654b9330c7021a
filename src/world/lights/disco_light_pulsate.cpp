/*
 * Pulses a sprite's opacity by keeping its own colour and direction, moving them with the shared
 * PulseStep and writing the result each frame.
 */
#include "world/lights/disco_light_pulsate.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/lights/lights_pulsate.h"

namespace game {

void DiscoLightPulsate::Awake() {
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
    color = startValue;
}

void DiscoLightPulsate::Start() {
    rangeUsable_ = minValue <= maxValue;
    if (!rangeUsable_)
        engine::Log::Error("DiscoLightPulsate: minValue above maxValue on " + gameObject()->name +
                           ", the light does not pulse");
}

void DiscoLightPulsate::Update() {
    engine::SpriteRenderer* s = sprite.Get();
    if (!s || !rangeUsable_) return;
    // With the defaults the alpha first falls from 1 to 0.65, then each sweep to 0.9 or back takes
    // about 0.25 s.
    PulseStep(color.a, increaseOpacity, pulsateIntensity * engine::Time::deltaTime(), minValue, maxValue);
    s->color = color;
}

void DiscoLightPulsate::DisablePulsating() {
    SetEnabled(false);
    // Only the sprite is reset; color keeps its alpha, so a later enable resumes the pulse from
    // there.
    if (engine::SpriteRenderer* s = sprite.Get()) s->color = startValue;
}

}  // namespace game
