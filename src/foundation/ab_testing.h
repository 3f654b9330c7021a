#pragma once

#include <string>

namespace Kelvanto {

// The A/B test of this install. For now a stand-in with the service's names: Init reads a test
// already chosen in the save store (ENABLED) or has none (DISABLED); no test is chosen yet.
class ABTesting {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_INITIALIZING = 1;
    static constexpr int STATE_ENABLED = 2;

    static int state;
    static int test_id;
    static int variant_id;
    static std::string variant_parameters;

    // Called once by the service root, after the configuration loader has started.
    static void Init();
    // Called by the service root every frame.
    static void Update();
};

}  // namespace Kelvanto
