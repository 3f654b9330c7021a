#pragma once

#include <string>

namespace Kelvanto {

// The one entry for ad impressions (static): counts shown ads (not panels) in the save store under
// "total_ads_finished" and fans each impression out to attribution and app analytics.
// Main thread only; never fails its caller.
class AnalyticsHelper {
public:
    static constexpr const char* TOTAL_ADS_FINISHED_KEY = "total_ads_finished";

    // Called by the ad-network adapter base for every ad event; only "show" counts. `location` is
    // the placement keyword.
    static void TrackAdImpressions(const std::string& network_title, const std::string& event_type,
                                   const std::string& location, const std::string& ad_type);
    static void TrackAdImpressionEvent(const std::string& network_title, const std::string& ad_type,
                                       const std::string& count);
    static void TrackAdDayImpressionEvents(const std::string& network_title, const std::string& ad_type,
                                           const std::string& count);
};

}  // namespace Kelvanto
