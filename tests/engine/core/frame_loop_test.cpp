/*
 * Runs the frame loop one step at a time and compares what happened with a journal of strings.
 * Probe components and the systems added to the loop write their names through Note into the
 * vector that the running fixture has published in gOrder, so one list shows hooks, systems,
 * routines, deferred destruction and scene loading in their true order. Tests clear that list
 * after the set-up frames, so the expected values cover just the frames under test. The timing
 * tests instead pass Step a chosen frame length and read the Time values afterwards.
 */
#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// Points at the running test's vector between SetUp and TearDown. It is null otherwise, and Note
// then drops the text, so a hook that runs during teardown cannot write into a dead vector.
std::vector<std::string>* gOrder = nullptr;
void Note(const std::string& s) {
    if (gOrder) gOrder->push_back(s);
}

struct PhaseProbe : Component {
    bool routineStarted = false;
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    // Frames starts once and waits a frame, so its note appears in the second frame. EndOfFrame
    // starts anew in each Update and finishes within that same frame, which gives one endOfFrame
    // note per frame.
    void Update() override {
        Note("Update");
        if (!routineStarted) {
            routineStarted = true;
            StartRoutine(Frames());
        }
        StartRoutine(EndOfFrame());
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnPostRender() override { Note("OnPostRender"); }
    void OnGUI() override { Note("OnGUI"); }
    Routine Frames() {
        co_await NextFrame{};
        Note("routine");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Note("endOfFrame");
    }
};

struct DestroyProbe : Component {
    void OnDestroy() override { Note("destroyed"); }
};

class FrameLoopTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> order;
    void SetUp() override {
        EngineTest::SetUp();
        gOrder = &order;
    }
    void TearDown() override {
        gOrder = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(FrameLoopTest, OneFrameRunsThePhasesInOrder) {
    SceneManager::AddToBuild("A", nullptr);
    SceneManager::AddToBuild("B", [](Scene&) { Note("scene B built"); });
    FrameLoop::AddSystem(FramePhase::Input, [] { Note("input"); });
    FrameLoop::AddSystem(FramePhase::FixedPhysics, [] { Note("physics"); });
    FrameLoop::AddSystem(FramePhase::Render, [] { Note("render"); });
    SceneManager::LoadScene("A");
    GameObject::Create("probe")->AddComponent<PhaseProbe>();
    // Loading scene B at the end of the measured frame would otherwise take the probe with it.
    Object::DontDestroyOnLoad(GameObject::Find("probe"));
    Step(1);  // first frame: Start, the routines begin waiting
    order.clear();
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<DestroyProbe>();
    // Deferred: the object lives through the whole next frame, which is why "destroyed" comes
    // after "endOfFrame".
    Object::Destroy(doomed);
    // Added only after the first frame, so that frame cannot load B. The request is made in the
    // middle of a frame and carried out as its last act.
    FrameLoop::AddSystem(FramePhase::Gui, [] { SceneManager::LoadScene("B"); });
    Step(1);
    std::vector<std::string> expected{"input",        "FixedUpdate", "physics", "Update",    "routine",
                                      "LateUpdate",   "render",      "OnPostRender", "OnGUI", "endOfFrame",
                                      "destroyed",    "scene B built"};
    EXPECT_EQ(order, expected);
}

TEST_F(FrameLoopTest, FixedStepsFollowTheAccumulatedScaledTime) {
    GameObject::Create("probe")->AddComponent<PhaseProbe>();
    Step(1, 0.0f);  // Start; fixed updates begin with the next frame
    order.clear();
    Step(1, 0.05f);  // 3 fixed steps of 1/60
    // Captures order by reference, so a call counts what has been noted since the latest clear.
    auto fixedCount = [&] { return std::count(order.begin(), order.end(), "FixedUpdate"); };
    EXPECT_EQ(fixedCount(), 3);
    order.clear();
    Time::SetTimeScale(0.5f);
    // Each frame adds 1/120 s of scaled time, so the two together just fill one step of 1/60 s.
    Step(2, 1.0f / 60);  // half speed: one fixed step over two frames
    EXPECT_EQ(fixedCount(), 1);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60, 1e-7);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-7);
    order.clear();
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(fixedCount(), 0);
    // The unscaled clocks ignore the time scale: 0.05 s, then 2 and 10 frames of 1/60 s, make 0.25
    // s.
    EXPECT_NEAR(Time::unscaledTime(), 0.05f + 12.0f / 60, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.05f + 12.0f / 60, 1e-5);
}

TEST_F(FrameLoopTest, LongFrameIsCappedByTheMaximumDeltaTime) {
    // The cap applies to scaled time alone; the unscaled delta still reports the full 5 seconds.
    Step(1, 5.0f);
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6);
    EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6);
}

struct QuitProbe : Component {
    void OnApplicationQuit() override { Note("quit"); }
    void OnApplicationPause(bool p) override { Note(p ? "paused" : "resumed"); }
};

// Hooks are called straight from the Notify calls, as no frame is stepped here. Quit raises the
// request flag, and the quit hook runs once however often NotifyQuit is called.
TEST_F(FrameLoopTest, QuitAndPauseNotifications) {
    GameObject::Create("q")->AddComponent<QuitProbe>();
    Application::NotifyPause(true);
    Application::NotifyPause(true);  // no change, no call
    Application::NotifyPause(false);
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::NotifyQuit();
    Application::NotifyQuit();
    EXPECT_EQ(order, (std::vector<std::string>{"paused", "resumed", "quit"}));
}

}  // namespace
}  // namespace engine
