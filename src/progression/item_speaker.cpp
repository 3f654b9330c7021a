/*
 * Keeps the shared touch from OnTouch and polls it in Update, since no call announces the finger's
 * lift.
 */
#include "progression/item_speaker.h"

#include "world/sound_controller.h"
#include "world/ui_animated_button.h"

namespace game {

void ItemSpeaker::OnTouch(std::shared_ptr<KelvTouch> newTouch) {
    if (!newTouch) return;
    // Held by a finger already: two fingers press it once.
    if (kelvTouch && kelvTouch->active && !kelvTouch->ended()) return;
    if (UIAnimatedButton* button = btn.Get()) button->clicked = true;
    kelvTouch = std::move(newTouch);
    // The finger is stored before the listeners run, so one that leads back into OnTouch finds the
    // button held.
    onClick.Invoke();
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(SoundsFX::ButtonClick);
}

void ItemSpeaker::Update() {
    if (!kelvTouch || (kelvTouch->active && !kelvTouch->ended())) return;
    kelvTouch.reset();
    if (UIAnimatedButton* button = btn.Get()) button->clicked = false;
}

}  // namespace game
