/*
 * Checks the setting first, so the house is consulted only when it is neither "true" nor "1".
 */
#include "world/developer_keys.h"

#include "engine/platform/settings.h"
#include "world/world.h"

namespace game {

bool DeveloperKeys::On() {
    const std::string setting = engine::Settings::Get("developer_keys");
    if (setting == "true" || setting == "1") return true;
    const World* world = World::instance.Get();
    return world && world->devMenu;
}

}  // namespace game
