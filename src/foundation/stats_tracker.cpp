#include "foundation/stats_tracker.h"

#include "engine/core/log.h"
#include "engine/net/url.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "foundation/app_config.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

namespace {
// Present after the first character, as the adapter base builds its addresses.
bool Carries(const std::string& url, const char* key) {
    const size_t at = url.find(key);
    return at != std::string::npos && at > 0;
}
}  // namespace

std::string StatsTracker::CompleteUrl(const std::string& url) {
    std::string out = url;
    if (!Carries(out, "&platform=")) out += "&platform=" + engine::Url::EscapeDataString(AppConfig::platform_name);
    if (!Carries(out, "&bundle_id=")) out += "&bundle_id=" + engine::Url::EscapeDataString(SystemUtils::GetBundleID());
    if (!Carries(out, "&app_version="))
        out += "&app_version=" + engine::Url::EscapeDataString(engine::Device::AppVersion());
    return out;
}

void StatsTracker::CallUrl(const std::string& url) {
    if (!AppConfig::settings.ad_tracker_enabled) return;
    const std::string address = CompleteUrl(url);
    auto request = engine::WebRequest::Get(address);
    // The SDK debugging log has no line list yet; the line goes to the engine log meanwhile.
    engine::Log::Info("StatsTracker CallUrl (url: " + address + ")");
    if (request->isDone() && (request->isConnectionError() || request->isProtocolError()))
        engine::Log::Error("Error while requesting url: " + address + " with error: " + request->error());
    engine::WebRequests::Forget(std::move(request));
}

}  // namespace Kelvanto
