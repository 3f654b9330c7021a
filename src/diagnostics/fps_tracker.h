#pragma once

#include <cstdint>

namespace Kelvanto {

// The frame rate over the whole run, reported to web analytics: after the first minute ("After 1
// min", overall average), after the fifth ("After 5 min"), and for any other minute the last
// minute's average ("Minute N") when web analytics has sent nothing for 300 s.
class FPSTracker {
public:
    static constexpr double kQuietSeconds = 300;

    double total_time = 0;
    double last_minute_time = 0;
    int64_t total_frames = 0;
    int64_t last_minute_frames = 0;
    int64_t minutes_passed = 0;

    // Called once by the service root.
    void Init();
    // Called by the service root every frame.
    void Update();
    // Nearest integer, halves to the even neighbour.
    static int RoundHalfEven(double value);
};

}  // namespace Kelvanto
