/*
 * Picks the reward multiplier from the running A/B test, with the default constant for another
 * test or an unknown variant.
 */
#include "world/global_variables.h"

#include "foundation/ab_testing.h"

namespace game {

float GlobalVariables::GetDoubleCoinsMultipler(int collectedCoins) {
    if (Kelvanto::ABTesting::test_id != REWARD_MULTIPLER_TEST) return DOUBLE_COINS_MULTIPLER;
    switch (Kelvanto::ABTesting::variant_id) {
        case REWARD_MULTIPLER_VARIANT_DOUBLE:
            return 2;
        case REWARD_MULTIPLER_VARIANT_TRIPLE:
            return 3;
        case REWARD_MULTIPLER_VARIANT_ADJUSTED:
            // Smaller hauls get the larger factor: 24 coins give 3, 25 to 44 give 2, 45 give 1.5.
            if (collectedCoins > 44) return 1.5f;
            if (collectedCoins < 25) return 3;
            return 2;
        default:
            return DOUBLE_COINS_MULTIPLER;
    }
}

}  // namespace game
