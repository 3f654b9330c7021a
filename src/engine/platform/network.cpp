/*
 * Answers reachability from an override if one is set, otherwise from a setting in which anything
 * but "false" or "0" means reachable.
 */
#include "engine/platform/network.h"

#include "engine/core/process_state.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {
struct NetworkState {
    std::optional<bool> reachable;
};

NetworkState& State() {
    static ResettableState<NetworkState> s;
    return s.Get();
}
}  // namespace

bool Network::IsReachable() {
    // This tests the optional, not the bool inside, so an override of false returns here.
    if (const auto& set = State().reachable) return *set;
    const std::string setting = Settings::Get("network_reachable", "true");
    return !(setting == "false" || setting == "0");
}

void Network::SetReachable(std::optional<bool> reachable) { State().reachable = reachable; }

}  // namespace engine
