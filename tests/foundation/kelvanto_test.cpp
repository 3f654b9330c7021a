/*
 * Drives the root component through start-up, frame steps, pause, quit and failing services, and
 * checks what it calls and in which order. StandInCalls records each service call by name and runs
 * an observer during the call, so a test can sample other state at that moment or throw from
 * inside it. A test makes the root with CreateRoot, advances frames with Step and compares the
 * record with kInitCalls or kFrameCalls. The record keeps growing, so it is cleared before a phase
 * that is compared whole. The save store, the ad state and the overlay are static and are read or
 * set directly.
 */
#include "foundation/kelvanto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "foundation/google_analytics.h"
#include "foundation/save_test_support.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {
namespace {

class KelvantoTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // Recording is on before any root exists, because the start-up calls happen while the
        // component is being added.
        StandInCalls::SetRecording(true);
    }
    // A root as the intro scene holds it, with its overlay child unless told otherwise.
    static Kelvanto* CreateRoot(bool withOverlay = true) {
        // The overlay child has to exist before the component is added: start-up runs inside
        // AddComponent, and the tests read adOverlay and the record right after it, without a
        // step.
        engine::GameObject* go = engine::GameObject::Create("Kelvanto");
        if (withOverlay) engine::GameObject::Create(Kelvanto::AD_OVERLAY_NAME, go->transform());
        return go->AddComponent<Kelvanto>();
    }
    // Gives null instead of dereferencing an empty handle, so a test can assert on the result
    // first.
    static engine::GameObject* Overlay() {
        return Kelvanto::adOverlay ? Kelvanto::adOverlay->gameObject() : nullptr;
    }
};

// Compared as a whole, so a missing, extra or swapped call fails. The save store is not in this
// list or the next; its place is checked through the observer.
const std::vector<std::string> kInitCalls = {
    "AppConfig::Init",
    "ABTesting::Init",
    "AdServices::Init",
    "GoogleAnalytics::Init",
    "FPSTracker::Init",
    "IntegrationTestController::Init",
    "GoogleAnalytics::TrackPageview(Loader)",
    "SDKDebug::InitDebugService(7)",
};
const std::vector<std::string> kFrameCalls = {
    "AppConfig::Update",       "ABTesting::Update",  "AdServices::Update",
    "GoogleAnalytics::Update", "FPSTracker::Update", "IntegrationTestController::Update",
};

TEST_F(KelvantoTest, StartsTheServicesThenStepsThemInOrder) {
    // Both start values fail their checks if the observed call never comes: false for the start,
    // and -1 is not above 0 for the step.
    bool storeReadyAtConfig = false;
    double playTimeAtConfigUpdate = -1;
    StandInCalls::SetObserver([&](const std::string& call) {
        if (call == "AppConfig::Init") storeReadyAtConfig = SavedData::initialized;
        if (call == "AppConfig::Update") playTimeAtConfigUpdate = SavedData::total_play_time;
    });
    // Start-up has finished when this returns, which is why the record can be compared before the
    // first step.
    Kelvanto* root = CreateRoot();
    EXPECT_EQ(Kelvanto::instance.Get(), root);
    EXPECT_EQ(StandInCalls::Calls(), kInitCalls);
    EXPECT_TRUE(storeReadyAtConfig) << "the save store starts first";
    EXPECT_EQ(
        lines().front(),
        "[info] Bundle ID: com.kelvanto.partyhouse, platform: LinuxPlayer, package version: 2021-02-25");
    EXPECT_EQ(GoogleAnalytics::recorded.front().name, "Loader");
    EXPECT_EQ(
        Utils::Debug::SDKDebug::activated_debug_services,
        std::vector<Utils::Debug::SDKDebug::ServiceName>{Utils::Debug::SDKDebug::ServiceName::StatsTracker});
    EXPECT_TRUE(root->fps_tracker && root->integration_test_controller);
    // The root's object sits in the persistent scene, so replacing the active scene does not take
    // it away.
    EXPECT_EQ(root->gameObject()->scene().handle, engine::SceneManager::persistentScene().handle);

    StandInCalls::Clear();
    Step();
    EXPECT_EQ(StandInCalls::Calls(), kFrameCalls);
    EXPECT_GT(playTimeAtConfigUpdate, 0) << "the save store steps first";
}

