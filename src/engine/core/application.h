#pragma once

#include <string>

namespace engine {

// How much of the machine a background load may take from the frames that go on meanwhile.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// The running application: quit requests, pause and focus notifications, target frame rate.
class Application {
public:
    // Asks the runner to stop after the current frame (the quit notifications then run).
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // Runs OnApplicationQuit on every live component, then flushes the preferences store.
    // The runner calls it once when it stops; further calls do nothing.
    static void NotifyQuit();
    static bool isQuitting();
    // OnApplicationPause(paused) on every live component (only when the state changes).
    static void NotifyPause(bool paused);
    static bool isPaused();
    static void NotifyFocus(bool focused);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isDebugBuild();
    static void SetDebugBuild(bool value);

    // A repeatable run (seeded and scripted): work that would go to a worker thread runs in line
    // on the main thread instead, so its result reaches the same frame every time. Off by default.
    static bool isRepeatable();
    static void SetRepeatable(bool value);

    // The priority of background loads (SceneManager::LoadSceneAsync); BelowNormal until set.
    // Scenes are built on the main thread here, so loads only keep the setting for a platform
    // whose loader runs beside the frames (it reads it when a load starts).
    static ThreadPriority backgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(ThreadPriority priority);
};

}  // namespace engine
