#include "engine/app/headless_runner.h"

#include <cmath>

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

int RunHeadless(const HeadlessOptions& options) {
    const double seconds = options.seconds;
    const float dt = options.dt;
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Log::Error("RunHeadless: the build list is empty.");
        return 1;
    }
    const long frames = std::lround(std::ceil(seconds / dt - 1e-6));
    Log::Info(fmt::format("Headless run: {} frames of {:.4f} s", frames, dt));
    Device::SetScreenSize(options.screenWidth, options.screenHeight);
    SceneManager::LoadScene(0);
    long i = 0;
    for (; i < frames && !Application::quitRequested(); ++i) {
        if (options.beforeFrame) options.beforeFrame(static_cast<double>(i) * dt);
        FrameLoop::Step(dt);
    }
    Application::NotifyQuit();
    Log::Info(fmt::format("Headless run stopped after {} frames ({:.2f} s of game time)", i, Time::time()));
    return Application::exitCode();
}

}  // namespace engine
