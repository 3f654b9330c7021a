#pragma once

#include <optional>

namespace engine {

// Whether the device can reach the internet right now. A desktop is taken as always reachable;
// the setting "network_reachable" ("false" or "0") makes it unreachable, so the no-network paths
// can be tried by hand, and tests set it directly. Main thread only; ProcessState::ResetAll drops
// what a test set.
class Network {
public:
    static bool IsReachable();
    // A test's answer; nullopt goes back to the setting.
    static void SetReachable(std::optional<bool> reachable);
};

}  // namespace engine
