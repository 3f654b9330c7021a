#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace Kelvanto::Utils::Debug {

// The SDK debugging log: ad network adapters and the ad tracker register as debuggable services
// and write step-by-step lines about their SDK. The lines wait in a queue (newest first) until the
// debug console's SDK log page takes them; that page does not exist yet, so for now the queue is
// all there is (tests read it). Nothing is written to the engine log or sent anywhere.
// Main thread only; ProcessState::ResetAll empties it.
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

    struct SDKLog {
        ServiceName service_name;
        std::string message;
    };

    // Lines waiting for the SDK log page, newest first. Without the page nobody takes them, so the
    // oldest are dropped beyond this many.
    static constexpr size_t kQueueLimit = 1000;

    // Registered services in registration order (one registered twice is listed twice).
    static std::vector<ServiceName> activated_debug_services;
    static std::deque<SDKLog> logQueue;

    static void InitDebugService(ServiceName service);
    static void Log(ServiceName service, const std::string& message);
    // Whether the service's stored switch ("SDKDebugging_<name>_enabled") is 1.
    static bool IsServiceInTestMode(ServiceName service);
    // The enumeration value's name ("IronSourceMediation").
    static const char* Name(ServiceName service);
    // The queued messages of one service, oldest first (for tests and diagnostics).
    static std::vector<std::string> Lines(ServiceName service);
};

}  // namespace Kelvanto::Utils::Debug
