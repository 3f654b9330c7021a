#pragma once

#include "engine/core/component.h"

namespace game {

class NewItemNotification;

// The minigames of the games list. The value names are parts of saved keys ("Coloring_isPlayed").
enum class GamesList { Coloring = 0, Dancing = 1, Zerizezaziduzira = 2, JaxWoodSquares = 3 };

const char* GamesListName(GamesList game);

// Stand-in of the games list until locked areas and the games list are built: it holds the games
// button's badge; the list's entries are the scene's buttons, always playable. Main thread only.
class GamesManager : public engine::Component {
public:
    engine::Handle<NewItemNotification> gamesNotification;
    engine::Handle<NewItemNotification> shopNotification;

    // Refreshes the entries when the list opens (nothing to refresh yet).
    void ActivateGameList();
    // The games badge check (no badge is shown yet).
    void TryShowNotification();
};

}  // namespace game
