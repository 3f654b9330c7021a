#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace Kelvanto::Utils::Debug {

// The SDK debugging log: ad network adapters and the ad tracker register as debuggable services
// and write step-by-step lines about their SDK. The lines wait in a queue until the debug console's
// SDK log page takes them (ContentSDKDebugging); the switches on the console's SDK debugging page,
// kept in the save store, decide which services' lines are visible there. Nothing is written to
// the engine log or sent anywhere.
//
// The queue keeps only the newest kQueueLimit lines, oldest first: players never open the page,
// and a run must not grow it for ever. Main thread only; ProcessState::ResetAll empties it.
class SDKDebug {
public:
    // The value names are part of saved keys.
    enum class ServiceName {
        KelvAds = 0,
        Chartboost = 1,
        SuperAwesome = 2,
        Kidoz = 3,
        IronSourceMediation = 4,
        AdMobMediation = 5,
        ApplovinMAX = 6,
        StatsTracker = 7,
        HuaweiAds = 8,
    };
    static constexpr int kServiceCount = 9;

    struct SDKLog {
        ServiceName service_name;
        std::string message;
    };

    static constexpr size_t kQueueLimit = 50;

    // Registered services in registration order (one registered twice is listed twice).
    static std::vector<ServiceName> activated_debug_services;
    // Lines not yet taken by the SDK log page, oldest first.
    static std::deque<SDKLog> logQueue;

    // Registers a service; with the console's SDK debugging page in place its switch row appears at once.
    static void InitDebugService(ServiceName service);
    // Queues a line (the oldest is dropped beyond kQueueLimit).
    static void Log(ServiceName service, const std::string& message);
    // Whether the service's stored switch ("SDKDebugging_<name>_enabled") is 1; a damaged value reads 0.
    static bool IsServiceInTestMode(ServiceName service);
    // The enumeration value's name ("IronSourceMediation"); empty for a number outside the enumeration.
    static const char* Name(ServiceName service);
    // "SDKDebugging_" + name + "_enabled".
    static std::string SwitchKey(ServiceName service);
    // The stored switch of a service (0 or 1; anything else or a damaged value reads 0).
    static int StoredSwitch(ServiceName service);
    // The queued messages of one service, oldest first (for tests and diagnostics).
    static std::vector<std::string> Lines(ServiceName service);
};

}  // namespace Kelvanto::Utils::Debug
