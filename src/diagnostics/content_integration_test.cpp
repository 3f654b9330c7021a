/*
 * Presents integration test outcomes as coloured rich-text rows, with a status label for progress.
 * Results arrive under a test number; the first set for a number creates a LogEntry row and later
 * sets rewrite that same row. Callers can reach the page through the static `instance` handle,
 * which is set in Awake and so stays empty until the page has woken.
 */
#include "diagnostics/content_integration_test.h"

#include <fmt/format.h>

#include "diagnostics/content_text.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Kelvanto::Utils::Debug::Console {

engine::Handle<ContentIntegrationTest> ContentIntegrationTest::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ContentIntegrationTest::instance.Reset(); }), true);

std::string Hex(engine::Color c) {
    const engine::Color32 b(c);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", b.r, b.g, b.b, b.a);
}
}  // namespace

void ContentIntegrationTest::Awake() {
    // The first page to wake keeps the handle; a later one leaves it alone while that page lives.
    if (!instance) instance = this;
}

void ContentIntegrationTest::OnDestroy() {
    // Only the registered page clears the handle, so destroying another copy does not unregister
    // it.
    if (instance.Get() == this) instance.Reset();
}

void ContentIntegrationTest::OnEnable() {
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

void ContentIntegrationTest::UpdateTimer(float t) {
    ShowStatus(fmt::format("Time till next attempt: {:.2f}", t));
}

void ContentIntegrationTest::ShowStatus(const std::string& text) {
    if (engine::Text* label = status.Get()) label->text = text;
}

std::string ContentIntegrationTest::FormatResults(const std::vector<IntegrationTestResult>& results) const {
    std::string text;
    // The two fallbacks are independent: with a single entry in log_colors, failures use that
    // entry and passes fall back to green.
    const engine::Color fail = log_colors.empty() ? engine::Color::Red() : log_colors[0];
    const engine::Color pass = log_colors.size() < 2 ? engine::Color::Green() : log_colors[1];
    for (const IntegrationTestResult& r : results)
        text += "<color=#" + Hex(r.result ? pass : fail) + ">" + r.text + "</color>\n";
    return text;
}

void ContentIntegrationTest::UpdateTestResult(int test, const std::vector<IntegrationTestResult>& results) {
    // operator[] inserts an empty handle for a new number, and a destroyed row also reads empty,
    // so both cases go on to build a row.
    LogEntry* row = integration_test_entries[test].Get();
    if (!row) {
        if (!rowTemplate) return;
        engine::Transform* parent = transform_content_list.Get();
        engine::GameObject* go = engine::Instantiate(rowTemplate, parent ? parent : transform());
        if (!go) return;
        row = go->GetComponent<LogEntry>();
        if (!row) row = go->AddComponent<LogEntry>();
        integration_test_entries[test] = row;
    }
    const bool wasFull = row->show_full;
    // cut is false because the text holds colour tags: cutting at 100 characters could drop the
    // closing tag of the first line.
    row->Init(FormatResults(results), false);
    // Init collapses the row, so one that was open is toggled back and a rerun does not close it
    // under the reader.
    if (wasFull) row->Toggle();
    // Keep the view at the bottom while it is near the bottom.
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        // Position 0 is the bottom. For a list 400 high the limit is 40 / 400 = 0.1; a height of 0
        // scrolls without dividing.
        const float h = transform_content_list ? transform_content_list->size().y : 0;
        if (h <= 0 || scroll->verticalNormalizedPosition() <= ContentText::kNearBottomPixels / h)
            scroll->SetVerticalNormalizedPosition(0);
    }
}

}  // namespace Kelvanto::Utils::Debug::Console
