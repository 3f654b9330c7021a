#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Kelvanto {

// Sends the web-analytics event "Played for <N> minutes" each time the total play time passes
// another five minutes (milestones of earlier launches are not sent again). One live instance,
// persistent; a second one destroys itself when it starts.
//
// When things run: Start (first frame) claims the instance; Update, once per frame, sends at most
// one milestone.
class AnalyticsWrapper : public engine::Component {
public:
    static constexpr int MINUTES_TRACK_INTERVAL = 5;
    static engine::Handle<AnalyticsWrapper> instance;

    int last_minutes_tracked = 0;

    void Start() override;
    void Update() override;

    // The once-only event hook of the game; sends nothing.
    static void TrackEventOnce(const std::string& key, const std::optional<std::string>& action = std::nullopt,
                               const std::optional<std::string>& label = std::nullopt, int value = 0);
};

}  // namespace Kelvanto
