#pragma once

namespace engine {
class Scene;
}

namespace game {

// The memory-sequence game ("SequenceMiniGame"): four dolls on a stage under a sky, the buttons under
// them, the coin bar, score, gift progress, back button, tap-to-start prompt and the result popup.
void BuildSequenceScene(engine::Scene& scene);

}  // namespace game
