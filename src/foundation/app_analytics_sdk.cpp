#include "foundation/app_analytics_sdk.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace Kelvanto {
namespace {
class LoggingAppAnalyticsSdk : public IAppAnalyticsSdk {
public:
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
    static engine::ResettableState<SdkState> s;
    return s.Get();
}
}  // namespace

void RecordingAppAnalyticsSdk::LogEvent(const std::string& name,
                                        const std::vector<AppAnalyticsParameter>& parameters) {
    events.push_back({name, parameters});
}

IAppAnalyticsSdk& AppAnalyticsSdk::Get() {
    auto& s = S();
    if (!s.sdk) s.sdk = std::make_shared<LoggingAppAnalyticsSdk>();
    return *s.sdk;
}

void AppAnalyticsSdk::Set(std::shared_ptr<IAppAnalyticsSdk> sdk) { S().sdk = std::move(sdk); }

}  // namespace Kelvanto
