#pragma once

#include "engine/core/math.h"

namespace game {

// Game-wide values shared by the house, the popups, the minigames and the black light.
class GlobalVariables {
public:
    static constexpr int DOUBLE_COINS_MULTIPLER = 3;
    static constexpr int FURNITURE_ITEMS_COUNT = 15;
    static constexpr int MIN_COINS_VALUE = 30;
    static constexpr int MAX_COINS_VALUE = 5000;
    // The A/B test of the reward multiplier and its variants.
    static constexpr int REWARD_MULTIPLER_TEST = 1;
    static constexpr int REWARD_MULTIPLER_VARIANT_DOUBLE = 1;
    static constexpr int REWARD_MULTIPLER_VARIANT_TRIPLE = 2;
    static constexpr int REWARD_MULTIPLER_VARIANT_ADJUSTED = 3;

    static constexpr engine::Color32 wrongColor{249, 85, 167, 255};
    static constexpr engine::Color32 correctColor{181, 255, 112, 255};
    static constexpr engine::Color32 blackLight{134, 124, 157, 255};
    static constexpr engine::Color32 blackLightForeground{79, 198, 233, 255};
    // The full value of progress bars.
    static constexpr float fullFillBarValue = 1;
    // The multiplier used when advertising is switched off.
    static constexpr int doubleCoinsNoAdsMultipler = 2;

    // The multiplier of a doubled reward: 3 unless this install is in the reward-multiplier test,
    // else by its variant (the adjusted one depends on how many coins were collected).
    static float GetDoubleCoinsMultipler(int collectedCoins);
};

}  // namespace game
