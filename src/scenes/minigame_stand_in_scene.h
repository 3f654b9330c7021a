#pragma once

namespace engine {
struct Scene;
}

namespace game {

// A minigame scene that is not built yet (see MinigameStandIn): its name, a Home button at the top
// left, and the fade.
void BuildMinigameStandInScene(engine::Scene& scene);

}  // namespace game
