#pragma once

namespace engine {
struct Scene;
}

namespace game {

// Gives every canvas at the top of a freshly built scene its CanvasHelper (screen and safe-area
// watching, GetCanvasSize), so each scene builder need not place one by hand.
void PlaceCanvasHelpers(engine::Scene& scene);

}  // namespace game
