#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Kelvanto {

class FPSTracker;
class IntegrationTestController;

// The service root: starts the service layer and advances it once per frame. It sits in the intro
// scene, survives every later scene change and lives for the whole process; a second root (the intro
// scene loaded again) destroys itself when it is created, before it runs anything.
//
// Hooks: Awake (creation) claims the instance and runs Init; Update steps the services in a fixed
// order; OnApplicationQuit saves the store; OnApplicationPause(true) tells the ad mediation.
// A service whose Init or per-frame step throws is logged ("Kelvanto::Init: ..." or
// "Kelvanto::Update: ...") and the later services still run.
class Kelvanto : public engine::Component {
public:
    static constexpr const char* AD_OVERLAY_NAME = "AdOverlay";
    static constexpr const char* PACKAGE_VERSION = "2021-02-25";

    // The one live root; empty until the first root is created (a destroyed one reads as empty).
    static engine::Handle<Kelvanto> instance;
    // The root's direct child "AdOverlay", covering the screen while an ad shows; empty without one.
    static engine::Handle<engine::Transform> adOverlay;

    std::unique_ptr<FPSTracker> fps_tracker;
    std::unique_ptr<IntegrationTestController> integration_test_controller;

    Kelvanto();
    ~Kelvanto() override;

    // Shows or hides the overlay; nothing without one or when it is already so.
    static void SetOverlay(bool active);
    // Starts the services, in order (called once, from creation).
    void Init();

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    // Runs one service step; a throw is logged in the caller's words. Per-frame steps log a failure
    // once, and again only after the step has worked in between, so a broken service does not fill
    // the log at the frame rate.
    bool RunStep(const char* where, const char* step, const std::function<void()>& fn,
                 bool* failing = nullptr);

    void FrameStep(int index, const char* step, const std::function<void()>& fn);

    static constexpr int kFrameSteps = 7;
    std::array<bool, kFrameSteps> failingSteps{};
};

}  // namespace Kelvanto
