#pragma once

#include "engine/core/component.h"

namespace Kelvanto {

// Five quick taps while the debug console's pages are showing switch on the house's developer
// menu. The count falls by one every 5 s (also below zero: after a long pause more taps are
// needed).
class SecretButton : public engine::Component {
public:
    int clickCount = 0;
    int clickCountToActivate = 5;
    float timer = 5;

    // Bound to the button.
    void OnClick();
    void Update() override;
};

}  // namespace Kelvanto
