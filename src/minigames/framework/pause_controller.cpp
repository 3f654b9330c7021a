/*
 * Connects the pause panel's buttons to the stored sound choices, the mixer and the minigame.
 * Activating the panel reads the choices into the two toggle fields, which then drive the volumes
 * and the button pictures until the panel closes. Resuming and leaving go through the minigame
 * controller, and hiding the panel brings the normal volumes back through OnDisable.
 */
#include "minigames/framework/pause_controller.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "minigames/framework/base_minigame_controller.h"
#include "world/sound_controller.h"

namespace game {
namespace {
void PlayClick() {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(SoundsFX::ButtonClick, 1);
}
}  // namespace

engine::AudioMixer* PauseController::Mixer() const { return mixer ? mixer : engine::AudioMixer::main(); }

void PauseController::Start() {
    engine::Handle<PauseController> self(this);
    auto bind = [&self](const engine::Handle<engine::Button>& button, void (PauseController::*fn)()) {
        // A button that is not set is skipped. The listener keeps a handle, so a click after the
        // controller is gone does nothing.
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (PauseController* c = self.Get()) (c->*fn)();
            });
    };
    bind(btnMusic, &PauseController::ToggleMusic);
    bind(btnSound, &PauseController::ToggleSFX);
    bind(btnHome, &PauseController::Home);
    bind(btnResume, &PauseController::PauseGame);
}

void PauseController::OnEnable() {
    // A player without a stored choice gets 1, so both channels start switched on.
    toggleMusicOn = engine::PlayerPrefs::GetInt("Music", 1) == 1;
    toggleSFXOn = engine::PlayerPrefs::GetInt("SFX", 1) == 1;
    Mixer()->SetFloat("MusicVolume", toggleMusicOn ? kOpenDb : kOffDb);
    Mixer()->SetFloat("SFXVolume", toggleSFXOn ? kOpenDb : kOffDb);
    ShowSprites();
}

void PauseController::OnDisable() {
    Mixer()->SetFloat("MusicVolume", toggleMusicOn ? 0 : kOffDb);
    Mixer()->SetFloat("SFXVolume", toggleSFXOn ? 0 : kOffDb);
}

void PauseController::ShowSprites() {
    if (engine::Image* image = musicBtnImage.Get()) image->sprite = toggleMusicOn ? musicOnSprite : musicOffSprite;
    if (engine::Image* image = soundBtnImage.Get()) image->sprite = toggleSFXOn ? soundOnSprite : soundOffSprite;
}

void PauseController::ToggleMusic() {
    PlayClick();
    toggleMusicOn = !toggleMusicOn;
    // The panel is open during a toggle, so switching on gives the lowered level; OnDisable raises
    // it to 0 dB later.
    Mixer()->SetFloat("MusicVolume", toggleMusicOn ? kOpenDb : kOffDb);
    engine::PlayerPrefs::SetInt("Music", toggleMusicOn ? 1 : 0);
    ShowSprites();
    // Told last, when the mixer and the stored choice already hold the new state that an override
    // might read.
    if (BaseMinigameController* game = mnigameController.Get()) game->ToggleSounds();
}

void PauseController::ToggleSFX() {
    PlayClick();
    toggleSFXOn = !toggleSFXOn;
    Mixer()->SetFloat("SFXVolume", toggleSFXOn ? kOpenDb : kOffDb);
    engine::PlayerPrefs::SetInt("SFX", toggleSFXOn ? 1 : 0);
    ShowSprites();
    if (BaseMinigameController* game = mnigameController.Get()) game->ToggleSounds();
}

void PauseController::PauseGame() {
    PlayClick();
    BaseMinigameController* game = mnigameController.Get();
    if (game) game->Pause();
    // Read after Pause has flipped the flag: a resumed game closes the panel. Without a minigame
    // the panel closes too.
    gameObject()->SetActive(game && game->isPaused);
}

void PauseController::Home() {
    if (BaseMinigameController* game = mnigameController.Get()) game->ExitGameManually();
    gameObject()->SetActive(false);
}

}  // namespace game
