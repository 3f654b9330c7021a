/*
 * Turns one ad event into a stored running total and a set of analytics calls. The total is read,
 * raised and saved first, then handed on as text, so the impression events and the first-day event
 * carry the same number. The day figures go out only when a first launch time is known.
 */
#include "foundation/analytics_helper.h"

#include <cmath>
#include <exception>

#include "engine/platform/wall_clock.h"
#include "foundation/firebase_wrapper.h"
#include "foundation/saved_data.h"
#include "foundation/singular_wrapper.h"

namespace Kelvanto {

void AnalyticsHelper::TrackAdImpressions(const std::string& network_title, const std::string& event_type,
                                         const std::string& /*location*/, const std::string& ad_type) {
    try {
        if (event_type.empty() || ad_type == "panel") return;
        if (event_type != "show") return;  // "click", "finished" and others send nothing
        const int total = SavedData::GetInt(TOTAL_ADS_FINISHED_KEY, 0) + 1;
        // Saved before the sends: if a tracker throws, the impression stays counted and the next
        // one gets a new number.
        SavedData::SetInt(TOTAL_ADS_FINISHED_KEY, total);
        const std::string count = std::to_string(total);
        TrackAdImpressionEvent(network_title, ad_type, count);
        TrackAdDayImpressionEvents(network_title, ad_type, count);
    } catch (...) {
        // Counting impressions never fails the ad flow.
    }
}

void AnalyticsHelper::TrackAdImpressionEvent(const std::string& network_title, const std::string& ad_type,
                                             const std::string& count) {
    SingularWrapper::TrackAdImpressionEvent(network_title, ad_type, count);
    SingularWrapper::TrackMonetisedAdImpressionEvent(network_title, ad_type, count);
    FirebaseWrapper::TrackAdImpressionEvent(network_title, ad_type, count);
}

void AnalyticsHelper::TrackAdDayImpressionEvents(const std::string& /*network_title*/,
                                                 const std::string& /*ad_type*/, const std::string& count) {
    if (!(SavedData::first_launch_timestamp > 0)) return;
    const double now = engine::WallClock::UtcNow().ToUnixSeconds();
    // 86400 seconds make a day, so 100000 s after first launch is 1.157, cut to day 1. A clock set
    // back by less than a day also truncates to 0 and counts as day 0.
    const double days = std::trunc((now - SavedData::first_launch_timestamp) / 86400.0);
    if (days < 0) return;
    const int whole = static_cast<int>(days);
    FirebaseWrapper::TrackAdImpressionDay(std::to_string(whole));
    FirebaseWrapper::TrackAdFirst24hImpressions(whole, count);
}

}  // namespace Kelvanto
