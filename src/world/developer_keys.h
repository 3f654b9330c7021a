#pragma once

namespace game {

// Keyboard shortcuts meant for developers (a key that steps a colour, opens a popup, grants
// something) work only in developer mode, because a desktop has a real keyboard: the deployment
// setting "developer_keys" is "true" (or "1"), or the house's developer menu is open.
class DeveloperKeys {
public:
    static bool On();
};

}  // namespace game
