#pragma once

#include <string>

namespace game {

// The game's scenes in build order. The value names are the scene names the game loads by.
enum class Scenes {
    KelvantoIntro = 0,
    Game = 1,
    Coloring = 2,
    DanceMiniGame = 3,
    ClothesMiniGame = 4,
    JaxWoodSquares = 5,
    // Reached only from the house's developer menu.
    SequenceMiniGame = 6,
};

inline constexpr int kScenesCount = 7;

// The scene name of a value; empty for a value outside the list.
const char* ScenesName(Scenes scene);

}  // namespace game
