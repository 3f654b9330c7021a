#pragma once

#include "engine/core/scene_manager.h"

namespace game {

// Build index 1, "Game" (the house): the persistent sound and music players and notice toast (a
// later copy removes itself), the event system, the camera, the room (floor, side walls tagged
// "Bounds", the physics walls tilted so the floor is the plane y = z / 2.7475, the furniture of
// ItemsDisplay, the locked areas, the dancing settings, the painting frames, the parent of room
// objects, and World's room templates and tables), the house controller `World` with its
// canvas (title menu, room interface, games list, shop, privacy page, popup templates, the fade on
// top) and the panel ad. Sprites are placeholders named by their resource paths.
void BuildGameScene(engine::Scene& scene);

}  // namespace game
