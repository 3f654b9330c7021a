/*
 * Drives the runner of the integration tests with lists written to a temporary resource folder,
 * and reads the outcome from the console page. A typical test writes a list, calls Init, then
 * advances frames to chosen moments. The first attempt comes at 5 s and the wait doubles after
 * each failure, so later ones come at 15, 35 and 75 s. Rows are compared as coloured text, red for
 * a failed line and green for a passed one. Some tests bypass the runner and call one test class
 * or the list parser directly.
 */
#include "diagnostics/integration_test_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "diagnostics/console_test_support.h"
#include "diagnostics/content_integration_test.h"
#include "diagnostics/content_text.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/resources.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"

namespace Kelvanto {
namespace {

using Utils::Debug::Console::ContentIntegrationTest;
using Utils::Debug::Console::LogEntry;

class IntegrationTestControllerTest : public diagtest::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // Points the resources at an empty folder, so a test that writes no list gets the case of
        // a missing file. Must come before Init.
        engine::Resources::SetRoot(assets.str());
    }
    void WriteList(const std::string& text) {
        std::filesystem::create_directories(assets.path() / "Kelvanto");
        // The folder has to exist, since a stream does not create it. The temporary stream closes
        // at the end of the statement, so the list is complete on disk before Init reads it.
        std::ofstream(assets.path() / IntegrationTestController::RESOURCE) << text;
    }
    // Pastes both strings in unescaped, so they must not contain quotes or backslashes.
    static std::string Entry(const std::string& cls, const std::string& argument = "") {
        return "{\"argument\":\"" + argument + "\",\"test_class\":\"" + cls + "\",\"enabled\":true}";
    }
    void WriteTests(const std::vector<std::string>& entries) {
        std::string text = "{\"data\":[";
        for (size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
        WriteList(text + "]}");
    }
    // Runs the frames up to `seconds` of this run, the runner stepped after each one as the root does.
    void RunUntil(float seconds) {
        // The argument is a moment on the test's own clock, not a duration: after RunUntil(5.1f),
        // RunUntil(15.1f) runs about 10 s more.
        while (elapsed < seconds) {
            Step();
            elapsed += kFrame;
            runner.Update();
        }
    }
    static ContentIntegrationTest* Page() { return Pages()->content_integration_tests.Get(); }
    static std::string Status() { return Page()->status->text; }
    // Takes the test's position in the list, or kSymbolsRow for the row of scripting symbols.
    // Gives an empty string when there is no row.
    static std::string RowOf(int test) {
        LogEntry* row = Page()->integration_test_entries[test].Get();
        return row ? row->full_text : "";
    }
    // Ends with a newline, as each line of a row does, so expected rows are built by joining these
    // pieces.
    static std::string Red(const std::string& t) { return "<color=#FF0000FF>" + t + "</color>\n"; }
    static std::string Green(const std::string& t) { return "<color=#00FF00FF>" + t + "</color>\n"; }

    testsupport::TempDir assets;
    IntegrationTestController runner;
    float elapsed = 0;
};

TEST_F(IntegrationTestControllerTest, WithoutAListTheFirstRunPassesAtFiveSeconds) {
    runner.Init();
    EXPECT_EQ(CountLines("[info] No test integration data file found!"), 1);
    RunUntil(4.9f);
    // Compares the beginning only, because further digits depend on how the frame times add up.
    EXPECT_EQ(Status().rfind("Time till next attempt: 0.1", 0), 0u) << Status();
    RunUntil(5.1f);
    EXPECT_EQ(Status(), "All integration tests passed");
    EXPECT_TRUE(runner.all_tests_passed);
    RunUntil(8);
    EXPECT_EQ(Status(), "All integration tests passed") << "stopped";
}

// The attempt at 5 s throws, the one at 15 s gets as far as the packages' start-up, and the one at
// 35 s passes. Checks just before and just after 35 s pin the doubled wait.
TEST_F(IntegrationTestControllerTest, TheDummyTestFailsWithAnErrorThenOnStartUpThenPasses) {
    WriteTests({Entry("Kelvanto.DummyTest")});
    runner.Init();
    ASSERT_EQ(runner.integration_tests.size(), 1u);
    RunUntil(5.1f);
    EXPECT_EQ(RowOf(0), Red("Dummy Test") + Red("Test exception"));
    RunUntil(15.1f);
    // One failed step turns the heading red although the steps before it passed. The network id
    // appears masked, with only its last four characters shown.
    EXPECT_EQ(RowOf(0), Red("Dummy Test") + Green("Packages were added") +
                            Green("Scripting symbols were added") +
                            Green("Configs were loaded\nNetwork Ids:\n******XDQ!") +
                            Red("Packages were not initialised"));
    EXPECT_EQ(RowOf(ContentIntegrationTest::kSymbolsRow),
              Green("Scripting Define Symbols") + Green("GEN_DEBUG"));
    EXPECT_FALSE(runner.all_tests_passed);
    RunUntil(34.9f);
    EXPECT_FALSE(runner.all_tests_passed);
    RunUntil(35.1f);
    EXPECT_TRUE(runner.all_tests_passed);
    EXPECT_EQ(Status(), "All integration tests passed");
    EXPECT_EQ(RowOf(0).rfind(Green("Dummy Test"), 0), 0u);
    // The two rows are the test's own and the one for scripting symbols; three attempts have added
    // no more.
    EXPECT_EQ(Page()->integration_test_entries.size(), 2u) << "one row per test, reused on every run";
}

TEST_F(IntegrationTestControllerTest, AnUnknownClassFailsEveryRunAndEachTestOwnsItsRow) {
    // One name contains the other: each still has its own row.
    WriteTests({Entry("Kelvanto.Missing"), Entry("Kelvanto.MissingToo")});
    runner.Init();
    for (float at : {5.1f, 15.1f, 35.1f, 75.1f}) {
        RunUntil(at);
        EXPECT_EQ(RowOf(0), Red("Kelvanto.Missing") + Red("Could not find test class")) << at;
        EXPECT_EQ(RowOf(1), Red("Kelvanto.MissingToo") + Red("Could not find test class")) << at;
        EXPECT_FALSE(runner.all_tests_passed);
    }
    // The runs came at 5, 15, 35 and 75 s: the next is 80 s later.
    EXPECT_NEAR(runner.timer, 80, 0.2);
}

// A missing list counts as a pass, a damaged one must not: the error replaces the status text, and
// all_tests_passed stays false when the first attempt is due.
TEST_F(IntegrationTestControllerTest, AListThatDoesNotParseIsAnErrorNotAPass) {
    WriteList("{\"data\": [ {\"test_class\": ");
    runner.Init();
    ASSERT_EQ(CountLines("[error] The integration test list could not be read: "), 1);
    RunUntil(5.1f);
    EXPECT_EQ(Status().rfind("The integration test list could not be read: ", 0), 0u) << Status();
    EXPECT_FALSE(runner.all_tests_passed);
}

TEST_F(IntegrationTestControllerTest, DisabledAndNamelessEntriesDoNotRun) {
    // Covers the two reasons to drop an entry separately: a known class that is disabled, and an
    // enabled entry with an empty class name.
    WriteList(
        "{\"data\":[{\"test_class\":\"Kelvanto.DummyTest\",\"enabled\":false},{\"test_class\":\"\","
        "\"enabled\":true}]}");
    runner.Init();
    EXPECT_TRUE(runner.integration_tests.empty());
}

TEST_F(IntegrationTestControllerTest, TheIntroTestComparesWithTheBuildListsSceneZero) {
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("KelvantoIntro", [](engine::Scene&) {});
    KelvantoIntroTest intro;
    EXPECT_TRUE(intro.TestIntegration().front().result);
    // Cleared again so that the next name becomes scene zero; the underscore alone is enough to
    // fail the comparison.
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("Kelvanto_Intro", [](engine::Scene&) {});
    EXPECT_FALSE(intro.TestIntegration().front().result);
}

TEST_F(IntegrationTestControllerTest, IronSourceNeedsTheSymbolsItsListEntriesName) {
    auto list = std::make_shared<IntegrationTestDataRoot>();
    // Each enabled argument is put in upper case after "GEN_" to give the symbol it needs. The
    // third entry is disabled, so three entries give two rows, and the one absent symbol fails the
    // whole check.
    list->data = {{"ironsource_mediation_admob", "Kelvanto.IronSourceTest", true},
                  {"ironsource_mediation_pangle", "Kelvanto.IronSourceTest", true},
                  {"ironsource_mediation_inmobi", "Kelvanto.IronSourceTest", false}};
    IronSourceTest test;
    test.integration_data = list;
    EXPECT_FALSE(test.CheckIfScriptingSymbolsWereAdded()) << "pangle is not in this build";
    std::vector<IntegrationTestResult> rows = test.GetScriptingSymbolsResults();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "GEN_IRONSOURCE_MEDIATION_ADMOB");
    EXPECT_TRUE(rows[0].result);
    EXPECT_EQ(rows[1].text, "GEN_IRONSOURCE_MEDIATION_PANGLE");
    EXPECT_FALSE(rows[1].result);
}

