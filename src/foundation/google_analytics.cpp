#include "foundation/google_analytics.h"

#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

int GoogleAnalytics::state = GoogleAnalytics::STATE_DISABLED;
double GoogleAnalytics::time_from_last_call = 0;
std::vector<GoogleAnalytics::Hit> GoogleAnalytics::recorded;

namespace {
void ResetStatics() {
    GoogleAnalytics::state = GoogleAnalytics::STATE_DISABLED;
    GoogleAnalytics::time_from_last_call = 0;
    GoogleAnalytics::recorded.clear();
}
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);
}  // namespace

void GoogleAnalytics::Init() {
    StandInCalls::Record("GoogleAnalytics::Init");
    state = STATE_INITIALIZING;
}

void GoogleAnalytics::Update() {
    StandInCalls::Record("GoogleAnalytics::Update");
    time_from_last_call += engine::Time::deltaTime();
}

void GoogleAnalytics::TrackPageview(const std::string& page) {
    StandInCalls::Record("GoogleAnalytics::TrackPageview(" + page + ")");
    recorded.push_back({"screenview", page, std::nullopt, std::nullopt, NO_VALUE});
    time_from_last_call = 0;
}

void GoogleAnalytics::TrackEvent(const std::string& category, const std::optional<std::string>& action,
                                 const std::optional<std::string>& label, int value) {
    StandInCalls::Record("GoogleAnalytics::TrackEvent(" + category + ")");
    recorded.push_back({"event", category, action, label, value});
    time_from_last_call = 0;
}

}  // namespace Kelvanto
