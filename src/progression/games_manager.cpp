/*
 * Decides which mini-games can be played from the number of unlocked dolls, and sets the list
 * buttons and the new-game badge to match. ActivateGameList refreshes the buttons and stores a
 * "notif_" mark for each game it enables; TryShowNotification reads that mark and announces only
 * games without it. The shop's badge takes precedence over the games' badge. GameListGame switches
 * one button between its playable and locked states.
 */
#include "progression/games_manager.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "foundation/saved_data.h"
#include "progression/new_item_notification.h"
#include "world/sound_controller.h"
#include "world/visual/lerp_color.h"
#include "world/visual/lerp_scale.h"
#include "world/world.h"

namespace game {

// These names are part of the saved keys, as in "Coloring_isPlayed" and "notif_Coloring", so
// changing one cuts the game off from its stored state. A value outside the list gives an empty
// name.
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

namespace {
std::string Key(GamesList game, const char* suffix) { return std::string(GamesListName(game)) + suffix; }
std::string NotifKey(GamesList game) { return std::string("notif_") + GamesListName(game); }

// Returns null both for a missing object and for an object without the button component, after
// logging which game is affected.
GameListGame* ButtonOf(const LockedGames& entry) {
    engine::GameObject* go = entry.displayObject.Get();
    GameListGame* button = go ? go->GetComponent<GameListGame>() : nullptr;
    if (!button)
        engine::Log::Error(fmt::format("GamesManager: the games list entry {} has no game button; it is skipped",
                                       GamesListName(entry.game)));
    return button;
}
}  // namespace

void GamesManager::Awake() { selectedLockData = &lockData; }

// Falls back to lockData until Awake has set the pointer, so the list can be used before then.
std::vector<LockedGames>& GamesManager::Entries() { return selectedLockData ? *selectedLockData : lockData; }

// Counted afresh from the saved values at each call. Only a stored 1 counts; a doll with no entry
// reads as -1 and is left out.
int GamesManager::unlockedDollsCount() const {
    int n = 0;
    for (int t = 0; t < kDollTypesCount; ++t) n += World::SavedInt(DollTypesName(t), -1) == 1 ? 1 : 0;
    return n;
}

void GamesManager::ActivateGameList() {
    const int dolls = unlockedDollsCount();
    for (LockedGames& entry : Entries()) {
        // The saved mark only ever raises isPlayed; a stored 0 does not clear a flag already set
        // in memory.
        if (World::SavedInt(Key(entry.game, "_isPlayed"), 0) == 1) entry.isPlayed = true;
        GameListGame* button = ButtonOf(entry);
        if (!button) continue;
        // Both conditions must hold: with a threshold of 3, two dolls leave the game locked and
        // three open it, but only if canBePlayed is set.
        if (dolls < entry.dollsCountToUnlock || !entry.canBePlayed) {
            button->Disable(false);
        } else {
            button->Enable();
            // Marks the game as already shown in the list, which keeps TryShowNotification from
            // announcing it later.
            Kelvanto::SavedData::SetInt(NotifKey(entry.game), 1);
        }
    }
}

// Announces at most one game per call, the first in list order that is unlocked and new. Nothing
// is stored here, so the same game is chosen again until it is played or the list has been
// activated.
void GamesManager::TryShowNotification() {
    NewItemNotification* games = gamesNotification.Get();
    const NewItemNotification* shop = shopNotification.Get();
    const int dolls = unlockedDollsCount();
    for (LockedGames& entry : Entries()) {
        if (!entry.canBePlayed || dolls < entry.dollsCountToUnlock || entry.isPlayed) continue;
        if (World::SavedInt(Key(entry.game, "_isPlayed"), 0) == 1 || World::SavedInt(NotifKey(entry.game), 0) == 1) {
            // isPlayed is also set for a game that was only seen in the list, so later calls skip
            // it without reading the saved values again.
            entry.isPlayed = true;
            continue;
        }
        // The game is passed over without being marked, so a later call can still announce it once
        // the shop's badge is gone.
        if (shop && shop->state == NotificationState::Enabled) continue;
        if (games) games->Show(NotificationType::NewGame, entry.displaySprite);
        return;
    }
    if (games) games->Hide();
}

// Covers a shop badge that appears after the games' badge. It only hides; the games' badge returns
// with the next TryShowNotification that finds a new game.
void GamesManager::Update() {
    NewItemNotification* games = gamesNotification.Get();
    const NewItemNotification* shop = shopNotification.Get();
    // The shop's badge wins.
    if (games && shop && games->state == NotificationState::Enabled && shop->state == NotificationState::Enabled)
        games->Hide();
}

void GamesManager::ActivateGame(engine::GameObject* game) {
    if (GameListGame* button = game ? game->GetComponent<GameListGame>() : nullptr) button->Enable();
}

void GamesManager::DeActivateGame(engine::GameObject* game, bool showEgg) {
    if (GameListGame* button = game ? game->GetComponent<GameListGame>() : nullptr) button->Disable(showEgg);
}

// ---- a game's button ----

void GameListGame::Enable() {
    playable_ = true;
    if (engine::GameObject* p = play.Get()) p->SetActive(true);
    if (engine::CanvasGroup* bg = background.Get()) bg->interactable = true;
    if (engine::CanvasGroup* locked = inactiveClickHandler.Get()) {
        locked->interactable = false;
        locked->gameObject()->SetActive(false);
    }
}

// The reverse of Enable: the background stops reacting and the locked overlay takes its place, so
// only one of the two is interactable.
void GameListGame::Disable(bool) {
    playable_ = false;
    if (engine::GameObject* p = play.Get()) p->SetActive(false);
    if (engine::CanvasGroup* bg = background.Get()) bg->interactable = false;
    if (engine::CanvasGroup* locked = inactiveClickHandler.Get()) {
        locked->interactable = true;
        locked->gameObject()->SetActive(true);
    }
}

// The scale, colour and sound responses are independent; one that is not set is skipped and the
// others still play.
void GameListGame::OnClickInactive() {
    if (LerpScale* s = inactiveScaleFeedback.Get()) s->StartLerp();
    if (LerpColor* c = inactiveColorFeedback.Get()) c->StartLerp();
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(Sounds::NotEnough);
}

}  // namespace game
