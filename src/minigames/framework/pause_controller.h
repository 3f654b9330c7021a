#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class AudioMixer;
class Button;
class Image;
}  // namespace engine

namespace game {

class BaseMinigameController;

// The minigames' pause panel: music and sound toggles (the choice kept in the preferences store
// as "Music" and "SFX"), both lowered by 5 dB while the panel is open, resume and home.
//
// The panel's object is active exactly while the minigame is paused: OnEnable applies the lowered
// volumes, OnDisable the normal ones (0 dB, or silence for a switched-off channel). Start binds the
// buttons. `mixer` defaults to the process's mixer. Main thread only.
class PauseController : public engine::Component {
public:
    static constexpr float kOpenDb = -5;
    static constexpr float kOffDb = -80;

    engine::Handle<BaseMinigameController> mnigameController;
    engine::Handle<engine::Button> btnResume;
    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::Button> btnMusic;
    engine::Handle<engine::Button> btnSound;
    engine::Handle<engine::Image> musicBtnImage;
    engine::Handle<engine::Image> soundBtnImage;
    std::shared_ptr<engine::Sprite> musicOnSprite;
    std::shared_ptr<engine::Sprite> musicOffSprite;
    std::shared_ptr<engine::Sprite> soundOnSprite;
    std::shared_ptr<engine::Sprite> soundOffSprite;
    engine::AudioMixer* mixer = nullptr;
    bool toggleMusicOn = true;
    bool toggleSFXOn = true;

    void ToggleMusic();
    void ToggleSFX();
    // Resume: the minigame's Pause toggles its pause and dim; the panel follows it.
    void PauseGame();
    // Home: the minigame leaves for the house its own way; the panel hides.
    void Home();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::AudioMixer* Mixer() const;
    void ShowSprites();
};

}  // namespace game
