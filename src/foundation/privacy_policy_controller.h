#pragma once

#include <string>

#include "engine/core/component.h"
#include "foundation/in_app_browser.h"

namespace Kelvanto {

// Opens the privacy page in the in-app browser (static). The address is the configuration's
// `privacy_policy_link` once loaded and not empty; otherwise the account's built-in page, from the
// deployment settings: "privacy_host_kelvanto" + "/privacy_policy/embeded" (the maker),
// "privacy_host_morrowix" + "/privacy_policy/embedded" (account 1) and "privacy_url_quendle"
// (account 2, a whole address). Nothing opens when the address is empty (logged). Main thread only.
class PrivacyPolicyController {
public:
    static constexpr const char* HOST_KELVANTO_SETTING = "privacy_host_kelvanto";
    static constexpr const char* HOST_MORROWIX_SETTING = "privacy_host_morrowix";
    static constexpr const char* URL_QUENDLE_SETTING = "privacy_url_quendle";

    static void Show();
    static std::string GetPrivacyPolicyURL();
    static InAppBrowserOptions GetWebViewPadding();
};

// Bound to a button in scene data.
class HandlePrivacyPolicy : public engine::Component {
public:
    void ShowPrivacyPolicy();
};

}  // namespace Kelvanto
