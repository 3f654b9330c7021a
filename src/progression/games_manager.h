#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "world/doll_types.h"

namespace engine {
class CanvasGroup;
class GameObject;
struct Sprite;
}  // namespace engine

namespace game {

class LerpColor;
class LerpScale;
class NewItemNotification;

// The minigames of the games list. The value names are parts of saved keys ("Coloring_isPlayed").
enum class GamesList { Coloring = 0, Dancing = 1, Zerizezaziduzira = 2, JaxWoodSquares = 3 };

const char* GamesListName(GamesList game);

// One entry of the games list (scene data).
struct LockedGames {
    GamesList game = GamesList::Coloring;
    DollTypes lockItem = DollTypes::Zarabel;
    engine::Handle<engine::GameObject> displayObject;  // the game's button, carrying a GameListGame
    std::shared_ptr<engine::Sprite> displaySprite;     // the games badge's picture
    bool isPlayed = false;
    bool canBePlayed = true;
    int dollsCountToUnlock = 0;
};

// The games list and the games button's badge: a game opens once enough dolls have hatched; the
// badge points at a playable game never played or shown, and never shows while the shop's badge
// does. Update hides the games badge while both badges are shown. Main thread only.
class GamesManager : public engine::Component {
public:
    std::vector<LockedGames> lockData;
    // The entries in use (lockData from Awake).
    std::vector<LockedGames>* selectedLockData = nullptr;
    engine::Handle<NewItemNotification> gamesNotification;
    engine::Handle<NewItemNotification> shopNotification;

    // The number of doll types saved as hatched (1).
    int unlockedDollsCount() const;
    // Refreshes the entries when the list opens; a playable game is saved as shown ("notif_<Game>").
    void ActivateGameList();
    void TryShowNotification();
    void ActivateGame(engine::GameObject* game);
    void DeActivateGame(engine::GameObject* game, bool showEgg);

    void Awake() override;
    void Update() override;

private:
    std::vector<LockedGames>& Entries();
};

// A game's button in the list: its playable look (play button shown, background interactable) or its
// locked look (a click on it wobbles and plays NotEnough).
class GameListGame : public engine::Component {
public:
    engine::Handle<engine::GameObject> play;
    engine::Handle<engine::CanvasGroup> background;
    engine::Handle<LerpScale> inactiveScaleFeedback;
    engine::Handle<LerpColor> inactiveColorFeedback;
    engine::Handle<engine::CanvasGroup> inactiveClickHandler;

    void Enable();
    void Disable(bool showEgg);
    void OnClickInactive();
    bool playable() const { return playable_; }

private:
    bool playable_ = false;
};

}  // namespace game
