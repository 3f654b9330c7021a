#pragma once

namespace engine {

// Runs the frame loop without a window: loads build index 0, steps fixed frames of dt until
// `seconds` of game time have passed or the game asks to quit, then runs the quit notifications
// (as a closed app does). Real time advances with the frames. Returns the exit code.
int RunHeadless(double seconds, float dt = 1.0f / 60.0f);

}  // namespace engine
