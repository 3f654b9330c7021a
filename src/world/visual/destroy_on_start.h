#pragma once

#include "engine/core/component.h"

namespace game {

// At its first frame, destroys its object one second later (a delayed call of its own, so it goes
// with the component).
class DestroyOnStart : public engine::Component {
public:
    static constexpr float kDelay = 1;
    void Start() override;
    void DestroyIt();
};

}  // namespace game
