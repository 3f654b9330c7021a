#pragma once

#include "engine/core/component.h"

namespace game {

// Destroys its object once armed with DestroyIn and that many seconds have been counted (Update).
class DestroyTimer : public engine::Component {
public:
    void DestroyIn(float seconds) {
        limit_ = seconds;
        counted_ = 0;
        armed_ = true;
    }
    void Update() override;

private:
    bool armed_ = false;
    float limit_ = 0;
    float counted_ = 0;
};

}  // namespace game
