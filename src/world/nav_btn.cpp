/*
 * Pans the camera on each frame a finger is held, including the frame in which it ends.
 */
#include "world/nav_btn.h"

#include "engine/core/time.h"
#include "world/camera_movement.h"

namespace game {

void NavBtn::Update() {
    if (!touch) return;
    if (CameraMovement* mover = CameraMovement::instance.Get()) mover->MovePosition(speed * engine::Time::deltaTime());
    if (touch->ended()) touch.reset();
}

}  // namespace game
