/*
 * Holds the process-wide slot for the app-analytics SDK and the default that fills it. Callers
 * reach the slot through Shared or Get, which create the logging default on first use; Set swaps
 * in another implementation. The recording variant keeps its events in memory instead of writing
 * them out.
 */
#include "foundation/app_analytics_sdk.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace Kelvanto {
namespace {
class LoggingAppAnalyticsSdk : public IAppAnalyticsSdk {
public:
    void SetAnalyticsCollectionEnabled(bool on) override {
        engine::Log::Info(std::string("App analytics collection: ") + (on ? "on" : "off"));
    }
    void LogEvent(const std::string& name, const std::vector<AppAnalyticsParameter>& parameters) override {
        std::string line = "App analytics event: " + name;
        for (const auto& p : parameters) line += " " + p.name + "=" + p.value;
        engine::Log::Info(line);
    }
};

struct SdkState {
    std::shared_ptr<IAppAnalyticsSdk> sdk;
};
SdkState& S() {
    // Built on first call, so the slot does not depend on the order in which static objects are
    // initialised.
    static engine::ResettableState<SdkState> s;
    return s.Get();
}
}  // namespace

const char* AppAnalyticsDependencyStatusName(AppAnalyticsDependencyStatus status) {
    switch (status) {
        case AppAnalyticsDependencyStatus::Available: return "Available";
        case AppAnalyticsDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case AppAnalyticsDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case AppAnalyticsDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case AppAnalyticsDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case AppAnalyticsDependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case AppAnalyticsDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case AppAnalyticsDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "UnavailableOther";
}

void RecordingAppAnalyticsSdk::LogEvent(const std::string& name,
                                        const std::vector<AppAnalyticsParameter>& parameters) {
    events.push_back({name, parameters});
}

// Names come back in the order logged, with repeats kept.
std::vector<std::string> RecordingAppAnalyticsSdk::EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

std::shared_ptr<IAppAnalyticsSdk> AppAnalyticsSdk::Shared() {
    auto& s = S();
    // An empty slot means "use the default", which is why setting nullptr is enough to go back to
    // it.
    if (!s.sdk) s.sdk = std::make_shared<LoggingAppAnalyticsSdk>();
    return s.sdk;
}

// The reference does not keep the SDK alive. Code that may outlast a Set or a reset, such as work
// on another thread, should hold the pointer from Shared.
IAppAnalyticsSdk& AppAnalyticsSdk::Get() { return *Shared(); }

void AppAnalyticsSdk::Set(std::shared_ptr<IAppAnalyticsSdk> sdk) { S().sdk = std::move(sdk); }

}  // namespace Kelvanto
