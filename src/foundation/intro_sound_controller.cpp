/*
 * Puts the intro clip on the audio source before playing it, if the handle still resolves.
 */
#include "foundation/intro_sound_controller.h"

namespace game {

void IntroSoundController::PlayIntroSound() {
    engine::AudioSource* source = audioPlayer.Get();
    if (!source) return;
    source->clip = intro;
    source->Play();
}

}  // namespace game
