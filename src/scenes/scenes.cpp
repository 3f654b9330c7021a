#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"

namespace game {

void RegisterScenes() {
    // Build order matters: the intro is index 0 and the house index 1. The builders fill in as
    // the scenes are made; an empty builder gives an empty scene.
    for (const char* name : {"KelvantoIntro", "Game", "Coloring", "DanceMiniGame", "ClothesMiniGame", "JaxWoodSquares"})
        engine::SceneManager::AddToBuild(name, nullptr);
}

}  // namespace game
