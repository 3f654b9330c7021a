/*
 * Moves its object every frame to the world point under a screen position, taken from a followed
 * transform or from a fixed point. A transform in uiObject wins over screenPosition, so
 * SetPosition has to clear it first.
 */
#include "minigames/dance/snap_to_screen_position.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

void SnapToScreenPosition::SetPosition(engine::Vector3 position) {
    uiObject.Reset();
    screenPosition = position;
    gameObject()->SetActive(true);
}

void SnapToScreenPosition::SnapToObject(engine::Transform* obj) {
    uiObject = obj;
    gameObject()->SetActive(true);
}

void SnapToScreenPosition::Hide() { gameObject()->SetActive(false); }

void SnapToScreenPosition::PauseHint(bool pause) {
    if (pause) {
        // A second pause would record the already hidden state, and the marker would stay hidden
        // on resume.
        if (paused_) return;
        paused_ = true;
        isHintEnabled = gameObject()->activeSelf();
        gameObject()->SetActive(false);
    } else {
        if (!paused_) return;
        paused_ = false;
        if (isHintEnabled) gameObject()->SetActive(true);
    }
}

void SnapToScreenPosition::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Transform* followed = uiObject.Get();
    const engine::Vector3 screen = followed ? followed->position() : screenPosition;
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // A camera at z = -10 puts the marker at z = 0.
    world.z = cam->transform()->position().z + 10;
    transform()->SetPosition(world);
}

}  // namespace game
