/*
 * Builds and maintains scrolling lists of text rows that expand on a tap. AddLog instantiates a
 * row, colours it, ties it to an SDK service if a filter is given, fills it through LogEntry::Init
 * and then trims the oldest rows. A page flagged isSDKLogs also drains the shared
 * SDKDebug::logQueue into AddLog, both when shown and on each Update. Rows size themselves to
 * their text, and the page follows the bottom only while the reader is already near it.
 */
#include "diagnostics/content_text.h"

#include <algorithm>

#include "diagnostics/content_sdk_debugging.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/platform/wall_clock.h"
#include "engine/text/culture.h"
#include "engine/text/date_format.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Kelvanto::Utils::Debug::Console {

std::vector<engine::Handle<LogEntry>> LogEntry::instances;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { LogEntry::instances.clear(); }), true);

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx. For the two bytes C3
// A9 only A9 matches, so skipping such bytes counts one character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// ---- LogEntry ----

std::string LogEntry::ShortText(const std::string& value, bool cut) {
    // Without a newline, find gives npos and substr returns the whole text.
    std::string first = value.substr(0, value.find('\n'));
    if (!cut) return first;
    size_t characters = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(first[i]))) continue;
        // Reached at the first byte of character 101, so exactly 100 characters pass uncut and a
        // multi-byte character is not split.
        if (characters == kShortLength) return first.substr(0, i) + "...";
        ++characters;
    }
    return first;
}

void LogEntry::Awake() { Bind(); }

void LogEntry::Bind() {
    // Awake and Init both call this; a second listener would toggle the row twice per tap and
    // appear to do nothing.
    if (bound_) return;
    bound_ = true;
    // References already set are kept; only missing ones are looked up.
    if (!rt) rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!button) button = GetComponent<engine::Button>();
    if (!text) text = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (engine::Button* b = button.Get()) {
        engine::Handle<LogEntry> self(this);
        listener_ = b->onClick.AddListener([self] {
            if (LogEntry* e = self.Get()) e->Toggle();
        });
    }
}

void LogEntry::OnDestroy() {
    // Dead handles are swept out along with this row's own.
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [this](const auto& h) { return !h || h.Get() == this; }),
                    instances.end());
    if (engine::Button* b = button.Get()) b->onClick.RemoveListener(listener_);
}

void LogEntry::Init(const std::string& value, bool cut) {
    // The tests page calls Init repeatedly on one row, so the row is registered only if it is not
    // listed yet.
    if (std::find_if(instances.begin(), instances.end(), [this](const auto& h) { return h.Get() == this; }) ==
        instances.end())
        instances.emplace_back(this);
    // Binding comes before ShowText because it may be what finds the text label.
    Bind();
    full_text = value;
    short_text = ShortText(value, cut);
    show_full = false;
    ShowText();
}

void LogEntry::Toggle() {
    show_full = !show_full;
    ShowText();
}

void LogEntry::ShowText() {
    if (engine::Text* t = text.Get()) t->text = show_full ? full_text : short_text;
    // Calling LateUpdate directly sizes the row now instead of at the end of the frame. It clears
    // the flag, so the engine's own call then returns at once.
    update_size = true;
    LateUpdate();
}

void LogEntry::LateUpdate() {
    if (!update_size) return;
    update_size = false;
    engine::Text* t = text.Get();
    if (!t) return;
    const float height = t->preferredHeight() + 8;
    auto* element = GetComponent<engine::LayoutElement>();
    if (!element) element = gameObject()->AddComponent<engine::LayoutElement>();
    // The height goes to the layout element, for a parent layout group, and below to the rectangle
    // itself.
    element->preferredHeight = height;
    if (engine::RectTransform* r = rt.Get()) r->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
}

// ---- ContentText ----

std::vector<LogEntry*> ContentText::Rows() {
    std::vector<LogEntry*> out;
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const auto& h) { return !h; }), rows_.end());
    for (const auto& h : rows_) out.push_back(h.Get());
    return out;
}

