#include "diagnostics/sdk_debug.h"

#include <string>

#include "engine/core/process_state.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto::Utils::Debug {

std::vector<SDKDebug::ServiceName> SDKDebug::activated_debug_services;
std::deque<SDKDebug::SDKLog> SDKDebug::logQueue;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    SDKDebug::activated_debug_services.clear();
                                                    SDKDebug::logQueue.clear();
                                                }),
                                                true);
}  // namespace

void SDKDebug::InitDebugService(ServiceName service) {
    StandInCalls::Record("SDKDebug::InitDebugService(" + std::to_string(static_cast<int>(service)) + ")");
    activated_debug_services.push_back(service);
}

void SDKDebug::Log(ServiceName service, const std::string& message) {
    logQueue.push_front({service, message});
    if (logQueue.size() > kQueueLimit) logQueue.pop_back();
}

bool SDKDebug::IsServiceInTestMode(ServiceName service) {
    const std::string key = std::string("SDKDebugging_") + Name(service) + "_enabled";
    try {
        return SavedData::GetInt(key, 0) == 1;
    } catch (const std::exception&) {
        return false;  // a damaged switch reads as off
    }
}

const char* SDKDebug::Name(ServiceName service) {
    switch (service) {
        case ServiceName::KelvAds: return "KelvAds";
        case ServiceName::Chartboost: return "Chartboost";
        case ServiceName::SuperAwesome: return "SuperAwesome";
        case ServiceName::Kidoz: return "Kidoz";
        case ServiceName::IronSourceMediation: return "IronSourceMediation";
        case ServiceName::AdMobMediation: return "AdMobMediation";
        case ServiceName::ApplovinMAX: return "ApplovinMAX";
        case ServiceName::StatsTracker: return "StatsTracker";
        case ServiceName::HuaweiAds: return "HuaweiAds";
    }
    return "";
}

std::vector<std::string> SDKDebug::Lines(ServiceName service) {
    std::vector<std::string> out;
    for (auto it = logQueue.rbegin(); it != logQueue.rend(); ++it)
        if (it->service_name == service) out.push_back(it->message);
    return out;
}

}  // namespace Kelvanto::Utils::Debug
