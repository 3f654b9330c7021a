#pragma once

#include <string>

namespace Kelvanto {

// The A/B test of this install (static). On the first launch, once the app configuration has
// loaded, the player is assigned to one variant of one configured test (or to none) and the choice
// is stored; later launches restore it. An install is never reassigned.
//
// Assignment: no tests, a country outside `enabled_countries`, a draw above the summed percentages,
// or a chosen test without variants all end DISABLED and store nothing.
//
// When things run: the service root calls Init once (after the configuration loader has started)
// and Update every frame. Main thread only.
class ABTesting {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_INITIALIZING = 1;
    static constexpr int STATE_ENABLED = 2;

    static int state;
    static int test_id;
    static int variant_id;
    static std::string variant_parameters;

    static void Init();
    static void Update();
    // The assignment from the loaded configuration, with `r` the draw in [0, 1) for the test.
    static void Assign(double r);
};

}  // namespace Kelvanto
