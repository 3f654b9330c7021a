/*
 * Checks how a player is put into an A/B test: who is eligible by country, which test and variant
 * a draw selects, and whether the choice carries over to later launches. The tests write the
 * configuration straight into AppConfig's static fields, then drive ABTesting either through
 * Assign with a fixed draw or through Init and Update as at start-up. Results are read from
 * ABTesting's static fields and the SavedData keys. A new launch is imitated by tearing the engine
 * down, setting it up and calling SavedData::Init, in that order.
 */
#include "foundation/ab_testing.h"

#include <gtest/gtest.h>

#include "foundation/app_config.h"
#include "foundation/saved_data.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

class ABTestingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SavedData::Init();
    }
    // The parameters are derived from the variant id, so variant 2 carries "params2" and a check
    // can tell that id and parameters belong together.
    static AppConfigABTest Test(int id, double percentage, std::vector<int> variants) {
        AppConfigABTest t;
        t.test_id = id;
        t.percentage = percentage;
        for (int v : variants) t.variants.push_back({v, "params" + std::to_string(v)});
        return t;
    }
    static void Configure(std::optional<std::string> countries, std::string country,
                          std::vector<AppConfigABTest> tests) {
        AppConfig::settings.ab_tests.enabled_countries = std::move(countries);
        AppConfig::settings.ab_tests.tests = std::move(tests);
        AppConfig::info.country = std::move(country);
    }
};

TEST_F(ABTestingTest, AssignmentByCountryAndDraw) {
    // The shares lie end to end: test 7 takes draws below 0.25 and test 8 the next 0.25. A draw of
    // 0.25 therefore belongs to test 8, and 0.6 lies above the total of 0.5 and selects nothing.
    const std::vector<AppConfigABTest> two = {Test(7, 0.25, {1}), Test(8, 0.25, {2})};
    struct Case {
        const char* name;
        std::optional<std::string> countries;
        std::string country;
        std::vector<AppConfigABTest> tests;
        double draw;
        int state, test, variant;
    };
    const Case cases[] = {
        {"first test", std::nullopt, "DE", two, 0.1, ABTesting::STATE_ENABLED, 7, 1},
        {"second test", "ALL", "DE", two, 0.3, ABTesting::STATE_ENABLED, 8, 2},
        {"on the boundary: second", "ALL", "DE", two, 0.25, ABTesting::STATE_ENABLED, 8, 2},
        {"above the total", "ALL", "DE", two, 0.6, ABTesting::STATE_DISABLED, 0, 0},
        {"listed country", "US;DE", "DE", two, 0.1, ABTesting::STATE_ENABLED, 7, 1},
        {"other letter case", "US;DE", "de", two, 0.1, ABTesting::STATE_DISABLED, 0, 0},
        {"built-in copy", "US;DE", "XX", two, 0.1, ABTesting::STATE_DISABLED, 0, 0},
        {"built-in copy listed", "XX", "XX", two, 0.1, ABTesting::STATE_ENABLED, 7, 1},
        {"no tests", "ALL", "DE", {}, 0.1, ABTesting::STATE_DISABLED, 0, 0},
        {"test without variants", "ALL", "DE", {Test(9, 1.0, {})}, 0.1, ABTesting::STATE_DISABLED, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTest::TearDown();
        EngineTest::SetUp();
        SavedData::Init();
        Configure(c.countries, c.country, c.tests);
        ABTesting::Assign(c.draw);
        EXPECT_EQ(ABTesting::state, c.state);
        EXPECT_EQ(ABTesting::test_id, c.test);
        EXPECT_EQ(ABTesting::variant_id, c.variant);
        // The default of 0 lets a disabled case pass whether 0 or nothing was stored. The variant
        // keys are stricter: they must exist exactly when a test was selected.
        EXPECT_EQ(SavedData::GetInt("ab_test_id", 0), c.test);
        EXPECT_EQ(SavedData::HasKey("ab_test_variant_id"), c.state == ABTesting::STATE_ENABLED);
        EXPECT_EQ(SavedData::HasKey("ab_test_variant_parameters"), c.state == ABTesting::STATE_ENABLED);
        if (c.state == ABTesting::STATE_ENABLED) {
            EXPECT_EQ(ABTesting::variant_parameters, "params" + std::to_string(c.variant));
            EXPECT_TRUE(LogContains("[info] ABTesting selected test: " + std::to_string(c.test) +
                                    ", variant: " + std::to_string(c.variant)));
        }
    }
}

TEST_F(ABTestingTest, FirstLaunchWaitsForTheConfigurationThenLaterLaunchesRestore) {
    Configure("ALL", "DE", {Test(3, 1.0, {10, 11, 12})});
    ABTesting::Init();
    EXPECT_EQ(ABTesting::state, ABTesting::STATE_INITIALIZING);
    ABTesting::Update();
    EXPECT_EQ(ABTesting::state, ABTesting::STATE_INITIALIZING) << "waits for the load";
    AppConfig::state = AppConfig::STATE_LOADED;
    ABTesting::Update();  // the draw from the seeded source
    ASSERT_EQ(ABTesting::state, ABTesting::STATE_ENABLED);
    EXPECT_EQ(ABTesting::test_id, 3);
    const int variant = ABTesting::variant_id;
    EXPECT_TRUE(variant >= 10 && variant <= 12);

    // The variant draw is uniform over the test's variants.
    int seen[3] = {0, 0, 0};
    // 300 draws over three variants average 100 each, so more than 60 leaves room for chance yet
    // catches a neglected variant. Subtracting 10 maps ids 10 to 12 to indices 0 to 2.
    for (int i = 0; i < 300; ++i) {
        ABTesting::Assign(0.5);
        ++seen[ABTesting::variant_id - 10];
    }
    for (int n : seen) EXPECT_GT(n, 60);

    // The loop may have ended on another variant, so the first launch's choice is put back before
    // it is saved.
    SavedData::SetInt("ab_test_variant_id", variant);
    SavedData::SetString("ab_test_variant_parameters", "params" + std::to_string(variant));
    SavedData::Save();
    EngineTest::TearDown();
    EngineTest::SetUp();
    SavedData::Init();
    ASSERT_FALSE(SavedData::first_run);
    Configure("ALL", "DE", {Test(5, 1.0, {1})});  // changed tests never reassign
    AppConfig::state = AppConfig::STATE_LOADED;
    ABTesting::Init();
    ABTesting::Update();
    EXPECT_EQ(ABTesting::state, ABTesting::STATE_ENABLED);
    EXPECT_EQ(ABTesting::test_id, 3);
    EXPECT_EQ(ABTesting::variant_id, variant);
    EXPECT_EQ(ABTesting::variant_parameters, "params" + std::to_string(variant));
}

TEST_F(ABTestingTest, ALaterLaunchWithoutAStoredTestHasNone) {
    // Saving makes the next launch a later one. Test 3 would accept any draw, but a later launch
    // makes none.
    SavedData::Save();
    EngineTest::TearDown();
    EngineTest::SetUp();
    SavedData::Init();
    Configure("ALL", "DE", {Test(3, 1.0, {1})});
    AppConfig::state = AppConfig::STATE_LOADED;
    ABTesting::Init();
    ABTesting::Update();
    EXPECT_EQ(ABTesting::state, ABTesting::STATE_DISABLED);
    EXPECT_EQ(ABTesting::test_id, 0);
}

}  // namespace
}  // namespace Kelvanto
