#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "minigames/framework/base_minigame_controller.h"

namespace engine {
class Animator;
class AudioSource;
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class DanceCoinsBar;
class DanceTimer;
class DancingAnimationController;

// The dance game's controller on the minigame framework: the dancers' skins, the music, the camera
// moves, the coins of each finished pattern, the end on the clock with one continue, the result and
// the coins saved once.
//
// Awake: the framework's creation, the fade opaque, `instance`, the camera's animation taken and
// switched off. Start: skins, then after 2 s the dance music. Update: the developer keys R and E
// (developer mode only). Main thread only.
class DanceGameController : public BaseMinigameController {
public:
    static engine::Handle<DanceGameController> instance;

    engine::Prefab prefabCoin;
    engine::Handle<engine::GameObject> coinFX;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<DanceCoinsBar> coinsBar;
    engine::Handle<engine::GameObject> pauseButton;
    engine::Handle<DanceTimer> danceTimer;
    engine::Handle<engine::Animator> cameraAnimator;
    engine::Handle<engine::AudioSource> restModeMusic;
    bool gameEnd = false;
    bool tapToContinue = false;
    std::vector<engine::Handle<DancingAnimationController>> dancingDolls;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LooseEndGame() override;
    void HideHomeButton() override;
    RewardData GenerateRewardData() override;
    void ShowGameLostPopUp() override;
    void PartialRestart() override;
    void Pause() override;
    void SaveCoinsOnManuallExit() override;
    void ExitGame(bool manually) override;
    void ExitGameManually() override;

    void SetRandomSkins();
    void TurnOnRestModeMusic(bool enable);
    void EnableCameraAnimation();
    void PlayRestModeEffect();
    void SpawnCoinEffect();
    void AddCoins(std::optional<engine::Vector3> pos = std::nullopt);
    void PatternCompleted();
    void GameOver();

    // s: the landed coins rounded up.
    int Score() const;

private:
    void SetCameraAnimation(bool on);
    void ScalePauseButton(float to);
};

}  // namespace game
