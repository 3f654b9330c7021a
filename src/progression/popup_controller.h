#pragma once

#include <functional>

#include "engine/core/component.h"
#include "minigames/framework/reward_data.h"

namespace game {

class ZuzuBall;

// The popup kinds; the value is also the index into the room's list of popup templates.
enum class Popups {
    AdSkipEggHatching = 0,
    BonusCoins = 1,
    WatchAdGetCoins = 2,
    PrivacyPolicy = 3,
    Shop = 4,
    Games = 5,
    Win = 6,
    Lose = 7,
    WatchAdToContinue = 8,
    WatchAdToContinueOrTakeCoins = 9,
    DoubleCoinsScreen = 10,
    DancingWin = 11,
    ZozaruzivariridComplete = 12,
    GetHP = 13,
};

inline constexpr int kPopupsCount = 14;

// Stand-in of the popup component until the popup system is built: the fields the house sets and a
// Close that does what each kind does when it closes (scene panels are hidden, the shop and games
// panels hand back to the house, a bonus-coins popup pays its coins, others are destroyed). No
// animation, no ads. Main thread only.
class PopupController : public engine::Component {
public:
    Popups popupType = Popups::BonusCoins;
    int watchAdCoinReward = 50;
    int bonusCoinsReward = 10;
    bool openedFromShop = false;
    // Runs once, when a BonusCoins popup pays its coins (its gift box drops its saved record then, so
    // a quit with the popup open keeps the gift).
    std::function<void()> onPaid;

    // The ball a skip-hatching offer is about (kept by the real popup; nothing here).
    void SetAnimalBaby(ZuzuBall* ball);
    void Close();
    // Fills a minigame result popup (nothing without data) and, after a doubling, its coin text.
    virtual void InitPopupData(const RewardData* data);
    void UpdateCoinsText(int coins);
};

}  // namespace game
