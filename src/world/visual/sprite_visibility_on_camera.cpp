/*
 * A polling routine compares the sprite's visibility with isOnScreen, the last known answer, and
 * raises an event on a change. OnDisable clears that answer, so after the next enable a visible
 * sprite raises onBecomeVisible again.
 */
#include "world/visual/sprite_visibility_on_camera.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

bool SpriteVisibilityOnCamera::OnScreenNow() {
    const engine::SpriteRenderer* sprite = checkedSprite.Get();
    if (!sprite) return false;
    const engine::Camera* camera = cam.Get();
    if (!camera) camera = engine::Camera::main();
    if (!camera && !engine::Camera::allCameras().empty()) camera = engine::Camera::allCameras().front();
    return camera && camera->IsVisible(sprite->bounds());
}

engine::Routine SpriteVisibilityOnCamera::CheckLoop() {
    if (!checkedSprite) {
        engine::Log::Error("OnScreenComponent does not have a reference to SpriteRenderer");
        co_return;
    }
    for (;;) {
        const bool now = OnScreenNow();
        if (now != isOnScreen) {
            // Stored before the event, so a handler reads the new state.
            isOnScreen = now;
            if (now)
                onBecomeVisible.Invoke();
            else
                onBecomeInvisible.Invoke();
        }
        // Read anew each round; a negative delay counts as 0.
        co_await engine::WaitForSeconds{std::max(checkOfScreenDelay, 0.0f)};
    }
}

void SpriteVisibilityOnCamera::OnEnable() { routine_ = StartRoutine(CheckLoop()); }

void SpriteVisibilityOnCamera::OnDisable() {
    isOnScreen = false;
    StopRoutine(routine_);
}

}  // namespace game
