/*
 * Counts the timer down each frame, then destroys the object or deactivates it with the timer
 * refilled for its next activation.
 */
#include "world/visual/destroy_self.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void DestroySelf::Update() {
    timer -= engine::Time::deltaTime();
    if (timer > 0) return;
    if (onlyDeactivate) {
        timer = duration;
        gameObject()->SetActive(false);
    } else {
        engine::Object::Destroy(gameObject());
    }
}

}  // namespace game
