#include "ads/kelvanto_wrapper.h"

#include "diagnostics/sdk_debug.h"

namespace Kelvanto {
namespace {
using Utils::Debug::SDKDebug;
void Log(const std::string& line) { SDKDebug::Log(SDKDebug::ServiceName::KelvAds, line); }

// The log words of a unit type the network serves, or null.
const char* Words(const std::string& type) {
    if (type == AdData::TYPE_INTERSTITIAL) return "interstitial";
    if (type == AdData::TYPE_INTERSTITIAL_VIDEO) return "interstitial video";
    if (type == AdData::TYPE_VIDEO) return "video";
    if (type == AdData::TYPE_PANEL) return "panel";
    return nullptr;
}
}  // namespace

KelvantoWrapper::KelvantoWrapper() { service_id = SERVICE_KELVANTO; }

void KelvantoWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::KelvAds);
    state = STATE_ENABLED;
}

bool KelvantoWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const std::optional<AdPreferences>&) {
    if (!ad || ad->state != AdData::STATE_EMPTY) return false;
    const char* words = Words(ad->type);
    if (!words) return false;
    Log(std::string("KelvAds: Load ") + words + " ad");
    ad->SetStartedLoading();
    // Without the network every load ends as a no fill.
    Log(std::string("KelvAds: Event ") + words + " ad no fill");
    SetAdEmpty(std::nullopt, ad->type);
    return true;
}

bool KelvantoWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
    AdService::ShowAd(ad);
    return false;  // nothing of this network is ever loaded yet
}

void KelvantoWrapper::HidePanelAd(bool) { Log("KelvAds: Hide panel ad"); }

}  // namespace Kelvanto
