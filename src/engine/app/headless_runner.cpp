#include "engine/app/headless_runner.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

int RunHeadless(double seconds, float dt) {
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Log::Error("RunHeadless: the build list is empty.");
        return 1;
    }
    const long frames = std::lround(std::ceil(seconds / dt - 1e-6));
    Log::Info(fmt::format("Headless run: {} frames of {:.4f} s", frames, dt));
    SceneManager::LoadScene(0);
    long i = 0;
    for (; i < frames && !Application::quitRequested(); ++i) FrameLoop::Step(dt);
    Application::NotifyQuit();
    Log::Info(fmt::format("Headless run stopped after {} frames ({:.2f} s of game time)", i, Time::time()));
    return Application::exitCode();
}

}  // namespace engine
