#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace Kelvanto::Utils::Debug::Console {

// The hidden debug console. Only the part the ad layer calls exists yet: the one instance and the
// last-ad label (the pages, the unlock and the log capture come with the console itself).
//
// Awake: the first console becomes `instance`; a second one destroys its own object.
class DebugConsole : public engine::Component {
public:
    static engine::Handle<DebugConsole> instance;

    engine::Handle<engine::Text> textLastAdInfo;  // scene-set; may be empty
    std::string lastAdInfo;                       // what the label shows

    // Called by the ad adapters when an ad ends.
    void UpdateLastAdInfo(const std::string& network, const std::string& type, bool reward_given);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Kelvanto::Utils::Debug::Console
