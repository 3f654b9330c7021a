#pragma once

#include <functional>

namespace engine {

struct HeadlessOptions {
    double seconds = 0;
    float dt = 1.0f / 60.0f;
    // The engine's screen: the window's logical size, so scripted coordinates mean the same in both runs.
    int screenWidth = 1280;
    int screenHeight = 720;
    // Called before each frame with the game time at its start (frame index times dt): scripted input
    // and the scripted wall clock hook in here.
    std::function<void(double gameSeconds)> beforeFrame;
};

// Runs the frame loop without a window: loads build index 0, steps fixed frames of dt until
// `seconds` of game time have passed or the game asks to quit, then runs the quit notifications
// (as a closed app does). Real time advances with the frames. Returns the exit code.
int RunHeadless(const HeadlessOptions& options);
int RunHeadless(double seconds, float dt = 1.0f / 60.0f);

}  // namespace engine
