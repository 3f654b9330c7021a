#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

// Keeps its object upright in the world: every frame the world rotation angles are (0, 0, 0).
class LockEulerAngles : public engine::Component {
public:
    void Update() override { transform()->SetRotation(engine::Quaternion::Identity()); }
};

}  // namespace game
