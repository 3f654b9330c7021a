#pragma once

#include "world/doll_types.h"

namespace game {

// What a result popup shows about the game just played; made fresh each time a popup is filled.
struct RewardData {
    int score = 0;
    int highscore = 0;
    int coinsCollected = 0;  // the coins this game pays
    int bonus = 0;
    DollTypes skinName = DollTypes::Zarabel;  // the doll on the popup
};

}  // namespace game
