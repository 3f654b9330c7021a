#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A light that blinks without end once started: fades in, fades out, again and again, each half
// after a wait. In the dance game's pattern mode a half waits timeoutDuration + startTime and
// blinks for blinkDuration; in rest mode it waits breakModeTimeoutDuration and blinks for
// breakModeBlinkDuration (read at the start of each half, so a mode change shows at the next half).
//
// Awake makes its sprite fully transparent (its own sprite renderer when none is set). InitLights
// waits startTime seconds, then starts the blink; calling it again starts over. The waits and fades
// are tweens of this component, gone with it.
class BlinkingLight : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    float blinkDuration = 1;
    float breakModeBlinkDuration = 0.5f;
    float timeoutDuration = 0.5f;
    float breakModeTimeoutDuration = 0.5f;
    engine::Color color = engine::Color::White();
    float startTime = 0;

    void InitLights();

    void Awake() override;

private:
    void TurnOn();
    void TurnOff();
    // One half of a blink: alpha from `from` to `to`, then `next`.
    void Half(float from, float to, void (BlinkingLight::*next)());
    void SetAlpha(float alpha);
};

}  // namespace game
