/*
 * Checks the saved play time against the last milestone on each frame. Start takes its baseline
 * from the time already played and claims the shared instance; Update does nothing on a component
 * that does not hold it.
 */
#include "foundation/analytics_wrapper.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"

namespace Kelvanto {

engine::Handle<AnalyticsWrapper> AnalyticsWrapper::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { AnalyticsWrapper::instance.Reset(); }), true);

double PlayMinutes() { return SavedData::total_play_time / 60.0; }
}  // namespace

void AnalyticsWrapper::Start() {
    if (instance && instance.Get() != this) {
        engine::Object::DestroyImmediate(gameObject());
        // The call above destroys this component's own object, so no member may be touched after
        // it.
        return;
    }
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // With 12 minutes stored, floor(2.4) * 5 = 10, so the next event is due at 15.
    last_minutes_tracked =
        static_cast<int>(std::floor(PlayMinutes() / MINUTES_TRACK_INTERVAL)) * MINUTES_TRACK_INTERVAL;
}

void AnalyticsWrapper::Update() {
    if (instance.Get() != this) return;
    if (PlayMinutes() >= last_minutes_tracked + MINUTES_TRACK_INTERVAL) {
        // Moves one interval at a time, so a larger jump in play time is caught up over several
        // frames.
        last_minutes_tracked += MINUTES_TRACK_INTERVAL;
        GoogleAnalytics::TrackEvent("Played for " + std::to_string(last_minutes_tracked) + " minutes");
    }
}

void AnalyticsWrapper::TrackEventOnce(const std::string&, const std::optional<std::string>&,
                                      const std::optional<std::string>&, int) {}

}  // namespace Kelvanto
