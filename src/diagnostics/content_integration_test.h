#pragma once

#include <map>
#include <string>
#include <vector>

#include "diagnostics/integration_test.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Kelvanto::Utils::Debug::Console {

class LogEntry;

// The console's tests page: a status line and one collapsed row per test (and one for the
// feature symbols), each result a coloured line (green passed, red failed).
class ContentIntegrationTest : public engine::Component {
public:
    static constexpr int kSymbolsRow = -1;
    static engine::Handle<ContentIntegrationTest> instance;

    engine::Handle<engine::Text> status;
    std::vector<engine::Color> log_colors{engine::Color::Red(), engine::Color::Green()};  // failure, success
    engine::Prefab rowTemplate;  // scene-set: a row with LogEntry
    engine::Handle<engine::RectTransform> transform_content_list;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> rt;
    // The row of each test (by its place in the runner's list; kSymbolsRow for the symbols).
    std::map<int, engine::Handle<LogEntry>> integration_test_entries;

    void UpdateTimer(float t);
    void ShowStatus(const std::string& text);
    // The test's own row, made on its first run, shows these results.
    void UpdateTestResult(int test, const std::vector<IntegrationTestResult>& results);
    // "<color=#RRGGBBAA>text</color>\n" per result.
    std::string FormatResults(const std::vector<IntegrationTestResult>& results) const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Kelvanto::Utils::Debug::Console
