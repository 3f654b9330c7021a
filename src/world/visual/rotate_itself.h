#pragma once

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

// Turns its object about z by `direction` degrees per second (clockwise by default).
class RotateItself : public engine::Component {
public:
    float direction = -45;
    void Update() override { transform()->Rotate({0, 0, direction * engine::Time::deltaTime()}); }
};

}  // namespace game
