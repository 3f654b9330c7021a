/*
 * Turns the button off on each OnEnable, skipping a null handle.
 */
#include "foundation/shop_button_check.h"

#include "engine/ui/button.h"

namespace Kelvanto {

void ShopButtonCheck::OnEnable() {
    if (engine::Button* b = claimButton.Get()) b->SetInteractable(false);
}

}  // namespace Kelvanto
