/*
 * Checks two frame rate reporters through the analytics hits they record. The first is stepped by
 * hand after each frame and reports at minute marks. The second is a component in a scene: it
 * waits, measures a short window, and saves a flag so that its report goes out once per install.
 * The scene tests therefore read the saved data and the console lines as well as the hits. The
 * last group loads the house, where the same component reports, and taps a hidden button that
 * counts only while the console is showing.
 */
#include "diagnostics/fps_tracker.h"

#include <gtest/gtest.h>

#include "diagnostics/console_test_support.h"
#include "diagnostics/scene_fps_tracker.h"
#include "diagnostics/secret_button.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "progression/house_room_fixture.h"
#include "scenes/debug_console_scene.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

// A power of two, so float sums of it are exact and 64 frames make exactly one second. That is
// what lets the averages be compared with 64 without a tolerance.
constexpr float kFrame64 = 1.0f / 64;
using Hit = GoogleAnalytics::Hit;

// Picks by name, so that other recorded events cannot shift the indexes the tests use.
std::vector<Hit> FpsHits() {
    std::vector<Hit> out;
    for (const Hit& h : GoogleAnalytics::recorded)
        if (h.name == "FPS") out.push_back(h);
    return out;
}

class FPSTrackerTest : public testsupport::EngineTest {
protected:
    // `seconds` of 1/64 s frames, the tracker stepped after each one as the root does.
    void Run(double seconds) {
        // The 0.5 rounds to the nearest frame: 59.9 s gives 3834 frames (59.91 s), and 0.2 s more
        // gives 13, which ends at 60.11 s, just past the first minute.
        for (int i = 0; i < static_cast<int>(seconds * 64 + 0.5); ++i) {
            Step(1, kFrame64);
            // The silence clock is moved by hand, and before Update, so the tracker sees a value
            // that includes the current frame.
            GoogleAnalytics::time_from_last_call += kFrame64;
            tracker.Update();
        }
    }
    FPSTracker tracker;
};

TEST_F(FPSTrackerTest, ReportsAfterTheFirstAndFifthMinuteAndLaterOnlyAfterSilence) {
    tracker.Init();
    Run(59.9);
    EXPECT_TRUE(FpsHits().empty());
    Run(0.2);
    ASSERT_EQ(FpsHits().size(), 1u);
    EXPECT_EQ(FpsHits()[0], (Hit{"event", "FPS", "After 1 min", std::nullopt, 64}));

    // Minutes 2 to 4: web analytics was busy (sent something in the last 300 s).
    GoogleAnalytics::time_from_last_call = 0;
    // Goes from 60.1 s to 300.1 s. The silence clock starts at 0 and reaches at most 240, so the
    // marks at 2, 3 and 4 minutes send nothing, while the fifth minute reports regardless.
    Run(240);
    EXPECT_EQ(FpsHits().size(), 2u);
    EXPECT_EQ(FpsHits()[1], (Hit{"event", "FPS", "After 5 min", std::nullopt, 64}));

    // Minute 6 after 300 s of silence: the last minute's average.
    GoogleAnalytics::time_from_last_call = 300;
    Run(60);
    ASSERT_EQ(FpsHits().size(), 3u);
    EXPECT_EQ(FpsHits()[2], (Hit{"event", "FPS", "Minute 6", std::nullopt, 64}));
}

// 59.5 and 60.5 lie on either side of 60, the even number, so both give 60; rounding halves up
// would turn 60.5 into 61. Infinity must give 0, because converting it to an int is undefined.
TEST(FPSTrackerRoundingTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(FPSTracker::RoundHalfEven(59.5), 60);
    EXPECT_EQ(FPSTracker::RoundHalfEven(60.5), 60);
    EXPECT_EQ(FPSTracker::RoundHalfEven(60.51), 61);
    EXPECT_EQ(FPSTracker::RoundHalfEven(1.0 / 0.0), 0);
}

