#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics/integration_test_data.h"

namespace Kelvanto {

struct IntegrationTestResult {
    std::string text;
    bool result = false;
};

// One self-test of an SDK integration. The four checks run in order; the base versions succeed.
// A check may throw: the runner turns that into two failed rows.
class IntegrationTest {
public:
    std::string name;
    bool should_be_enabled = false;  // not read
    bool class_not_found = false;
    bool test_passed = false;  // never set
    std::vector<std::string> scripting_define_symbols;
    std::vector<std::string> needed_scripting_symbols;
    std::vector<std::string> network_ids;
    std::shared_ptr<const IntegrationTestDataRoot> integration_data;

    virtual ~IntegrationTest() = default;

    virtual bool CheckIfPackagesWereAdded() { return true; }
    virtual bool CheckIfScriptingSymbolsWereAdded() { return true; }
    virtual bool CheckIfConfigsWereLoaded() { return true; }
    virtual bool CheckIfPackagesInitialised() { return true; }

    // The rows of one run, the first carrying the overall result.
    std::vector<IntegrationTestResult> TestIntegration();
    // One row per needed symbol, successful when the build's list has it.
    std::vector<IntegrationTestResult> GetScriptingSymbolsResults() const;

    // Whether the app contains a class of that full name (a fixed table of this build's classes).
    static bool ClassExists(const std::string& fullName);
    // The test of that full class name from the fixed table of the nine tests; null when unknown.
    static std::unique_ptr<IntegrationTest> Create(const std::string& fullName);
};

// The nine tests.
class ChartboostTest : public IntegrationTest {
public:
    ChartboostTest() { name = "Chartboost"; }
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfConfigsWereLoaded() override;
    bool CheckIfPackagesInitialised() override;
};

class IronSourceTest : public IntegrationTest {
public:
    IronSourceTest();
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfScriptingSymbolsWereAdded() override;
    bool CheckIfConfigsWereLoaded() override;
    bool CheckIfPackagesInitialised() override;

private:
    bool symbolsCollected_ = false;
};

class KidozTest : public IntegrationTest {
public:
    KidozTest() { name = "Kidoz"; }
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfConfigsWereLoaded() override;
    bool CheckIfPackagesInitialised() override;
};

class SuperAwesomeTest : public IntegrationTest {
public:
    SuperAwesomeTest() { name = "Super Awesome"; }
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfConfigsWereLoaded() override;
    bool CheckIfPackagesInitialised() override;
};

class SingularTest : public IntegrationTest {
public:
    SingularTest() { name = "Singular"; }
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfScriptingSymbolsWereAdded() override;
    bool CheckIfConfigsWereLoaded() override;
    bool CheckIfPackagesInitialised() override;
};

class FirebaseAnalyticsTest : public IntegrationTest {
public:
    FirebaseAnalyticsTest() { name = "Firebase Analytics"; }
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfScriptingSymbolsWereAdded() override;
    bool CheckIfPackagesInitialised() override;
};

class KelvAdsTest : public IntegrationTest {
public:
    KelvAdsTest() { name = "Kelv Ads"; }
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfPackagesInitialised() override;
};

class KelvantoIntroTest : public IntegrationTest {
public:
    KelvantoIntroTest() { name = "Kelvanto Intro"; }
    bool CheckIfPackagesWereAdded() override;
};

// A test of the runner itself: fails with an error in the first 10 s of the run, is not
// initialised before 25 s, then passes.
class DummyTest : public IntegrationTest {
public:
    DummyTest();
    bool CheckIfPackagesWereAdded() override;
    bool CheckIfConfigsWereLoaded() override;
    bool CheckIfPackagesInitialised() override;
};

}  // namespace Kelvanto
