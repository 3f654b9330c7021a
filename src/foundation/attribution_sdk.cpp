/*
 * Hands out the attribution SDK in use and builds a logging one on first need when none was set.
 * Get and Set share one resettable slot, so calls made through Get reach whatever was set last.
 */
#include "foundation/attribution_sdk.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace Kelvanto {
namespace {
class LoggingAttributionSdk : public RecordingAttributionSdk {
public:
    void Start() override {
        RecordingAttributionSdk::Start();
        engine::Log::Info("Attribution: start");
    }
    void StopAllTracking() override {
        RecordingAttributionSdk::StopAllTracking();
        engine::Log::Info("Attribution: all tracking stopped");
    }
    // Unlike the two overrides above, this skips the base method, so EventNames() on this object
    // stays empty.
    void Event(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        std::string line = "Attribution: event " + name;
        for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
        engine::Log::Info(line);  // not kept: a long run would grow without end
    }
};

struct SdkState {
    std::shared_ptr<IAttributionSdk> sdk;
};
SdkState& S() {
    static engine::ResettableState<SdkState> s;
    return s.Get();
}
}  // namespace

std::vector<std::string> RecordingAttributionSdk::EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

// Fetch the reference anew for each use: Set or a reset can drop the last owner of the object
// behind it.
IAttributionSdk& AttributionSdk::Get() {
    auto& s = S();
    if (!s.sdk) s.sdk = std::make_shared<LoggingAttributionSdk>();
    return *s.sdk;
}

void AttributionSdk::Set(std::shared_ptr<IAttributionSdk> sdk) { S().sdk = std::move(sdk); }

}  // namespace Kelvanto
