#pragma once

#include <vector>

namespace Kelvanto::Utils::Debug {

// The SDK debugging log. For now a stand-in with the log's names: services register, nothing is
// shown yet.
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

    // Registered services in registration order (one registered twice is listed twice).
    static std::vector<ServiceName> activated_debug_services;

    static void InitDebugService(ServiceName service);
};

}  // namespace Kelvanto::Utils::Debug
