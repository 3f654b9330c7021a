#include "foundation/app_config.h"

#include "engine/core/process_state.h"
#include "engine/platform/device.h"
#include "foundation/stand_in_calls.h"
#include "foundation/system_utils.h"

namespace Kelvanto {

int AppConfig::state = AppConfig::STATE_LOADING;
std::string AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
std::string AppConfig::production_app_id = "1559";
std::string AppConfig::bundle_id_postfix = AppConfig::BUNDLE_ID_POSTFIX_FREE;
int AppConfig::account = AppConfig::ACCOUNT_KELVANTO;

namespace {
void ResetStatics() {
    AppConfig::state = AppConfig::STATE_LOADING;
    AppConfig::platform_name = AppConfig::PLATFORM_NAME_ANDROID;
    AppConfig::production_app_id = "1559";
    AppConfig::bundle_id_postfix = AppConfig::BUNDLE_ID_POSTFIX_FREE;
    AppConfig::account = AppConfig::ACCOUNT_KELVANTO;
}
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);
}  // namespace

void AppConfig::Init() {
    StandInCalls::Record("AppConfig::Init");
    state = STATE_LOADING;
    platform_name = engine::Device::Platform() == engine::RuntimePlatform::IPhonePlayer
                        ? PLATFORM_NAME_IOS
                        : PLATFORM_NAME_ANDROID;
    const std::string bundle = SystemUtils::GetBundleID();
    if (bundle.rfind(BUNDLE_ID_MORROWIX, 0) == 0)
        account = ACCOUNT_MORROWIX;
    else if (bundle.rfind(BUNDLE_ID_QUENDLE, 0) == 0)
        account = ACCOUNT_QUENDLE;
    else
        account = ACCOUNT_KELVANTO;
    if (auto dot = bundle.rfind('.'); dot != std::string::npos) bundle_id_postfix = bundle.substr(dot);
}

void AppConfig::Update() { StandInCalls::Record("AppConfig::Update"); }

}  // namespace Kelvanto