// A test scene with a tracker, as scene data places one.
class SceneFPSTrackerTest : public diagtest::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        RegisterScene();
    }
    // Clears the build list first, so a repeated call leaves one entry. It is a separate method
    // because a test that relaunches has to register the scene again.
    static void RegisterScene() {
        engine::SceneManager::ClearBuild();
        engine::SceneManager::AddToBuild("TrackedScene", [](engine::Scene&) {
            engine::GameObject::Create("Tracker")->AddComponent<SceneFPSTracker>();
        });
    }
    void Load() {
        engine::SceneManager::LoadScene("TrackedScene");
        Step(1, kFrame64);
    }
    // Truncates to whole frames, unlike the rounding in the other fixture: 9.9 s gives 633 frames
    // and 0.2 s gives 12.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) Step(1, kFrame64);
    }
};

TEST_F(SceneFPSTrackerTest, MeasuresTenSecondsFiveSecondsInAndReportsOncePerInstall) {
    Load();
    Run(5);
    EXPECT_EQ(CountLines("[info] Started measuring FPS for 'TrackedScene'"), 1);
    // With the frame from Load this makes 1 + 320 + 633 = 954 frames (14.9 s), short of the 5 s
    // delay plus 10 s window. The next 12 frames pass 960, which is 15 s.
    Run(9.9f);
    EXPECT_TRUE(FpsHits().empty());
    Run(0.2f);
    ASSERT_EQ(FpsHits().size(), 1u);
    EXPECT_EQ(FpsHits()[0], (Hit{"event", "FPS", "TrackedScene (Android)", "64", 64}));
    EXPECT_EQ(SavedData::GetInt("tracked FPS_TrackedScene (Android)", 0), 1);
    EXPECT_EQ(CountLines("[info] FPS tracked successfully for 'TrackedScene'"), 1);

    // The saved flag outlives the relaunch but the recorded hits do not, so an empty list at the
    // end proves that nothing was sent a second time.
    RelaunchWithConsole();
    RegisterScene();
    Load();
    Run(16);
    EXPECT_EQ(CountLines("[info] FPS already tracked in 'TrackedScene'"), 1);
    EXPECT_TRUE(FpsHits().empty());
}

TEST_F(SceneFPSTrackerTest, WithTheConsoleOpenTheResultIsShownNotStored) {
    Unlock();
    Load();
    Run(15.2f);
    EXPECT_TRUE(FpsHits().empty());
    EXPECT_FALSE(SavedData::HasKey("tracked FPS_TrackedScene (Android)"));
    const std::string message = "'TrackedScene' average FPS: 64. Measure duration: 10s.";
    EXPECT_EQ(CountLines("[info] " + message), 1);
    ASSERT_TRUE(SceneFPSTracker::instance->debugText);
    // The label is hidden by deactivating its object, not by destroying it, so this pointer can
    // still be read after the 10 s.
    engine::Text* label = SceneFPSTracker::instance->debugText.Get();
    EXPECT_EQ(label->text, message);
    EXPECT_EQ(label->fontSize, 30);
    EXPECT_EQ(label->fontStyle, engine::FontStyle::Bold);
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    Run(10.1f);
    EXPECT_FALSE(label->gameObject()->activeInHierarchy()) << "shown for 10 s";
}

TEST_F(SceneFPSTrackerTest, StoppingBeforeAnyMeasuredFrameReportsNothing) {
    Load();
    SceneFPSTracker* tracker = SceneFPSTracker::instance.Get();
    tracker->StartMeasuring(0, "Custom place");
    Step(1, kFrame64);
    ASSERT_TRUE(tracker->measuringInProgress);
    // Puts the tracker back to the state before its first measured frame, where an average would
    // be 0 divided by 0. Stopping must then send no hit and leave the saved flag unset, so that a
    // later measurement can still report.
    tracker->framesElapsed = 0;
    tracker->measureTime = 0;
    tracker->StopMeasuring(true);
    EXPECT_FALSE(tracker->measuringInProgress);
    EXPECT_TRUE(FpsHits().empty());
    EXPECT_FALSE(tracker->IsAlreadyTracked()) << "the once-per-install report is not spent";
    EXPECT_EQ(tracker->GetTrackingActionName(), "Custom place (Android)");
}

