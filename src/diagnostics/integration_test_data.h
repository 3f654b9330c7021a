#pragma once

#include <string>
#include <vector>

#include "engine/storage/json_mapping.h"

namespace Kelvanto {

// One entry of the test list: the test's class ("Kelvanto.DummyTest"), an argument (read by the
// IronSource test) and whether it runs.
struct IntegrationTestData {
    std::string argument;
    std::string test_class;
    bool enabled = false;
};
ENGINE_JSON_RECORD(IntegrationTestData, argument, test_class, enabled)

// The test list resource: {"data": [ ... ]}.
struct IntegrationTestDataRoot {
    std::vector<IntegrationTestData> data;
};
ENGINE_JSON_RECORD(IntegrationTestDataRoot, data)

// Reads the list's text. False with a reason when it is not JSON or not an object (the reason
// names no part of the text).
bool ParseIntegrationTestList(const std::string& text, IntegrationTestDataRoot& out, std::string& error);

}  // namespace Kelvanto
