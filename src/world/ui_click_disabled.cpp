/*
 * Plays a sound for a click only when the object has a canvas group that is not interactable;
 * otherwise the click does nothing here.
 */
#include "world/ui_click_disabled.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "world/sound_controller.h"

namespace game {

void UIClickDisabled::OnPointerClick(engine::PointerEventData&) {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group || group->interactable) return;
    if (SoundController* sound = SoundController::instance.Get()) sound->PlaySound(Sounds::NotEnough);
}

}  // namespace game