TEST_F(IntegrationTestControllerTest, WithoutAConsoleTheRunnerRunsSilently) {
    // Destroyed at once and before Init, so the runner never has a page to write to. Page() and
    // RowOf() cannot be used here; only the runner's own flag is read, after the passing attempt
    // at 35 s.
    engine::Object::DestroyImmediate(Console()->gameObject());
    WriteTests({Entry("Kelvanto.DummyTest")});
    runner.Init();
    RunUntil(36);
    EXPECT_TRUE(runner.all_tests_passed);
}

// Does not use the fixture, so the resource root is not moved to the temporary folder and the real
// list is read. Create gives nothing for an unknown name, which catches a misspelt class in that
// list.
TEST(IntegrationTestListTest, TheShippedListNamesOnlyKnownTests) {
    auto text = engine::Resources::LoadText(IntegrationTestController::RESOURCE);
    ASSERT_TRUE(text);
    IntegrationTestDataRoot root;
    std::string error;
    ASSERT_TRUE(ParseIntegrationTestList(*text, root, error)) << error;
    ASSERT_FALSE(root.data.empty());
    for (const IntegrationTestData& entry : root.data)
        EXPECT_TRUE(IntegrationTest::Create(entry.test_class)) << entry.test_class;
}

}  // namespace
}  // namespace Kelvanto
