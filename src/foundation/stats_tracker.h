#pragma once

#include <string>

namespace Kelvanto {

// Sends the ad tracker requests that the ad-network adapter base builds, completed with the
// platform, bundle id and app version (each only if the address does not carry it yet; the added
// values are percent-encoded as data). Fire-and-forget; silent while the configuration's
// `ad_tracker_enabled` is false. Main thread only.
class StatsTracker {
public:
    static void CallUrl(const std::string& url);
    // The completed address CallUrl sends.
    static std::string CompleteUrl(const std::string& url);
};

}  // namespace Kelvanto
