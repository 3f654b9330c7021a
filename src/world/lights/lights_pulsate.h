#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace game {

// An interface image whose opacity pulses between minValue and 1 at pulsateIntensity per second.
// Awake takes the image (its own when none is set) and its colour, whose other channels stay.
class LightsPulsate : public engine::Component {
public:
    engine::Handle<engine::Image> lightsImage;
    float minValue = 0.75f;
    float pulsateIntensity = 1;  // opacity per second
    engine::Color color = engine::Color::White();
    bool increaseOpacity = false;

    void Awake() override;
    void Update() override;
};

// One step of a pulse between `low` and `high`: the alpha moves by `amount` and the direction turns
// at either end (the alpha stays within them).
void PulseStep(float& alpha, bool& increasing, float amount, float low, float high);

}  // namespace game