LogEntry* ContentText::AddLog(const std::string& text, int color, int filter) {
    if (!rowTemplate) return nullptr;
    engine::Transform* parent = transform_content_list.Get();
    engine::GameObject* go = engine::Instantiate(rowTemplate, parent ? parent : transform());
    if (!go) return nullptr;
    auto* entry = go->GetComponent<LogEntry>();
    if (!entry) entry = go->AddComponent<LogEntry>();
    if (engine::Text* t = entry->text.Get()) {
        // The index is clamped, so with the five default colours -1 uses entry 0 and 9 uses entry
        // 4.
        if (!log_colors.empty())
            t->color = log_colors[static_cast<size_t>(
                std::clamp(color, 0, static_cast<int>(log_colors.size()) - 1))];
        t->richText = false;  // captured text is shown as it was written
    }
    if (filter >= 0) {
        // The marker puts the row in the registry that the service's switch walks, so a later tap
        // can show or hide it.
        go->AddComponent<SDKDebuggingLogEntry>()->Init(filter);
        go->SetActive(ContentSDKDebugging::IsServiceShown(filter));
    }
    entry->Init(text);
    rows_.push_back(entry);
    Trim();

    // Follow the end while the view is near the bottom.
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        const float contentHeight = transform_content_list ? transform_content_list->size().y : 0;
        // Position 0 is the bottom. With content 2000 high the view follows up to 40 / 2000 =
        // 0.02; a reader further up is not moved.
        if (contentHeight <= 0 || scroll->verticalNormalizedPosition() <= kNearBottomPixels / contentHeight) {
            ScrollToBottom();
            // The scroll is repeated over the next Updates, as layout done after this call can
            // still change the content height.
            shouldScrollDown = kForcedScrollFrames;
        }
    }
    return entry;
}

void ContentText::Trim() {
    // Counted on the page's own list, so a row waiting for its deferred destroy is not counted again.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const auto& h) { return !h; }), rows_.end());
    // The new row is already in the list here: with a limit of 50, adding the 51st drops the
    // first. A negative limit counts as 0.
    while (static_cast<int>(rows_.size()) > std::max(rows_limit, 0)) {
        if (LogEntry* oldest = rows_.front().Get()) engine::Object::Destroy(oldest->gameObject());
        rows_.pop_front();
    }
}

void ContentText::TakeSDKLogs() {
    // Other pages must leave the shared queue alone, or they would take the SDK page's lines.
    if (!isSDKLogs) return;
    while (!SDKDebug::logQueue.empty()) {
        // The line leaves the queue before AddLog runs, and the loop tests the queue afresh, so
        // lines queued meanwhile are taken too.
        SDKDebug::SDKLog line = std::move(SDKDebug::logQueue.front());
        SDKDebug::logQueue.pop_front();
        // This is the time the line is taken from the queue, so lines that waited while the page
        // was hidden get the time of its showing.
        const std::string when = engine::FormatDate(engine::WallClock::Now(), "yyyy-MM-dd HH:mm:ss.fff",
                                                    engine::Culture::Invariant());
        // The message comes first so that the collapsed row shows it; the time appears after a
        // tap.
        AddLog(line.message + "\n" + when + "\n", 0, static_cast<int>(line.service_name));
    }
}

void ContentText::ScrollToBottom() {
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

void ContentText::OnEnable() {
    TakeSDKLogs();
    ScrollToBottom();
    shouldScrollDown = kForcedScrollFrames;
}

void ContentText::Update() {
    // Trimming here as well lets a lowered rows_limit take effect without waiting for a new row.
    Trim();
    TakeSDKLogs();
    if (shouldScrollDown > 0) {
        --shouldScrollDown;
        ScrollToBottom();
    }
}

}  // namespace Kelvanto::Utils::Debug::Console
