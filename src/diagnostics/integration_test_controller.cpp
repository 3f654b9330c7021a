/*
 * Builds the integration tests from a resource list and reruns them at growing intervals until one
 * run passes completely. Init has to come before Update, which counts down, calls RunTests and
 * stops for good after a success. Results go to the debug console's page when there is one;
 * without it the tests still run. An unreadable list is kept as an error text that blocks every
 * run.
 */
#include "diagnostics/integration_test_controller.h"

#include <exception>

#include <fmt/format.h>

#include "diagnostics/console.h"
#include "diagnostics/content_integration_test.h"
#include "diagnostics/debug_console.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/resources.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

namespace {
using Utils::Debug::Console::ContentIntegrationTest;

// The console's tests page; none without a console (the runner then runs silently).
ContentIntegrationTest* Page() {
    // Looked up on each use, since the console can appear or be destroyed between frames; each
    // link may be null.
    const Utils::Debug::Console::DebugConsole* console = Utils::Debug::Console::DebugConsole::instance.Get();
    const Utils::Debug::Console::Console* pages = console ? console->console.Get() : nullptr;
    return pages ? pages->content_integration_tests.Get() : nullptr;
}
}  // namespace

void IntegrationTestController::Init() {
    StandInCalls::Record("IntegrationTestController::Init");  // the root's start-up order trace
    integration_tests.clear();
    list_error.clear();
    // A missing list is not an error: the test list stays empty, and the first run then passes.
    if (!engine::Resources::Exists(RESOURCE)) {
        engine::Log::Info("No test integration data file found!");
        return;
    }
    auto data = std::make_shared<IntegrationTestDataRoot>();
    std::string error;
    const auto text = engine::Resources::LoadText(RESOURCE);
    // The null check comes first, so the text is parsed only if it was loaded; the message below
    // makes the same distinction.
    if (!text || !ParseIntegrationTestList(*text, *data, error)) {
        list_error =
            "The integration test list could not be read: " + (text ? error : std::string("unreadable"));
        engine::Log::Error(list_error);
        return;
    }
    for (const IntegrationTestData& entry : data->data) {
        if (!entry.enabled || entry.test_class.empty()) continue;
        std::unique_ptr<IntegrationTest> test = IntegrationTest::Create(entry.test_class);
        // An unknown class still gets a test, so the mistake shows up as a failed row and keeps
        // the overall result false.
        if (!test) {
            test = std::make_unique<IntegrationTest>();
            test->class_not_found = true;
            test->name = entry.test_class;
        }
        // All tests share one parsed list, which lives as long as any of them holds it.
        test->integration_data = data;
        integration_tests.push_back(std::move(test));
    }
}

void IntegrationTestController::Update() {
    StandInCalls::Record("IntegrationTestController::Update");
    if (all_tests_passed) return;
    timer -= engine::Time::deltaTime();
    if (ContentIntegrationTest* page = Page()) {
        // A list that cannot be read keeps its error on the page: no run can pass.
        if (list_error.empty())
            page->UpdateTimer(timer);
        else
            page->ShowStatus(list_error);
    }
    if (timer >= 0) return;
    // The wait doubles after each run: with next_timer at 10, the following waits are 10, 20 and
    // 40 s.
    timer = next_timer;
    next_timer *= 2;
    if (!RunTests()) return;
    all_tests_passed = true;
    timer = -1;
    if (ContentIntegrationTest* page = Page()) page->ShowStatus("All integration tests passed");
}

bool IntegrationTestController::RunTests() {
    ContentIntegrationTest* page = Page();
    if (!list_error.empty()) {
        if (page) page->ShowStatus(list_error);
        return false;
    }
    bool passed = true;
    // Row 0 is the heading, assumed successful until a symbol below it fails.
    std::vector<IntegrationTestResult> symbols = {{"Scripting Define Symbols", true}};
    for (size_t i = 0; i < integration_tests.size(); ++i) {
        IntegrationTest& test = *integration_tests[i];
        std::vector<IntegrationTestResult> rows;
        try {
            // If this throws, the symbols of that test are not collected in this run. The catch
            // blocks keep one broken test from stopping the others.
            rows = test.TestIntegration();
            for (const IntegrationTestResult& r : test.GetScriptingSymbolsResults()) symbols.push_back(r);
        } catch (const std::exception& e) {
            rows = {{test.name.empty() ? "Failed test" : test.name, false}, {e.what(), false}};
        } catch (...) {
            rows = {{test.name.empty() ? "Failed test" : test.name, false}, {"unknown error", false}};
        }
        // The first row carries the test's verdict, so the rows built in the catch blocks count as
        // failures too.
        if (rows.empty() || !rows.front().result) passed = false;
        if (page) page->UpdateTestResult(static_cast<int>(i), rows);
    }
    // Starts at 1 to skip the heading. This affects only the symbols row, not the returned result.
    for (size_t i = 1; i < symbols.size(); ++i)
        if (!symbols[i].result) symbols.front().result = false;
    if (page) page->UpdateTestResult(ContentIntegrationTest::kSymbolsRow, symbols);
    return passed;
}

}  // namespace Kelvanto
