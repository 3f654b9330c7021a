#pragma once

#include <string>

namespace Kelvanto {

// The app configuration loader. For now a stand-in with the loader's names: it derives the platform,
// the account and the bundle-id postfix at Init, and stays in STATE_LOADING (there is no document to
// load yet), so the services that wait for the configuration keep waiting.
class AppConfig {
public:
    static constexpr int STATE_LOADING = 0;
    static constexpr int STATE_LOADED = 1;
    static constexpr int STATE_FAILED = 2;
    static constexpr int STATE_DISABLED = 3;

    static constexpr int ACCOUNT_KELVANTO = 0;
    static constexpr int ACCOUNT_MORROWIX = 1;
    static constexpr int ACCOUNT_QUENDLE = 2;

    static constexpr const char* PACKAGE_VERSION = "2021-02-25";
    static constexpr const char* BUNDLE_ID_POSTFIX_FREE = ".free";
    static constexpr const char* BUNDLE_ID_POSTFIX_FULL = ".full";
    static constexpr const char* PLATFORM_NAME_ANDROID = "android";
    static constexpr const char* PLATFORM_NAME_IOS = "ios";
    static constexpr const char* BUNDLE_ID_KELVANTO = "com.kelvanto.app";
    static constexpr const char* BUNDLE_ID_MORROWIX = "com.morrowix";
    static constexpr const char* BUNDLE_ID_QUENDLE = "com.quendle";

    static int state;
    static std::string platform_name;
    static std::string production_app_id;
    static std::string bundle_id_postfix;
    static int account;

    // Called once by the service root, after the save store.
    static void Init();
    // Called by the service root every frame.
    static void Update();
};

}  // namespace Kelvanto
