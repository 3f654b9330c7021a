#include "progression/games_manager.h"

namespace game {

const char* GamesListName(GamesList game) {
    switch (game) {
        case GamesList::Coloring:
            return "Coloring";
        case GamesList::Dancing:
            return "Dancing";
        case GamesList::Zerizezaziduzira:
            return "Zerizezaziduzira";
        case GamesList::JaxWoodSquares:
            return "JaxWoodSquares";
    }
    return "";
}

void GamesManager::ActivateGameList() {}

void GamesManager::TryShowNotification() {}

}  // namespace game
