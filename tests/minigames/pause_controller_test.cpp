/*
 * Checks the pause panel against the audio mixer, the saved settings and the game behind it. The
 * fixture builds the panel by hand with four buttons and two images, and a counting game stands
 * behind it to record the calls it gets. A test opens the panel, presses buttons and reads the
 * volumes: -80 is switched off, -5 is lowered while the panel is open, and 0 is full volume after
 * closing.
 */
#include "minigames/framework/pause_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "minigames/framework/base_minigame_controller.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::AudioMixer;
using engine::GameObject;

// The overrides only count, so a press on Home leaves no scene and the test can read how often the
// panel called the game.
class CountingGame : public BaseMinigameController {
public:
    int exits = 0;
    int soundToggles = 0;
    void ExitGameManually() override { ++exits; }
    void ToggleSounds() override { ++soundToggles; }
};

class PausePanelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game = GameObject::Create("Game")->AddComponent<CountingGame>();
        panelObject = GameObject::Create("PausePanel");
        panelObject->SetActive(false);  // the panel is open only while the game is paused
        // Added while its object is inactive, so the panel does not wake before the controller,
        // buttons, images and sprites below are assigned.
        panel = panelObject->AddComponent<PauseController>();
        panel->mnigameController = game;
        auto button = [this](const char* name) {
            return GameObject::Create(name, panelObject->transform())->AddComponent<engine::Button>();
        };
        panel->btnResume = button("Resume");
        panel->btnHome = button("Home");
        panel->btnMusic = button("Music");
        panel->btnSound = button("Sound");
        panel->musicBtnImage = panel->btnMusic->gameObject()->AddComponent<engine::Image>();
        panel->soundBtnImage = panel->btnSound->gameObject()->AddComponent<engine::Image>();
        panel->musicOnSprite = engine::Sprites::Get("UI/MusicOn");
        panel->musicOffSprite = engine::Sprites::Get("UI/MusicOff");
        panel->soundOnSprite = engine::Sprites::Get("UI/SoundOn");
        panel->soundOffSprite = engine::Sprites::Get("UI/SoundOff");
    }
    // The game's pause button.
    void Open() {
        game->Pause();
        panelObject->SetActive(true);
        Step();
    }
    static float Db(const char* parameter) {
        // Starts at 1, a value no test expects, so a parameter the mixer does not know cannot pass
        // for a correct volume.
        float value = 1;
        EXPECT_TRUE(AudioMixer::main()->GetFloat(parameter, value));
        return value;
    }

    CountingGame* game = nullptr;
    GameObject* panelObject = nullptr;
    PauseController* panel = nullptr;
};

TEST_F(PausePanelTest, MusicOffStaysSilentWhileOpenTurnedOnItIsLoweredAndClosingRestoresFullVolume) {
    // Has to be saved before Open, because the panel applies the setting as it opens. The "SFX"
    // key is left unset, which counts as on: hence -5 and the on sprite below.
    engine::PlayerPrefs::SetInt("Music", 0);
    Open();
    EXPECT_EQ(Db("MusicVolume"), -80);
    EXPECT_EQ(Db("SFXVolume"), -5);
    EXPECT_EQ(panel->musicBtnImage->sprite, panel->musicOffSprite);
    EXPECT_EQ(panel->soundBtnImage->sprite, panel->soundOnSprite);
    panel->btnMusic->Press();
    EXPECT_EQ(Db("MusicVolume"), -5);
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", 0), 1);
    EXPECT_EQ(panel->musicBtnImage->sprite, panel->musicOnSprite);
    EXPECT_EQ(game->soundToggles, 1);
    panel->btnResume->Press();
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(panelObject->activeSelf()) << "resuming closes the panel";
    EXPECT_EQ(Db("MusicVolume"), 0);
    EXPECT_EQ(Db("SFXVolume"), 0);
}

TEST_F(PausePanelTest, SoundSwitchedOffInThePanelStaysOffAfterClosing) {
    Open();
    panel->btnSound->Press();
    EXPECT_EQ(Db("SFXVolume"), -80);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SFX", 1), 0);
    EXPECT_EQ(panel->soundBtnImage->sprite, panel->soundOffSprite);
    panel->btnResume->Press();
    // Closing restores full volume only for what is switched on: the effects stay at -80 while the
    // music goes from -5 back to 0.
    EXPECT_EQ(Db("SFXVolume"), -80);
    EXPECT_EQ(Db("MusicVolume"), 0);
}

TEST_F(PausePanelTest, HomeLeavesThroughTheGameAndHidesThePanel) {
    Open();
    panel->btnHome->Press();
    EXPECT_EQ(game->exits, 1);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(Db("MusicVolume"), 0);
}

}  // namespace
}  // namespace game