TEST_F(KelvantoTest, ASecondRootDestroysItselfAtOnceAndRunsNothing) {
    Kelvanto* first = CreateRoot();
    // By then the ad mediation has read the configuration (its networks register for SDK
    // debugging as they start, which the record shows).
    Step(3);
    EXPECT_TRUE(AdServices::ad_services_initialized);
    StandInCalls::Clear();
    const int sessions = SavedData::session_num;

    // A handle, because the component is destroyed during its own creation: the handle then tests
    // false, where a raw pointer would dangle.
    engine::Handle<Kelvanto> second = CreateRoot();
    EXPECT_FALSE(second) << "gone in the frame it was made";
    EXPECT_EQ(Kelvanto::instance.Get(), first);
    EXPECT_TRUE(StandInCalls::Calls().empty()) << "no second start";
    EXPECT_EQ(SavedData::session_num, sessions);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Kelvanto>().size(), 1u);
    // The second root came with an overlay child of its own; the shared handle must still point to
    // a living one after that root is gone.
    EXPECT_TRUE(Overlay()) << "the first root keeps its overlay";

    Step();
    // If the second root were still stepping, the record would hold twelve entries instead of six.
    EXPECT_EQ(StandInCalls::Calls(), kFrameCalls) << "stepped once per frame";
}

TEST_F(KelvantoTest, OverlayShowsExactlyWhileAnAdIsOnScreen) {
    CreateRoot();
    ASSERT_TRUE(Overlay());
    EXPECT_FALSE(Overlay()->activeSelf()) << "hidden from the start";
    // An adapter with an ad on screen keeps the mediation in its showing state.
    auto showing = std::make_shared<AdService>();
    showing->state = AdService::STATE_SHOWING_AD;
    // The order covers both edges, showing to hidden and back, and ends with two hidden states in
    // a row.
    for (int state : {AdServices::STATE_SHOWING_AD, AdServices::STATE_ENABLED, AdServices::STATE_SHOWING_AD,
                      AdServices::STATE_DISABLED, AdServices::STATE_LOADING_CONFIG}) {
        AdServices::state = state;
        AdServices::active_service = state == AdServices::STATE_SHOWING_AD ? showing : nullptr;
        Step();
        EXPECT_EQ(Overlay()->activeSelf(), state == AdServices::STATE_SHOWING_AD) << state;
    }
}

TEST_F(KelvantoTest, WithoutAnOverlayChildNothingIsShown) {
    CreateRoot(false);
    EXPECT_FALSE(Kelvanto::adOverlay);
    AdServices::state = AdServices::STATE_SHOWING_AD;
    Step();
    // Asking for the overlay directly must also be harmless when there is none.
    Kelvanto::SetOverlay(true);
    EXPECT_FALSE(Kelvanto::adOverlay);
}

TEST_F(KelvantoTest, QuitSavesThePauseDoesNot) {
    CreateRoot();
    // Leaves an unsaved change, so that the file and the modified flag show whether a save took
    // place.
    SavedData::SetInt("Coins", 12);
    const std::string before = Read(SavedData::SAVED_DATA_FILE);

    auto pauses = [] {
        return std::count(StandInCalls::Calls().begin(), StandInCalls::Calls().end(), "AdServices::OnApllicationPaused");
    };
    engine::Application::NotifyPause(true);
    EXPECT_EQ(pauses(), 1);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(pauses(), 1) << "resuming does nothing";
    EXPECT_EQ(Read(SavedData::SAVED_DATA_FILE), before);
    EXPECT_TRUE(SavedData::has_modifications);

    engine::Application::NotifyQuit();
    EXPECT_FALSE(SavedData::has_modifications);
    // Looks for the key in the file text: the cleared flag alone would not prove that the value
    // was written.
    EXPECT_NE(Read(SavedData::SAVED_DATA_FILE).find("\"k\":\"Coins\""), std::string::npos);
}

TEST_F(KelvantoTest, AServiceThatThrowsIsLoggedAndTheOthersStillRun) {
    std::string failing = "AppConfig::Init";
    // Captures `failing` by reference, so changing the string later moves the failure to another
    // call without a new observer.
    StandInCalls::SetObserver([&](const std::string& call) {
        if (call == failing) throw std::runtime_error("boom");
    });
    CreateRoot();
    // The failing call is in the record too, and the seven after it still follow.
    EXPECT_EQ(StandInCalls::Calls(), kInitCalls);
    EXPECT_EQ(CountLines("[error] Kelvanto::Init: AppConfig::Init failed with error: boom"), 1);

    // A per-frame step that keeps failing is logged once, and again after it has worked in between.
    failing = "ABTesting::Update";
    StandInCalls::Clear();
    Step(3);
    EXPECT_EQ(StandInCalls::Calls().size(), 3 * kFrameCalls.size()) << "the later steps still run";
    EXPECT_EQ(CountLines("[error] Kelvanto::Update: ABTesting::Update failed with error: boom"), 1);
    // No call has an empty name, so the next frame succeeds throughout and the same failure may be
    // logged again.
    failing.clear();
    Step();
    failing = "ABTesting::Update";
    Step();
    EXPECT_EQ(CountLines("[error] Kelvanto::Update: ABTesting::Update failed with error: boom"), 2);
}

}  // namespace
}  // namespace Kelvanto
