/*
 * Chooses the address of the privacy page and opens it in the in-app browser. A link from the
 * loaded configuration wins; otherwise the account selects a deployment setting. An empty result
 * means no page is available, and Show then logs a warning instead of opening the browser.
 */
#include "foundation/privacy_policy_controller.h"

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "foundation/app_config.h"

namespace Kelvanto {

namespace {
// Trailing slashes are dropped because the callers append a path that starts with one. A value
// made only of slashes ends up empty and counts as unset.
std::string Host(const char* key) {
    std::string host = engine::Settings::Get(key);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}
}  // namespace

std::string PrivacyPolicyController::GetPrivacyPolicyURL() {
    if (AppConfig::state == AppConfig::STATE_LOADED && !AppConfig::settings.privacy_policy_link.empty())
        return AppConfig::settings.privacy_policy_link;
    switch (AppConfig::account) {
        case AppConfig::ACCOUNT_MORROWIX: {
            const std::string host = Host(HOST_MORROWIX_SETTING);
            return host.empty() ? "" : host + "/privacy_policy/embedded";
        }
        // Used exactly as set, with no path added and no slashes trimmed.
        case AppConfig::ACCOUNT_QUENDLE: return engine::Settings::Get(URL_QUENDLE_SETTING);
        default: {
            const std::string host = Host(HOST_KELVANTO_SETTING);
            return host.empty() ? "" : host + "/privacy_policy/embeded";
        }
    }
}

InAppBrowserOptions PrivacyPolicyController::GetWebViewPadding() { return {}; }

void PrivacyPolicyController::Show() {
    const std::string url = GetPrivacyPolicyURL();
    if (url.empty()) {
        engine::Log::Warning("PrivacyPolicyController: no privacy page address is set");
        return;
    }
    InAppBrowserOptions options = GetWebViewPadding();
    options.hidesHistoryButtons = true;
    InAppBrowser::Get().OpenURL(url, options);
}

void HandlePrivacyPolicy::ShowPrivacyPolicy() { PrivacyPolicyController::Show(); }

}  // namespace Kelvanto
