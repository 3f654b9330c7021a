#pragma once

#include "engine/core/prefab.h"
#include "progression/popup_controller.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseMinigameController;

// The popup of each kind as the scenes place it: a full-screen root with its PopupController, and a
// centred card whose first child's first child is the card's main number (the coins of a bonus-coins
// popup, which World::CreatePopup writes). Every kind has its main button (ButtonPress) and the
// labels and buttons its kind fills and wires: the skip offer its two time lines, the result screens
// their score, best, coins, doubled-coins labels, the double, restart, home, watch and collect
// buttons; the ad buttons are its ad objects (hidden while ads are off).

// The template of a kind (the room's list of popup templates holds one per kind).
engine::Prefab PopupTemplate(Popups kind);
// A copy of the kind's popup under `parent` (a canvas's transform, or a transform under it), opened
// as it is made; its PopupController is on the returned object.
engine::GameObject* BuildPopup(Popups kind, engine::Transform* parent);
// A minigame's continue offer (kind WatchAdToContinue) under `parent`, hidden until the game shows
// it: its watch button asks `game` for the continue (ShowAd), its corner X declines
// (UserHideWatchAdPopUp). `free`: the offer made while ads are off, whose button continues at once.
PopupController* BuildContinueOffer(engine::Transform* parent, BaseMinigameController* game, bool free);

}  // namespace game
