#include "diagnostics/sdk_debug.h"

#include <string>

#include "engine/core/process_state.h"
#include "foundation/stand_in_calls.h"

namespace Kelvanto::Utils::Debug {

std::vector<SDKDebug::ServiceName> SDKDebug::activated_debug_services;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { SDKDebug::activated_debug_services.clear(); }), true);
}  // namespace

void SDKDebug::InitDebugService(ServiceName service) {
    StandInCalls::Record("SDKDebug::InitDebugService(" + std::to_string(static_cast<int>(service)) + ")");
    activated_debug_services.push_back(service);
}

}  // namespace Kelvanto::Utils::Debug
