#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace game {

// Moves with a target, scaled by `weight`: after every frame's updates (LateUpdate), a target that
// moved by a delta moves this object by delta x weight (and the move is logged). The target's
// position is taken when the component is created, so the first frame does not jump by the
// target's whole distance from the origin.
class MirrorTargetMovement : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float weight = 1;
    engine::Vector3 lastTargetPosition;

    void Awake() override;
    void LateUpdate() override;

private:
    bool started_ = false;
};

}  // namespace game
