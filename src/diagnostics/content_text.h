#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Kelvanto::Utils::Debug::Console {

// One row of a console text page (or of the tests page): shows the first line of its text, cut
// to a number of characters with "..." when longer, and the whole text after a tap.
//
// Init (or Awake, whichever comes first: a row of a page not yet shown has not woken up)
// registers it in `instances` and binds its button.
class LogEntry : public engine::Component {
public:
    static constexpr size_t kShortLength = 100;  // characters (code points), not bytes

    static std::vector<engine::Handle<LogEntry>>
        instances;  // every row of every page (destroyed ones read empty)

    engine::Handle<engine::Button> button;  // scene-set (the row template)
    engine::Handle<engine::Text> text;
    engine::Handle<engine::RectTransform> rt;
    std::string full_text;
    std::string short_text;
    bool show_full = false;
    bool update_size = false;

    // Takes the text: the short form is its first line, cut to kShortLength characters plus "..."
    // when cut is set and it is longer.
    void Init(const std::string& value, bool cut = true);
    // A tap: full and short text swap.
    void Toggle();
    // The first line of value, and with cut at most kShortLength characters of it plus "...".
    static std::string ShortText(const std::string& value, bool cut);

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Bind();
    void ShowText();
    int listener_ = 0;
    bool bound_ = false;
};

// A console page of text rows (versions, engine log, SDK log). Rows are made from rowTemplate
// under transform_content_list; the page keeps at most rows_limit of them, dropping the oldest at
// once. The SDK log page (isSDKLogs) takes the waiting SDK log lines every frame and when shown.
//
// OnEnable (the page shown): takes the waiting SDK lines, scrolls to the bottom and keeps it there
// for 3 frames. Update: the SDK lines, then pending forced scrolls.
class ContentText : public engine::Component {
public:
    static constexpr int kForcedScrollFrames = 3;
    static constexpr float kNearBottomPixels = 40;

    engine::Handle<engine::RectTransform> transform_content_list;  // scene-set
    engine::Prefab rowTemplate;                                    // scene-set: a row with LogEntry
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::RectTransform> rt;
    // Row colours by log type: error, assert, warning, log, exception.
    std::vector<engine::Color> log_colors{engine::Color::Red(), engine::Color::Red(), engine::Color::Yellow(),
                                          engine::Color::White(), engine::Color::Red()};
    int rows_limit = 50;
    bool isSDKLogs = false;
    int shouldScrollDown = 0;

    // Adds a row with the text in the colour of that index (clamped to the list; white without
    // one). With filter 0 or more the row is an SDK log row of that service and is shown only
    // while the service's switch is on. Null when the page has no row template.
    LogEntry* AddLog(const std::string& text, int color, int filter = -1);
    // This page's rows, oldest first (destroyed ones are dropped as they are found).
    std::vector<LogEntry*> Rows();
    // Takes every queued SDK log line, oldest first (SDK log page only).
    void TakeSDKLogs();

    void OnEnable() override;
    void Update() override;

private:
    void Trim();
    void ScrollToBottom();
    std::deque<engine::Handle<LogEntry>> rows_;
};

}  // namespace Kelvanto::Utils::Debug::Console
