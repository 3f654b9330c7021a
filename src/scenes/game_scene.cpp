#include "scenes/game_scene.h"

#include "engine/core/game_object.h"

namespace game {

void BuildGameScene(engine::Scene&) { engine::GameObject::Create("World"); }

}  // namespace game
