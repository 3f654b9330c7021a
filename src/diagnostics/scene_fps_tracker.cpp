/*
 * Waits out a delay, counts frames and sums their time until ten seconds have passed, then turns
 * both into one average. StartMeasuring only schedules Begin; Begin clears the counters and raises
 * measuringInProgress, Update fills them, and StopMeasuring hands them to Report before clearing
 * them. Begin and Report both look up a save key built from location and platform, and Report sets
 * it once the analytics event has gone out.
 */
#include "diagnostics/scene_fps_tracker.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "diagnostics/debug_console.h"
#include "diagnostics/fps_tracker.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"

namespace Kelvanto {

engine::Handle<SceneFPSTracker> SceneFPSTracker::instance;

namespace {
// The static handle outlives a process-state reset, so a callback has to clear it. The comma
// expression yields a bool only so that the registration runs during static initialisation.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { SceneFPSTracker::instance.Reset(); }), true);

// Takes whitespace off both ends and lowers the case, so " Default " becomes "default" and a
// string of spaces becomes empty. The lambdas take unsigned char because the cctype functions are
// undefined for negative values.
std::string TrimLower(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void SceneFPSTracker::Awake() {
    // Returning before the assignment below keeps the first tracker in charge.
    if (instance && instance.Get() != this) {
        engine::Log::Warning("Found another SceneFPSTracker instance, destroying this script...");
        engine::Object::Destroy(this);
        return;
    }
    instance = this;
}

void SceneFPSTracker::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the tracker that stays.
    if (instance.Get() == this) instance.Reset();
}

void SceneFPSTracker::Start() {
    if (instance.Get() == this && autoStart) StartMeasuring();
}

void SceneFPSTracker::StartMeasuring() { StartMeasuring(DEFAULT_DELAY); }

void SceneFPSTracker::StartMeasuring(float delay) {
    // A new request replaces one still waiting, so the latest delay counts. A measurement already
    // under way runs on until Begin restarts its counters.
    StopRoutine(pending_);
    pending_ = Invoke([this] { Begin(); }, std::max(delay, 0.0f));
}

void SceneFPSTracker::StartMeasuring(float delay, const std::string& location) {
    // The name stays set, so later calls that pass only a delay use it too.
    locationName = location;
    StartMeasuring(delay);
}

std::string SceneFPSTracker::GetTrackingLocation() const {
    // The placeholder is matched loosely and resolved to the active scene at each call; any other
    // name is returned exactly as given.
    if (TrimLower(locationName) == "default") return engine::SceneManager::GetActiveScene().name;
    return locationName;
}

std::string SceneFPSTracker::GetTrackingActionName() const {
    return GetTrackingLocation() + " (" + GetTrackingPlatform() + ")";
}

// A location "House" gives "tracked FPS_House (Android)". Changing the action name or this prefix
// makes installs that already reported do so again.
std::string SceneFPSTracker::GetFormattedSaveKey() const { return "tracked FPS_" + GetTrackingActionName(); }

bool SceneFPSTracker::IsAlreadyTracked() const { return SavedData::HasKey(GetFormattedSaveKey()); }

void SceneFPSTracker::Begin() {
    const std::string location = GetTrackingLocation();
    if (IsAlreadyTracked()) {
        engine::Log::Info("FPS already tracked in '" + location + "'");
        return;
    }
    engine::Log::Info("Started measuring FPS for '" + location + "'");
    framesElapsed = 0;
    measureTime = 0;
    measuringInProgress = true;
}

void SceneFPSTracker::Update() {
    if (!measuringInProgress) return;
    ++framesElapsed;
    measureTime += engine::Time::deltaTime();
    // The last frame usually carries the sum a little past ten seconds, which is why the average
    // divides by the summed time and not by the constant.
    if (measureTime >= DEFAULT_MEASURE_DURATION) StopMeasuring(true);
}

void SceneFPSTracker::StopMeasuring(bool track) {
    if (!measuringInProgress) return;
    // Nothing measured yet: nothing to report (and the once-per-install report is not spent).
    if (track && framesElapsed > 0 && measureTime > 0) Report();
    // Cleared only after Report, which still reads the counters.
    measuringInProgress = false;
    framesElapsed = 0;
    measureTime = 0;
}

void SceneFPSTracker::Report() {
    // 600 frames over 10.02 s are about 59.88 before rounding.
    const int average = FPSTracker::RoundHalfEven(framesElapsed / static_cast<double>(measureTime));
    const std::string location = GetTrackingLocation();
    using Utils::Debug::Console::DebugConsole;
    const DebugConsole* console = DebugConsole::instance.Get();
    // This branch returns before the key is set, so the install can still send its one report
    // later.
    if (console && console->console_active) {
        const std::string message = fmt::format("'{}' average FPS: {}. Measure duration: {}s.", location,
                                                average, static_cast<int>(DEFAULT_MEASURE_DURATION));
        ShowText(message);
        engine::Log::Info(message);
        return;
    }
    // The key is built afresh from the current location, which may have changed since Begin made
    // the same check.
    if (IsAlreadyTracked()) {
        engine::Log::Info("FPS already tracked in '" + location + "'. This should never happen.");
        return;
    }
    GoogleAnalytics::TrackEvent(DEFAULT_CATEGORY, GetTrackingActionName(), std::to_string(average), average);
    // Only the key's presence is tested later, not its value.
    SavedData::SetInt(GetFormattedSaveKey(), 1);
    engine::Log::Info("FPS tracked successfully for '" + location + "'");
}

void SceneFPSTracker::ShowText(const std::string& text) {
    // The label is built on first use and then reused for later messages.
    if (!debugText) {
        engine::GameObject* container =
            engine::GameObject::CreateWith<engine::RectTransform>("FPS measure container");
        auto* canvas = container->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 950;
        engine::GameObject* label =
            engine::GameObject::CreateWith<engine::RectTransform>("Text", container->transform());
        auto* rt = static_cast<engine::RectTransform*>(label->transform());
        rt->SetLayoutValues({1, 1}, {1, 1}, {400, 60}, {-230, -200});
        auto* t = label->AddComponent<engine::Text>();
        t->alignment = engine::TextAnchor::MiddleCenter;
        t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        t->verticalOverflow = engine::VerticalWrapMode::Overflow;
        t->fontSize = 30;
        t->fontStyle = engine::FontStyle::Bold;
        t->font = "DejaVuSans-Bold";
        t->raycastTarget = false;
        debugText = t;
    }
    engine::Text* t = debugText.Get();
    t->text = text;
    t->gameObject()->SetActive(true);
    // Without this the timer of an earlier message would hide the new one too soon.
    StopRoutine(hideText_);
    // The callback holds a handle instead of a raw pointer, so it can find out that the label is
    // gone.
    engine::Handle<engine::Text> label = debugText;
    hideText_ = Invoke(
        [label] {
            if (engine::Text* l = label.Get()) l->gameObject()->SetActive(false);
        },
        DEFAULT_TEXT_SHOW_DURATION);
}

}  // namespace Kelvanto
