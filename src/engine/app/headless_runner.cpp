/*
 * Loads scene 0 and steps the frame loop with a fixed dt until the frames worked out from the
 * requested seconds are done, a quit is requested or a stop signal arrives. All three endings pass
 * through NotifyQuit and return the application's exit code; an empty build list returns 1 before
 * anything is loaded. The overload taking seconds and dt only fills in the options.
 */
#include "engine/app/headless_runner.h"

#include <cmath>
#include <csignal>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"

namespace engine {

int RunHeadless(double seconds, float dt) {
    HeadlessOptions options;
    options.seconds = seconds;
    options.dt = dt;
    return RunHeadless(options);
}

namespace {
// A signal handler may write this type without a data race on the interrupted code. It keeps the
// signal's number so the closing log line can name it.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

// SIGTERM and SIGINT end the run the way closing the window does: after the current frame, with the
// quit notifications (saves) and exit code 0. The previous handlers come back when the run ends.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers go in, so a signal from an earlier run cannot end this one
        // at once.
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &oldTerm_);
        sigaction(SIGINT, &action, &oldInt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
    }
    // A copy would put the old handlers back a second time, perhaps in the middle of a later run.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};
}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    const double seconds = options.seconds;
    const float dt = options.dt;
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Log::Error("RunHeadless: the build list is empty.");
        return 1;
    }
    // A part frame counts as a whole one: 1 s at 0.3 s is 4 frames. The small subtraction stops
    // rounding noise just above a whole number from adding a frame.
    const long frames = std::lround(std::ceil(seconds / dt - 1e-6));
    Log::Info(fmt::format("Headless run: {} frames of {:.4f} s", frames, dt));
    Device::SetScreenSize(options.screenWidth, options.screenHeight);
    SceneManager::LoadScene(0);
    // Taken over only after the scene has loaded; until then signals keep their previous handling.
    StopSignals signals;
    long i = 0;
    for (; i < frames && !Application::quitRequested() && !stopSignal; ++i) {
        // The hook gets the time at which the frame starts, 0 for the first. Multiplying by the
        // index avoids adding up rounding errors.
        if (options.beforeFrame) options.beforeFrame(static_cast<double>(i) * dt);
        FrameLoop::Step(dt);
    }
    if (stopSignal)
        Log::Info(fmt::format("Headless run: {} received, stopping as a closed app does",
                              stopSignal == SIGTERM ? "SIGTERM" : "SIGINT"));
    Application::NotifyQuit();
    Log::Info(fmt::format("Headless run stopped after {} frames ({:.2f} s of game time)", i, Time::time()));
    return Application::exitCode();
}

}  // namespace engine
