#include "diagnostics/fps_tracker.h"

#include "engine/core/time.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

void FPSTracker::Init() {
    StandInCalls::Record("FPSTracker::Init");
    *this = FPSTracker{};
}

void FPSTracker::Update() {
    StandInCalls::Record("FPSTracker::Update");
    double dt = engine::Time::deltaTime();
    total_time += dt;
    last_minute_time += dt;
    ++total_frames;
    ++last_minute_frames;
}

}  // namespace Kelvanto
