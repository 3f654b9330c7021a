/*
 * Adds up frame time only while armed, and disarms before the destroy request so it goes out once.
 */
#include "world/visual/destroy_timer.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void DestroyTimer::Update() {
    if (!armed_) return;
    counted_ += engine::Time::deltaTime();
    if (counted_ < limit_) return;
    armed_ = false;
    engine::Object::Destroy(gameObject());
}

}  // namespace game
