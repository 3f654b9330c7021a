#pragma once

namespace game {

// Puts every scene of the game into the engine's build list, in build order.
void RegisterScenes();

}  // namespace game
