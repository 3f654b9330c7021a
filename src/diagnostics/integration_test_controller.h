#pragma once

#include <memory>
#include <string>
#include <vector>

#include "diagnostics/integration_test.h"

namespace Kelvanto {

// The runner of the integration self-tests: from the test list resource (Kelvanto/integration_tests),
// every test runs at 5 s, then after 10, 20, 40 s ... until one run passes completely; the results
// go to the debug console's tests page when there is one (silently on without it).
class IntegrationTestController {
public:
    static constexpr const char* RESOURCE = "Kelvanto/integration_tests.json";

    std::vector<std::unique_ptr<IntegrationTest>> integration_tests;
    float timer = 5;
    float next_timer = 10;
    bool all_tests_passed = false;
    // Set when the list exists but cannot be read: no run can pass then.
    std::string list_error;

    // Called once by the service root: loads the list.
    void Init();
    // Called by the service root every frame.
    void Update();
    // One run of every test; true when all passed.
    bool RunTests();
};

}  // namespace Kelvanto
