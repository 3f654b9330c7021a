#pragma once

#include <memory>

#include "engine/core/component.h"
#include "world/i_touchable.h"

namespace game {

// A room arrow that pans the camera while a finger holds it. OnTouch keeps the finger; each frame
// (Update) while it is held the camera moves by speed x frame time (CameraMovement::instance,
// within the room's bounds), and the button lets the finger go once its record reads Ended.
class NavBtn : public engine::Component, public ITouchable {
public:
    float speed = 0;  // world units per second; the sign is the direction (scene value)
    std::shared_ptr<KelvTouch> touch;

    void OnTouch(std::shared_ptr<KelvTouch> newTouch) override { touch = std::move(newTouch); }
    void Update() override;
};

}  // namespace game
