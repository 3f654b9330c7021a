/*
 * Holds the registered services and a bounded queue of their lines in static members, and reads a
 * switch for each service from the save store. Log queues a line whatever the switch says; the
 * switch is looked up separately, through Name, SwitchKey and StoredSwitch in turn. Lines copies
 * matching messages out and leaves the queue as it was.
 */
#include "diagnostics/sdk_debug.h"

#include <exception>
#include <string>

#include "diagnostics/content_sdk_debugging.h"
#include "engine/core/process_state.h"
#include "foundation/saved_data.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto::Utils::Debug {

std::vector<SDKDebug::ServiceName> SDKDebug::activated_debug_services;
std::deque<SDKDebug::SDKLog> SDKDebug::logQueue;

namespace {
// Both containers are static, so without this callback their contents would carry over a
// process-state reset.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    SDKDebug::activated_debug_services.clear();
                                                    SDKDebug::logQueue.clear();
                                                }),
                                                true);
}  // namespace

void SDKDebug::InitDebugService(ServiceName service) {
    // The service root's start-up order trace.
    StandInCalls::Record("SDKDebug::InitDebugService(" + std::to_string(static_cast<int>(service)) + ")");
    // The page is told first, so during this call the list does not yet hold the new entry.
    Console::ContentSDKDebugging::InitDebugService(service);
    activated_debug_services.push_back(service);
}

void SDKDebug::Log(ServiceName service, const std::string& message) {
    // The line is added before trimming: with 50 waiting, the 51st pushes out the first.
    logQueue.push_back({service, message});
    while (logQueue.size() > kQueueLimit) logQueue.pop_front();
}

std::string SDKDebug::SwitchKey(ServiceName service) {
    return std::string("SDKDebugging_") + Name(service) + "_enabled";
}

int SDKDebug::StoredSwitch(ServiceName service) {
    try {
        // A missing key reads as 0, and a stored 2 also counts as off.
        return SavedData::GetInt(SwitchKey(service), 0) == 1 ? 1 : 0;
    } catch (const std::exception&) {
        return 0;  // a damaged switch reads as off (the page says nothing in the engine log)
    }
}

bool SDKDebug::IsServiceInTestMode(ServiceName service) { return StoredSwitch(service) == 1; }

// Changing a string here makes SwitchKey look under another key, so a switch the player had set
// would read as off.
const char* SDKDebug::Name(ServiceName service) {
    switch (service) {
        case ServiceName::KelvAds:
            return "KelvAds";
        case ServiceName::Chartboost:
            return "Chartboost";
        case ServiceName::SuperAwesome:
            return "SuperAwesome";
        case ServiceName::Kidoz:
            return "Kidoz";
        case ServiceName::IronSourceMediation:
            return "IronSourceMediation";
        case ServiceName::AdMobMediation:
            return "AdMobMediation";
        case ServiceName::ApplovinMAX:
            return "ApplovinMAX";
        case ServiceName::StatsTracker:
            return "StatsTracker";
        case ServiceName::HuaweiAds:
            return "HuaweiAds";
    }
    // Keeps SwitchKey well defined for a stray number, since a null pointer could not be appended
    // to its string.
    return "";
}

std::vector<std::string> SDKDebug::Lines(ServiceName service) {
    std::vector<std::string> out;
    for (const SDKLog& line : logQueue)
        if (line.service_name == service) out.push_back(line.message);
    return out;
}

}  // namespace Kelvanto::Utils::Debug
