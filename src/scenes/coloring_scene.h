#pragma once

namespace engine {
class Scene;
}

namespace game {

// The colouring book (scene "Coloring"): the cameras (game, draw, additional, save), the painting
// modes and their scene values, the palettes and their lock, the selection and colouring screens.
void BuildColoringScene(engine::Scene& scene);

}  // namespace game
