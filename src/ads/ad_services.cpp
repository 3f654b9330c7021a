#include "ads/ad_services.h"

#include "engine/core/process_state.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto {

int AdServices::state = AdServices::STATE_DISABLED;
bool AdServices::ad_completed = false;
int AdServices::pauses_seen = 0;

namespace {
void ResetStatics() {
    AdServices::state = AdServices::STATE_DISABLED;
    AdServices::ad_completed = false;
    AdServices::pauses_seen = 0;
}
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);
}  // namespace

void AdServices::Init() {
    StandInCalls::Record("AdServices::Init");
    state = STATE_LOADING_CONFIG;
}

void AdServices::Update() { StandInCalls::Record("AdServices::Update"); }

void AdServices::OnApllicationPaused() {
    StandInCalls::Record("AdServices::OnApllicationPaused");
    ++pauses_seen;
}

}  // namespace Kelvanto

namespace Kelvanto {

bool AdServices::CanShowAd(const std::string&) { return false; }

bool AdServices::ShowAd(const std::string& keyword, std::function<void(bool)>) { return CanShowAd(keyword); }

void AdServices::HidePanelAd(bool) {}

}  // namespace Kelvanto
