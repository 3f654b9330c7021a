#include "scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "engine/render/sorting_layer.h"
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
    engine::SceneManager::AddToBuild("KelvantoIntro", BuildIntroScene);
    engine::SceneManager::AddToBuild("Game", BuildGameScene);
    engine::SceneManager::AddToBuild("Coloring", BuildColoringScene);
    engine::SceneManager::AddToBuild("DanceMiniGame", BuildDanceScene);
    engine::SceneManager::AddToBuild("ClothesMiniGame", BuildClothesRaceScene);
    engine::SceneManager::AddToBuild("JaxWoodSquares", BuildJaxWoodSquaresScene);
    engine::SceneManager::AddToBuild("SequenceMiniGame", BuildSequenceScene);
}

}  // namespace game
