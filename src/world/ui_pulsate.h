#pragma once

#include "engine/core/component.h"

namespace game {

// Pulses the object's scale each frame: 1 + amplitude × sin(frequency × t), t the game time.
class UIPulsate : public engine::Component {
public:
    float frequency = 0;
    float amplitude = 0;

    void Update() override;
};

}  // namespace game
