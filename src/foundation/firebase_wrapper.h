#pragma once

#include <string>

#include "engine/core/component.h"
#include "foundation/app_analytics_sdk.h"

namespace Kelvanto {

// Starts the app-analytics SDK (app_analytics_sdk.h) and sends ad impression, milestone and day
// events. When its object starts, the SDK's dependency check runs on a worker thread; its
// continuation comes back to the main thread through engine::MainThreadQueue (the frame after the
// check ends, at the earliest). Events before the SDK is initialised are dropped.
//
// When things run: Start (first frame) marks the object persistent and starts the check; the static
// Track operations run on the main thread and do nothing while `firebase_initialized` is false.
class FirebaseWrapper : public engine::Component {
public:
    static bool firebase_initialized;

    AppAnalyticsDependencyStatus dependency_status = AppAnalyticsDependencyStatus::UnavailableOther;
    bool app = false;  // the SDK's default app was taken

    void Start() override;

    static bool is_initialized() { return firebase_initialized; }
    static void TrackGenericEvent(const std::string& name);
    static void TrackAdImpressionEvent(const std::string& network, const std::string& type, const std::string& count);
    static void TrackAdImpressionMilestoneEvents(const std::string& count);
    static void TrackAdImpressionDay(const std::string& day);
    static void TrackAdFirst24hImpressions(int days_since_install, const std::string& count);

    // Waits for a dependency check still running (tests, shutdown).
    static void JoinWorker();

private:
    void OnDependencyCheck(AppAnalyticsDependencyStatus status);
};

}  // namespace Kelvanto
