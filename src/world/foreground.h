#pragma once

#include "engine/core/component.h"

namespace game {

// The room's physics walls. Start publishes the room geometry to World's statics and sizes the
// 3D box colliders of the floor ("Bottom"), the back and the two sides (each only when its object is
// set; a missing BoxCollider is added).
class Foreground : public engine::Component {
public:
    float sceneLength = 3;
    float sceneDepth = 0.5f;
    float sideWallAngle = 10;  // degrees
    engine::Handle<engine::GameObject> bottomCollider;
    engine::Handle<engine::GameObject> backCollider;
    engine::Handle<engine::GameObject> leftCollider;
    engine::Handle<engine::GameObject> rightCollider;

    void Start() override;
};

}  // namespace game