TEST_F(SceneFPSTrackerTest, ASecondTrackerDestroysItself) {
    Load();
    SceneFPSTracker* first = SceneFPSTracker::instance.Get();
    engine::GameObject::Create("Second")->AddComponent<SceneFPSTracker>();
    Step();
    EXPECT_EQ(SceneFPSTracker::instance.Get(), first);
    EXPECT_EQ(CountLines("[warning] Found another SceneFPSTracker instance, destroying this script..."), 1);
}

// The house carries a tracker and the console's secret button reaches its developer menu.
class HouseDiagnosticsTest : public game::testing::HouseRoomTest {
protected:
    void SetUp() override {
        HouseRoomTest::SetUp();
        // The setting holds the digest of the word, not the word itself, and is written before the
        // console is built. The tests later enter the plain word to open the console.
        engine::Settings::Set(Utils::Debug::Console::DebugConsole::KEY_SETTING,
                              Utils::Debug::Console::DebugConsole::Digest("unlock"));
        game::BuildDebugConsole();
    }
    static Utils::Debug::Console::DebugConsole* Console() {
        return Utils::Debug::Console::DebugConsole::instance.Get();
    }
    static SecretButton* Secret() { return engine::GameObject::FindObjectOfType<SecretButton>(true); }
};

TEST_F(HouseDiagnosticsTest, TheHouseReportsItsFrameRateOnce) {
    LoadHouse();
    for (int i = 0; i < 16 * 64; ++i) Step(1, kFrame64);
    ASSERT_EQ(FpsHits().size(), 1u);
    EXPECT_EQ(FpsHits()[0], (Hit{"event", "FPS", "Game (Android)", "64", 64}));
    EXPECT_EQ(Kelvanto::SavedData::GetInt("tracked FPS_Game (Android)", 0), 1);
}

TEST_F(HouseDiagnosticsTest, FiveTapsWithTheConsoleShowingSwitchOnTheDeveloperMenu) {
    LoadHouse();
    SecretButton* secret = Secret();
    ASSERT_TRUE(secret);
    // Taps made while the console is closed are not counted, so these five give no head start to
    // the five that follow. No frame runs between taps, so the timed fall cannot take any away
    // either.
    for (int i = 0; i < 5; ++i) secret->OnClick();
    EXPECT_FALSE(world().devMenu) << "the console is closed";
    EXPECT_EQ(secret->clickCount, 0);

    Console()->OnInputEnd("unlock");
    ASSERT_TRUE(Console()->ConsoleShowing());
    for (int i = 0; i < 4; ++i) secret->OnClick();
    EXPECT_FALSE(world().devMenu);
    secret->OnClick();
    EXPECT_TRUE(world().devMenu);
    EXPECT_EQ(secret->clickCount, 0);
}

TEST_F(HouseDiagnosticsTest, WithoutAHouseATapDoesNothing) {
    Console()->OnInputEnd("unlock");
    Step();
    SecretButton* secret = Secret();
    ASSERT_TRUE(secret);
    // Six taps with the console open, one more than the house needs, yet the count stays at 0.
    for (int i = 0; i < 6; ++i) secret->OnClick();
    EXPECT_EQ(secret->clickCount, 0);
}

TEST_F(HouseDiagnosticsTest, TheCountFallsEveryFiveSecondsBelowZeroToo) {
    Console()->OnInputEnd("unlock");
    Step();
    SecretButton* secret = Secret();
    // Two five second falls fit into 10.1 s, so the count goes from 0 to -1 to -2; it is not held
    // at zero.
    StepSeconds(10.1f);
    EXPECT_EQ(secret->clickCount, -2);
}

}  // namespace
}  // namespace Kelvanto
