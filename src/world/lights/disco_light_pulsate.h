#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A light sprite whose opacity pulses between minValue and maxValue at pulsateIntensity per second
// while the component is enabled (the drum kit's lights while a doll plays). Its colour otherwise
// is startValue: Awake takes the sprite (its own when none is set) and startValue as the colour;
// DisablePulsating stops the pulse and puts startValue back. Start checks the range (a minimum above
// the maximum: an error line, and the light does not pulse).
class DiscoLightPulsate : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> sprite;
    float minValue = 0.65f;
    float maxValue = 0.9f;
    float pulsateIntensity = 1;  // opacity per second
    engine::Color color = engine::Color::White();
    bool increaseOpacity = false;
    engine::Color startValue = engine::Color::White();

    void EnablePulsating() { SetEnabled(true); }
    void DisablePulsating();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool rangeUsable_ = true;
};

}  // namespace game
