#pragma once

#include "engine/core/scene_manager.h"

namespace game {

// Build index 1, "Game" (the house). A placeholder with one object until the house is built.
void BuildGameScene(engine::Scene& scene);

}  // namespace game
