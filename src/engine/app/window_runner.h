#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

class SdlRenderer;

struct WindowOptions {
    // The logical screen: a phone held in landscape. The window may be resized; the picture is
    // scaled to fit with bars, and the engine's screen size stays the logical one.
    int logicalWidth = 1280;
    int logicalHeight = 720;
    std::string title = "Party House";
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Stop after this much game time (none: run until the window closes or the game quits).
    std::optional<double> seconds;
    // With seconds: write a PNG of the last frame here and stop. Frames then step a fixed 1/60 s
    // of game time each, so the picture does not depend on the machine's speed.
    std::string screenshotFile;
    // Step a fixed 1/60 s of game time per frame without pacing (as the screenshot mode does), so a
    // scripted run does not depend on the machine's speed.
    bool fixedFrames = false;
    // Called before each frame is stepped with the game time at its start (scripted input and the
    // scripted wall clock hook in here).
    std::function<void(double gameSeconds)> beforeFrame;
    // Called after each frame is drawn and before it is shown, with the game time: a check program
    // can read the frame's pixels and push SDL events that the next frame takes as input. Returning
    // false ends the run (as closing the window does).
    std::function<bool(double gameSeconds, SdlRenderer& draw)> afterDraw;
};

// Opens the window, loads build index 0 and runs the frame loop with real frame times: SDL
// events become the engine's input, each frame is drawn with SdlRenderer, sound goes through
// SDL_mixer. Closing the window (or Application::Quit) stops it; the quit notifications then run
// as in RunHeadless. Without a display it prints one line on stderr and returns 2; otherwise it
// returns Application::exitCode() (1 when the screenshot could not be written).
int RunWindow(const WindowOptions& options);

}  // namespace engine
