#pragma once

namespace engine {

// The game clock, advanced by the frame loop. Inside a fixed step deltaTime() reads the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float time();          // scaled seconds since start
    static float unscaledTime();  // unscaled seconds since start
    static double timeAsDouble();
    // Real seconds since the process started (the runner's clock; tests advance it with the frames).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static float maximumDeltaTime();        // a frame's scaled time is capped to this
    static int frameCount();
    static bool inFixedTimeStep();

    // Used by the frame loop only.
    static void BeginFrame(float unscaledDt, double realNow);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void AdvanceFixedTime();
};

}  // namespace engine
