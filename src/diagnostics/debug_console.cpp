/*
 * Controls when the in-game console is visible and feeds it engine log lines. Consecutive presses
 * on ActionButton's area raise a shared counter; at the threshold, DebugConsole reveals a text
 * field with a time limit. Text whose SHA-512 digest equals the configured one opens the console,
 * and other text closes the field again. The open state is saved, so Start can restore it. Awake
 * admits a single instance, and Start and Update do nothing for a duplicate.
 */
#include "diagnostics/debug_console.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "diagnostics/console.h"
#include "diagnostics/content_sdk_debugging.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"

namespace Kelvanto::Utils::Debug::Console {

engine::Handle<DebugConsole> DebugConsole::instance;
// Shared state: ActionButton counts here, while DebugConsole reads the count in TryShow and clears
// it there and in Close.
int ActionButton::actions_couted = 0;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    DebugConsole::instance.Reset();
                                                    ActionButton::actions_couted = 0;
                                                }),
                                                true);

void SetSaved(int value) {
    // A storage failure is logged and goes no further, so Show and Close still complete; only the
    // saved state is out of date.
    try {
        ::Kelvanto::SavedData::SetInt(DebugConsole::KEY_SAVED_STATE, value);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("DebugConsole: cannot store the open state: ") + e.what());
    }
}

int SavedState() {
    try {
        // A missing value reads as 0, which means closed.
        return ::Kelvanto::SavedData::GetInt(DebugConsole::KEY_SAVED_STATE, 0);
    } catch (const std::exception&) {
        engine::Log::Warning(std::string("DebugConsole: the saved \"") + DebugConsole::KEY_SAVED_STATE +
                             "\" is not a number; the console starts closed");
        return 0;
    }
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (engine::GameObject* g = go.Get()) g->SetActive(value);
}
}  // namespace

// ---- ActionButton ----

void ActionButton::Start() {
    actions_couted = 0;
    if (!rect_transform) rect_transform = dynamic_cast<engine::RectTransform*>(transform());
}

void ActionButton::Update() {
    std::vector<engine::Vector2> presses;
    if (engine::Input::GetMouseButtonDown(0)) presses.push_back(engine::Input::mousePosition());
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began) presses.push_back(t.position);
    engine::RectTransform* rt = rect_transform.Get();
    // Frames without a press leave the count as it is, so there is no time limit between presses.
    if (!rt || presses.empty()) return;
    // A touch also moves the simulated mouse: one press per frame is counted.
    const engine::Rect area = rt->GetScreenRect();
    // The mouse press was added first, so it is the one used when a touch began in the same frame.
    const engine::Vector2 p = presses.front();
    const bool inside =
        p.x >= area.x && p.x <= area.x + area.width && p.y >= area.y && p.y <= area.y + area.height;
    // A press outside the area sets the count back to 0, so the presses have to be consecutive.
    actions_couted = inside ? actions_couted + 1 : 0;
}

// ---- Input ----

void Input::Show(bool value) { gameObject()->SetActive(value); }

// ---- DebugConsole ----

std::string DebugConsole::Digest(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-512 gives 64 bytes, hence 128 hex characters. A failure returns an empty string, which
    // cannot pass in OnInputEnd because an empty key is refused there first.
    if (EVP_Digest(text.data(), text.size(), md, &length, EVP_sha512(), nullptr) != 1) return "";
    std::string hex;
    hex.reserve(length * 2);
    // Two digits per byte keep the leading zero (0x0a becomes "0a"), and lower case matches the
    // lowered key in OnInputEnd.
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", md[i]);
    return hex;
}

void DebugConsole::Awake() {
    // A second console removes its whole object and skips the page setup, so the first one's
    // handle and rows stay as they are.
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    // The page is initialised from here because it may still be hidden and not have woken itself.
    if (ContentSDKDebugging* page = sdkDebugging.Get()) page->Init();
}

void DebugConsole::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void DebugConsole::OnEnable() {
    // A non-zero id means the listener is already registered; a second one would capture each line
    // twice.
    if (logListener_) return;
    engine::Handle<DebugConsole> self(this);
    // The handle lets the listener outlive the console harmlessly, and lines logged while the
    // console object is inactive are dropped.
    logListener_ = engine::Log::AddListener([self](engine::LogLevel level, const std::string& message) {
        DebugConsole* c = self.Get();
        if (!c || !c->isActiveAndEnabled()) return;
        if (Console* page = c->console.Get()) page->CaptureLog(level, message);
    });
}

void DebugConsole::OnDisable() {
    if (logListener_) engine::Log::RemoveListener(logListener_);
    // Zero marks the listener as gone, so the next OnEnable registers a new one.
    logListener_ = 0;
}

void DebugConsole::Start() {
    // Destruction can be deferred, so a duplicate may still get this far.
    if (instance.Get() != this) return;
    LayoutNavigation();
    if (engine::InputField* field = input_field.Get()) {
        engine::Handle<DebugConsole> self(this);
        fieldListener_ = field->onEndEdit.AddListener([self](const std::string& text) {
            if (DebugConsole* c = self.Get()) c->OnInputEnd(text);
        });
    }
    // Closed, the field hidden (without storing: the flag is read just below).
    console_active = false;
    input_active = false;
    SetActive(consoleContainer, false);
    if (Console* c = console.Get()) c->gameObject()->SetActive(false);
    SetActive(input, false);
    // A restored console also needs the field, since typing "close" there is how it is shut.
    if (SavedState() > 0) {
        Show();
        ShowUnlockField();
    }
}

