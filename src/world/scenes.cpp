/*
 * Translates scene values into the names used for loading.
 */
#include "world/scenes.h"

namespace game {

// The switch has no default case, so a compiler that checks enum switches can warn when a new
// scene lacks a name.
const char* ScenesName(Scenes scene) {
    switch (scene) {
        case Scenes::KelvantoIntro:
            return "KelvantoIntro";
        case Scenes::Game:
            return "Game";
        case Scenes::Coloring:
            return "Coloring";
        case Scenes::DanceMiniGame:
            return "DanceMiniGame";
        case Scenes::ClothesMiniGame:
            return "ClothesMiniGame";
        case Scenes::JaxWoodSquares:
            return "JaxWoodSquares";
        case Scenes::SequenceMiniGame:
            return "SequenceMiniGame";
    }
    // Only a number cast to the enum from outside its list gets here.
    return "";
}

}  // namespace game
