#pragma once

namespace Kelvanto {

// The runner of the integration self-tests. For now a stand-in with the runner's names: there are
// no tests to run yet.
class IntegrationTestController {
public:
    float timer = 5;
    float next_timer = 10;
    bool all_tests_passed = false;

    // Called once by the service root.
    void Init();
    // Called by the service root every frame.
    void Update();
};

}  // namespace Kelvanto
