#pragma once

namespace engine {
struct Scene;
}

namespace game {

// The quiz board scene ("JaxWoodSquares"): the stage with its curtains and lights, the quiz panel,
// the answer buttons, the hearts, the host with its bubbles, home and pause, the result popups, the
// extra-heart offer and the fade; the questions come from assets/quiz/jax_wood_squares.csv.
void BuildJaxWoodSquaresScene(engine::Scene& scene);

}  // namespace game
