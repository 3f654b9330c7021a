#pragma once

#include <cstdint>

namespace Kelvanto {

// The frame-rate tracker of the run. For now a stand-in with the tracker's names: it counts frames
// and time and reports nothing.
class FPSTracker {
public:
    double total_time = 0;
    double last_minute_time = 0;
    int64_t total_frames = 0;
    int64_t last_minute_frames = 0;
    int64_t minutes_passed = 0;

    // Called once by the service root.
    void Init();
    // Called by the service root every frame.
    void Update();
};

}  // namespace Kelvanto
