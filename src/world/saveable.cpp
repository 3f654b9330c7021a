/*
 * Saves on a timer rather than on movement, so a position can be about a second old in the save.
 */
#include "world/saveable.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "world/world.h"

namespace game {

void Saveable::Update() {
    timer += engine::Time::deltaTime();
    if (timer < 1) return;
    timer = 0;
    if (World* world = World::instance.Get()) world->SavePosition(key, transform()->position());
}

}  // namespace game
