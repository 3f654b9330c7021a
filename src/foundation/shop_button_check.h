#pragma once

#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace Kelvanto {

// Disables its claim button whenever its object becomes active.
class ShopButtonCheck : public engine::Component {
public:
    engine::Handle<engine::Button> claimButton;
    int id = 0;  // not read

    void OnEnable() override;
};

}  // namespace Kelvanto
