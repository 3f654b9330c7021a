/*
 * Forwards a small set of named events to the attribution SDK behind one shared flag, initialized.
 * Init must get through with a key and a secret before anything is sent; until then the event
 * methods return early. The two flags are static and so shared by the process, while the
 * first-open countdown belongs to each component and runs down in its Update.
 */
#include "foundation/singular_wrapper.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "foundation/attribution_sdk.h"
#include "foundation/saved_data.h"

namespace Kelvanto {

bool SingularWrapper::initialized = false;
bool SingularWrapper::first_open_tracked = false;

namespace {
// A process-state reset clears both flags, so Init can start the SDK again.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    SingularWrapper::initialized = false;
                                                    SingularWrapper::first_open_tracked = false;
                                                }),
                                                true);
}  // namespace

void SingularWrapper::Init(const std::string& key, const std::string& secret) {
    if (initialized) return;
    IAttributionSdk& sdk = AttributionSdk::Get();
    // Leaves initialized false, so a later call with both values can still start the SDK.
    if (key.empty() || secret.empty()) {
        initialized = false;
        sdk.StopAllTracking();
        return;
    }
    // An earlier call with an empty key or secret may have stopped tracking.
    if (sdk.IsAllTrackingStopped()) sdk.ResumeAllTracking();
    sdk.SetCredentials(key, secret);
    sdk.LimitDataSharing(true);
    sdk.TrackingUnder13();
    sdk.Start();
    // Set before AppOpenEvent, which goes through TrackEvent and would otherwise be dropped.
    initialized = true;
    engine::Log::Info("Singular initialized");
    AppOpenEvent();
}

void SingularWrapper::TrackEvent(const std::string& name) {
    if (!initialized) return;
    AttributionSdk::Get().Event(name, {});
}

void SingularWrapper::AppOpenEvent() { TrackEvent("app_open"); }
void SingularWrapper::FirstAppOpenEvent() { TrackEvent("first_open"); }

void SingularWrapper::TrackAdImpressionEvent(const std::string& network, const std::string& type,
                                             const std::string& count) {
    if (!initialized) return;
    AttributionSdk::Get().Event("ad_finished", {{"ad_network", network}, {"ad_type", type}, {"finished_count", count}});
}

void SingularWrapper::TrackMonetisedAdImpressionEvent(const std::string& network, const std::string& type,
                                                      const std::string& /*count*/) {
    if (!initialized) return;
    // The own network and this one are not paid impressions.
    if (network == "Kelvanto" || network == "Chartboost") return;
    AttributionSdk::Get().Event("ad_finished_monetised", {{"ad_network", network}, {"ad_type", type}});
}

void SingularWrapper::OnConversionValueUpdated(int value) {
    engine::Log::Info("Singular updated conversion value to " + std::to_string(value));
}

void SingularWrapper::Update() {
    if (!initialized) return;
    // The countdown is tested before it is lowered, so the event goes out on the frame after the
    // one that took it below zero.
    if (!first_open_tracked && SavedData::first_run && first_open_timeout < 0) {
        FirstAppOpenEvent();
        first_open_tracked = true;
    } else {
        first_open_timeout -= engine::Time::deltaTime();
    }
}

}  // namespace Kelvanto
