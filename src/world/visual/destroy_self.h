#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object `timer` seconds after creation (effects), or with onlyDeactivate hides it and
// re-arms (pooled effects). Hooks: Awake keeps the length; Update counts down.
class DestroySelf : public engine::Component {
public:
    float timer = 1;
    bool onlyDeactivate = false;
    float duration = 1;

    void SetDuration(float d) { timer = duration = d; }

    void Awake() override { duration = timer; }
    void Update() override;
};

}  // namespace game
