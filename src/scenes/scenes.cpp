#include "scenes/scenes.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/render/sorting_layer.h"
#include "scenes/canvas_helpers.h"
#include "scenes/clothes_race_scene.h"
#include "scenes/coloring_scene.h"
#include "scenes/dance_scene.h"
#include "scenes/game_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/jax_wood_squares_scene.h"
#include "scenes/sequence_scene.h"

namespace game {

void RegisterScenes() {
    // The game's sorting layers in draw order: a carried doll draws over the room, and a ball that
    // opens, its backdrop and its doll over everything of the room.
    engine::SortingLayer::SetLayers({"Default", "Effects", "UI"});
    // Build order matters: the intro is index 0 and the house index 1.
    // Every scene's canvases get their CanvasHelper once the builder has made them.
    auto build = [](const std::string& name, void (*builder)(engine::Scene&)) {
        engine::SceneManager::AddToBuild(name, [builder](engine::Scene& scene) {
            builder(scene);
            PlaceCanvasHelpers(scene);
        });
    };
    build("KelvantoIntro", BuildIntroScene);
    build("Game", BuildGameScene);
    build("Coloring", BuildColoringScene);
    build("DanceMiniGame", BuildDanceScene);
    build("ClothesMiniGame", BuildClothesRaceScene);
    build("JaxWoodSquares", BuildJaxWoodSquaresScene);
    build("SequenceMiniGame", BuildSequenceScene);
}

}  // namespace game
