/*
 * Hides the bound panel and plays the click; either step is skipped when its object is gone.
 */
#include "progression/ui_button_close_popup_on_click.h"

#include "progression/popup_base.h"
#include "world/sound_controller.h"

namespace game {

void UIButtonClosePopupOnClick::Close() {
    if (PopupBase* panel = popup.Get()) panel->Hide();
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(SoundsFX::ButtonClick);
}

}  // namespace game
