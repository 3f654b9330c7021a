/*
 * Starts a set of services once and then steps them every frame, each call wrapped so that an
 * exception ends only that step. Awake settles which root is the live one before anything starts;
 * Update and the quit and pause hooks compare themselves with that instance and do nothing on
 * another root. Init and Update share the wrapper RunStep, and Update also hands it one flag per
 * step, kept between frames. The ad overlay follows the ad state read at the end of each Update.
 */
#include "foundation/kelvanto.h"

#include <exception>

#include "ads/ad_services.h"
#include "diagnostics/fps_tracker.h"
#include "diagnostics/integration_test_controller.h"
#include "diagnostics/sdk_debug.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/process_state.h"
#include "engine/platform/device.h"
#include "foundation/ab_testing.h"
#include "foundation/app_config.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

engine::Handle<Kelvanto> Kelvanto::instance;
engine::Handle<engine::Transform> Kelvanto::adOverlay;

namespace {
// Both handles are static and outlive any one root, so a process state reset empties them and the
// next root can claim the instance.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    Kelvanto::instance.Reset();
                                                    Kelvanto::adOverlay.Reset();
                                                }),
                                                true);
}  // namespace

// Defined here because the header only declares the two tracker types, and unique_ptr needs the
// full types to delete them.
Kelvanto::Kelvanto() = default;
Kelvanto::~Kelvanto() = default;

void Kelvanto::SetOverlay(bool active) {
    engine::Transform* overlay = adOverlay.Get();
    if (!overlay || overlay->gameObject()->activeSelf() == active) return;
    overlay->gameObject()->SetActive(active);
}

void Kelvanto::Awake() {
    // A second root (the intro scene loaded again) destroys its object at once and runs nothing.
    if (instance && instance.Get() != this) {
        engine::Object::DestroyImmediate(gameObject());
        return;
    }
    // The overlay is hidden and the instance claimed before Init, so the services start with both
    // statics in place.
    adOverlay = transform()->Find(AD_OVERLAY_NAME);
    SetOverlay(false);
    engine::ClaimPersistentInstance(instance, this);  // the instance, kept across scene loads
    Init();
}

bool Kelvanto::RunStep(const char* where, const char* step, const std::function<void()>& fn, bool* failing) {
    std::string error;
    try {
        fn();
        if (failing) *failing = false;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
    // With a flag, only the change from working to failing is logged: a step that fails in frames
    // 10 to 12, works in 13 and fails in 14 logs at 10 and 14. Without one, as in Init, every
    // failure is logged.
    if (!failing || !*failing)
        engine::Log::Error(std::string("Kelvanto::") + where + ": " + step + " failed with error: " + error);
    if (failing) *failing = true;
    return false;
}

void Kelvanto::Init() {
    engine::Log::Info("Bundle ID: " + SystemUtils::GetBundleID() + ", platform: " +
                      engine::Device::PlatformName() + ", package version: " + PACKAGE_VERSION);
    RunStep("Init", "SavedData::Init", [] { SavedData::Init(); });
    RunStep("Init", "AppConfig::Init", [] { AppConfig::Init(); });
    RunStep("Init", "ABTesting::Init", [] { ABTesting::Init(); });
    RunStep("Init", "AdServices::Init", [] { AdServices::Init(); });
    RunStep("Init", "GoogleAnalytics::Init", [] { GoogleAnalytics::Init(); });
    RunStep("Init", "FPSTracker::Init", [this] {
        fps_tracker = std::make_unique<FPSTracker>();
        fps_tracker->Init();
    });
    RunStep("Init", "IntegrationTestController::Init", [this] {
        integration_test_controller = std::make_unique<IntegrationTestController>();
        integration_test_controller->Init();
    });
    RunStep("Init", "GoogleAnalytics::TrackPageview", [] { GoogleAnalytics::TrackPageview("Loader"); });
    RunStep("Init", "SDKDebug::InitDebugService", [] {
        Utils::Debug::SDKDebug::InitDebugService(Utils::Debug::SDKDebug::ServiceName::StatsTracker);
    });
}

void Kelvanto::Update() {
    if (instance.Get() != this) return;
    FrameStep(0, "SavedData::Update", [] { SavedData::Update(); });
    FrameStep(1, "AppConfig::Update", [] { AppConfig::Update(); });
    FrameStep(2, "ABTesting::Update", [] { ABTesting::Update(); });
    FrameStep(3, "AdServices::Update", [] { AdServices::Update(); });
    FrameStep(4, "GoogleAnalytics::Update", [] { GoogleAnalytics::Update(); });
    FrameStep(5, "FPSTracker::Update", [this] {
        if (fps_tracker) fps_tracker->Update();
    });
    FrameStep(6, "IntegrationTestController::Update", [this] {
        if (integration_test_controller) integration_test_controller->Update();
    });
    // Comes after the AdServices step, so a state change made there reaches the overlay in the
    // same frame.
    SetOverlay(AdServices::state == AdServices::STATE_SHOWING_AD);
}

// `index` picks the step's own failure flag: it must be below kFrameSteps and not shared, or one
// step's success would clear another's failure.
void Kelvanto::FrameStep(int index, const char* step, const std::function<void()>& fn) {
    RunStep("Update", step, fn, &failingSteps[static_cast<size_t>(index)]);
}

void Kelvanto::OnApplicationQuit() {
    if (instance.Get() != this) return;
    RunStep("OnApplicationQuit", "SavedData::Save", [] { SavedData::Save(); });
}

void Kelvanto::OnApplicationPause(bool paused) {
    if (instance.Get() != this || !paused) return;
    RunStep("OnApplicationPause", "AdServices::OnApllicationPaused",
            [] { AdServices::OnApllicationPaused(); });
}

}  // namespace Kelvanto