void DebugConsole::LayoutNavigation() {
    engine::GridLayoutGroup* grid = navigation_menu_layout.Get();
    if (!grid) return;
    const int n = static_cast<int>(grid->rectChildren().size());
    if (n <= 0) return;  // no page buttons: nothing to lay out
    auto* canvasRt = dynamic_cast<engine::RectTransform*>(transform());
    auto* gridRt = grid->rectTransform();
    if (!canvasRt || !gridRt) return;
    // The usable width is the canvas less the grid's left and right margins; abs accepts offsets
    // of either sign.
    const float width =
        canvasRt->size().x - std::abs(gridRt->offsetMin().x) - std::abs(gridRt->offsetMax().x);
    const bool portrait = engine::Device::ScreenHeight() > engine::Device::ScreenWidth();
    float top = -96;
    if (portrait) {
        // Rounds up to at most four buttons per row. For n = 8: rows = 11 / 4 = 2 and perRow = 4,
        // so a width of 400 gives cells of (400 - 34.4) / 4 = 91.4, and top becomes -80 - 96 =
        // -176.
        const int rows = (n + 3) / 4;
        const int perRow = std::max(1, n / rows);
        grid->cellSize = {
            (width - 8.6f * static_cast<float>(n) / static_cast<float>(rows)) / static_cast<float>(perRow),
            40};
        top = static_cast<float>(rows) * -40 - 96;
    } else {
        // Landscape puts all buttons in one row: 8 of them in a width of 800 get (800 - 68.8) / 8
        // = 91.4 each, and top stays at -96.
        grid->cellSize = {(width - 8.6f * static_cast<float>(n)) / static_cast<float>(n), 40};
    }
    grid->constraint = engine::GridLayoutGroup::Constraint::Flexible;
    for (auto& content : debug_console_contents) {
        engine::RectTransform* page = content.Get();
        if (!page) continue;
        // Only the page's top edge moves, to below the button rows; its right offset is kept.
        page->SetOffsetMax({page->offsetMax().x, top});
        if (auto* scroll = page->gameObject()->GetComponentInChildren<engine::ScrollRect>(true))
            scroll->horizontal = portrait;
    }
}

bool DebugConsole::ConsoleShowing() const {
    const Console* c = console.Get();
    // The parents count too: a console that is active inside a hidden container is not showing.
    return c && c->gameObject()->activeInHierarchy();
}

void DebugConsole::Show() {
    // An open console returns here and the state is not stored again.
    if (console_active) return;
    SetActive(consoleContainer, true);
    if (Console* c = console.Get()) c->gameObject()->SetActive(true);
    console_active = true;
    SetSaved(1);
}

void DebugConsole::Close() {
    // Clearing the count makes the next opening need a full new run of presses.
    ActionButton::actions_couted = 0;
    console_active = false;
    // TryShow is blocked while this is set, so leaving it true would keep the field from being
    // offered again.
    input_active = false;
    SetActive(consoleContainer, false);
    if (Console* c = console.Get()) c->gameObject()->SetActive(false);
    SetActive(input, false);
    SetSaved(0);
}

void DebugConsole::ShowUnlockField() {
    // The object is switched on before the field is focused below, and each opening gets the full
    // time limit.
    SetActive(input, true);
    input_active = true;
    input_timeout = INPUT_ACTIVATION_LIMIT;
    if (engine::InputField* field = input_field.Get()) field->ActivateInputField();
}

void DebugConsole::TryShow() {
    // Presses made while the field is open are still counted but do not restart its time limit.
    if (input_active || ActionButton::actions_couted < CLICK_THRESHOLD) return;
    ActionButton::actions_couted = 0;
    ShowUnlockField();
}

void DebugConsole::OnInputEnd(std::string text) {  // a copy: the field is cleared below
    // Ending an edit with nothing typed changes nothing: the field stays and its time runs on.
    if (text.empty()) return;
    // Cleared without notifying, so the change raises no further callbacks.
    if (engine::InputField* field = input_field.Get()) field->SetTextWithoutNotify("");
    // An open console accepts only the exact word "close"; other text is discarded.
    if (console_active) {
        if (text == "close") Close();
        return;
    }
    // The setting holds the digest in hex, and lowering it lets either letter case match Digest's
    // output.
    std::string key = engine::Settings::Get(KEY_SETTING);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An unset digest opens nothing: no text can match it.
    if (!key.empty() && Digest(text) == key) {
        // input_active stays set, so the field remains available for "close".
        Show();
    } else {
        // A mismatch also hides the field, so another try starts again with the presses.
        Close();
    }
}

void DebugConsole::Update() {
    if (instance.Get() != this) return;
    if (engine::Text* info = txtGameInfo.Get()) {
        const float dt = engine::Time::deltaTime();
        // The rate is that of the last frame alone: 0.02 s shows 50.0, and a delta of 0 shows 0.0
        // instead of dividing.
        info->text = "Game ID: " + ::Kelvanto::SystemUtils::GetBundleID() +
                     "\nScene ID: " + engine::SceneManager::GetActiveScene().name +
                     "\nFPS: " + fmt::format("{:.1f}", dt > 0 ? 1 / dt : 0.0f);
    }
    TryShow();
    // The time limit applies only until the console opens; after that the field stays without one.
    if (input_active && !console_active) {
        input_timeout -= engine::Time::deltaTime();
        if (input_timeout <= 0) Close();
    }
}

void DebugConsole::UpdateLastAdInfo(const std::string& network, const std::string& type, bool reward_given) {
    // The text is kept in lastAdInfo even when there is no label to show it.
    lastAdInfo = "Last completed ad info:\nAd network: " + network + "\nAd type: " + type +
                 "\nReward given: " + (reward_given ? "True" : "False") + "\n";
    if (engine::Text* label = textLastAdInfo.Get()) label->text = lastAdInfo;
}

}  // namespace Kelvanto::Utils::Debug::Console
