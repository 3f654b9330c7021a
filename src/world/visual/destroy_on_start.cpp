/*
 * Start schedules the destruction as a delayed call, so the component needs no per-frame
 * countdown.
 */
#include "world/visual/destroy_on_start.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace game {

void DestroyOnStart::Start() {
    Invoke([this] { DestroyIt(); }, kDelay);
}

void DestroyOnStart::DestroyIt() { engine::Object::Destroy(gameObject()); }

}  // namespace game
