#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace Kelvanto {

// Web analytics of the whole game. For now a stand-in with the service's names: page views and
// events are kept in `recorded` (nothing is sent) so that callers can be checked.
class GoogleAnalytics {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_INITIALIZING = 1;
    static constexpr int STATE_ENABLED = 2;
    static constexpr int STATE_SKIPPED = 3;
    // An event value that stands for "no value".
    static constexpr int NO_VALUE = INT_MIN;

    struct Hit {
        std::string type;  // "screenview" or "event"
        std::string name;  // the page, or the event's category
        std::optional<std::string> action;
        std::optional<std::string> label;
        int value = NO_VALUE;
        bool operator==(const Hit&) const = default;
    };

    static int state;
    static double time_from_last_call;  // seconds since the last hit
    static std::vector<Hit> recorded;

    // Called once by the service root, after the ad mediation.
    static void Init();
    // Called by the service root every frame.
    static void Update();
    static void TrackPageview(const std::string& page);
    // An absent action or label is left out; NO_VALUE means no value.
    static void TrackEvent(const std::string& category,
                           const std::optional<std::string>& action = std::nullopt,
                           const std::optional<std::string>& label = std::nullopt, int value = NO_VALUE);
};

}  // namespace Kelvanto
