/*
 * Runs the game loop without a window and checks when it ends and what happens around each frame.
 * The loop starts scene zero of the build list, and stops when the game quits or when the
 * requested game time is reached. Scenes are therefore registered before RunHeadless is called.
 */
#include "engine/app/headless_runner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/process_state.h"
#include "engine/platform/device.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/player_prefs.h"
#include "support/engine_test.h"

namespace engine {
namespace {

struct QuitsLater : Component {
    // Static, because the component is gone or out of reach when the test reads it; being shared,
    // it is reset before the run.
    static int quitCalls;
    void Update() override {
        if (Time::time() >= 1.0f) Application::Quit();
    }
    void OnApplicationQuit() override {
        ++quitCalls;
        // Sets the value without saving it, so it reaches the disk only if the runner flushes
        // after this callback.
        PlayerPrefs::SetInt("quit_seen", 1);
    }
};
int QuitsLater::quitCalls = 0;

class HeadlessRunnerTest : public testsupport::EngineTest {};

TEST_F(HeadlessRunnerTest, RunsSceneZeroUntilTheGameQuitsThenNotifiesAndFlushes) {
    QuitsLater::quitCalls = 0;
    SceneManager::AddToBuild("first", [](Scene&) { GameObject::Create("q")->AddComponent<QuitsLater>(); });
    EXPECT_EQ(RunHeadless(5.0), 0);
    EXPECT_EQ(QuitsLater::quitCalls, 1);
    EXPECT_NEAR(Time::time(), 1.0f, 2.0f / 60);
    // The preferences were flushed on quit: a fresh process reads them from the data folder.
    std::string dir = dataDir();
    // Drops the values held in memory, so the read below has to come from disk. The folder's path
    // was copied beforehand and must be set again.
    ProcessState::ResetAll();
    PersistentData::SetPath(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("quit_seen"), 1);
}

TEST_F(HeadlessRunnerTest, StopsAtTheRequestedGameTime) {
    SceneManager::AddToBuild("first", nullptr);
    EXPECT_EQ(RunHeadless(2.0), 0);
    // 2 s at 60 frames per second.
    EXPECT_EQ(Time::frameCount(), 120);
}

TEST_F(HeadlessRunnerTest, TheFrameHookSeesEachFramesStartOnTheWindowsScreen) {
    SceneManager::AddToBuild("first", nullptr);
    HeadlessOptions options;
    // 0.05 s is three frames, starting at 0, 1/60 and 2/60 s.
    options.seconds = 0.05;
    std::vector<double> starts;
    options.beforeFrame = [&](double t) {
        starts.push_back(t);
        EXPECT_EQ(Time::frameCount(), static_cast<int>(starts.size()) - 1);  // before the frame runs
    };
    EXPECT_EQ(RunHeadless(options), 0);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_DOUBLE_EQ(starts[0], 0);
    EXPECT_NEAR(starts[2], 2.0 / 60, 1e-6);
    EXPECT_EQ(Device::ScreenWidth(), 1280);
    EXPECT_EQ(Device::ScreenHeight(), 720);
}

}  // namespace
}  // namespace engine
