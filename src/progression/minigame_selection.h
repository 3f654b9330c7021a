#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ShineEffect;
}

namespace game {

// Draws the eye to a button or sign: while enabled it pulses between scale 1 and 1.1 and sweeps its
// shine over it every 3.5 s (1.5 s of light, 2 s of rest) while the object is shown. Disabled, it
// rests at scale 1 with the shine off. The pulse tween and the sweep belong to it. Main thread only.
class MinigameSelection : public engine::Component {
public:
    static constexpr float kShineSeconds = 1.5f;
    static constexpr float kRestSeconds = 2;

    engine::Handle<engine::ShineEffect> effect;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float untilShine_ = 0;
};

}  // namespace game
