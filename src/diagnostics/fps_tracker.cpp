/*
 * Accumulates frame counts and time, and when a whole minute has passed turns them into averages
 * for analytics. Init resets the state and belongs before the first Update. One pair of counters
 * covers the whole run, the other restarts at each boundary.
 */
#include "diagnostics/fps_tracker.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "foundation/google_analytics.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

int FPSTracker::RoundHalfEven(double value) {
    // Casting NaN or infinity to int is undefined. Halves go to even: 59.5 gives 60, and so does
    // 60.5.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode is to nearest, ties to even
}

void FPSTracker::Init() {
    StandInCalls::Record("FPSTracker::Init");  // the root's start-up order trace
    *this = FPSTracker{};
}

void FPSTracker::Update() {
    StandInCalls::Record("FPSTracker::Update");
    const double dt = engine::Time::deltaTime();
    total_time += dt;
    last_minute_time += dt;
    ++total_frames;
    ++last_minute_frames;
    // With minutes_passed at 1 the boundary is 120 s. One call passes one boundary, so after a
    // very long frame the following frames catch up.
    if (total_time < static_cast<double>(minutes_passed + 1) * 60) return;
    ++minutes_passed;
    const int overall = RoundHalfEven(static_cast<double>(total_frames) / total_time);
    const int lastMinute =
        last_minute_time > 0 ? RoundHalfEven(static_cast<double>(last_minute_frames) / last_minute_time) : 0;
    last_minute_frames = 0;
    last_minute_time = 0;
    if (minutes_passed == 1) {
        GoogleAnalytics::TrackEvent("FPS", std::string("After 1 min"), std::nullopt, overall);
    } else if (minutes_passed == 5) {
        GoogleAnalytics::TrackEvent("FPS", std::string("After 5 min"), std::nullopt, overall);
    } else if (GoogleAnalytics::time_from_last_call >= kQuietSeconds) {
        GoogleAnalytics::TrackEvent("FPS", "Minute " + std::to_string(minutes_passed), std::nullopt,
                                    lastMinute);
    }
}

}  // namespace Kelvanto
