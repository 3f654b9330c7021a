/*
 * Passes a scene change from a component to the scene manager.
 */
#include "foundation/menu_scene_manager.h"

#include "engine/core/scene_manager.h"

namespace game {

void MenuSceneManager::LoadScene(const std::string& name) { engine::SceneManager::LoadScene(name); }

}  // namespace game
