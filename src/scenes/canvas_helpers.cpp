/*
 * Adds a CanvasHelper to each root object that has a Canvas but no helper yet, so a second call
 * adds nothing; nested canvases are not searched.
 */
#include "scenes/canvas_helpers.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "foundation/canvas_helper.h"

namespace game {

void PlaceCanvasHelpers(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (root->GetComponent<engine::Canvas>() && !root->GetComponent<Kelvanto::CanvasHelper>())
            root->AddComponent<Kelvanto::CanvasHelper>();
}

}  // namespace game
