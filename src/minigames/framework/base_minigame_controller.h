#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "minigames/framework/reward_data.h"
#include "world/doll_types.h"
#include "world/scenes.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class PopupController;

// The frame every minigame scene shares (quiz board, clothes race, dance game): the fade from black
// when the scene opens, the pause dim, the end of a game with a win or lost popup, one continue per
// game for a rewarded ad (free with advertising disabled), a multiplied reward for an ad, the game's
// coins saved exactly once, restart, and the way back to the house with the between-scenes ad.
//
// Derived controllers run the base Awake first. Awake starts the fade from black; the fades, the
// text stamp and the ad callbacks belong to this component and stop with it. Popups are shown and
// hidden by activating their objects. Main thread only.
class BaseMinigameController : public engine::Component {
public:
    engine::Handle<PopupController> watchAdPopUp;
    engine::Handle<PopupController> winPopUp;
    engine::Handle<PopupController> loosePopUp;
    engine::Handle<PopupController> noAdsPopUp;
    engine::Handle<engine::Image> imgFade;
    engine::Handle<engine::Text> gameEndText;
    std::vector<std::string> highscoreTexts;
    std::vector<std::string> mediumScoreTexts;
    std::vector<std::string> lowScoreTexts;
    int defaultHighScore = 0;
    int defaultMediumScore = 0;
    engine::Handle<engine::GameObject> homeButton;
    engine::AnimationCurve animationCurve;  // easing of the text stamp (linear without keys)
    engine::Handle<engine::GameObject> fxGameOver;
    bool noAds = false;
    DollTypes playerTwirlet = DollTypes::Zarabel;
    bool doubledCoins = false;
    bool continueForAdUsed = false;
    bool isPaused = false;
    bool gameEndTextShown = false;
    bool rewardCollected = false;
    bool isLoadingScene = false;
    bool showingAd = false;
    float transitionDuration = 0.35f;
    float sceneStartTime = 0;

    void Awake() override;  // the creation callback

    virtual void LooseEndGame();
    virtual void HideHomeButton();
    virtual void WinEndGame();
    virtual void DisableControls() {}
    virtual void ShowWatchAdPopUp();
    virtual void UpdateCoinsText();
    virtual RewardData GenerateRewardData();
    virtual void ShowGameLostPopUp();
    virtual void ShowGameWinPopUp();
    virtual void PartialRestart();
    virtual void Restart();
    virtual void ToggleSounds() {}
    virtual void Pause();
    virtual void SaveCoinsOnManuallExit();
    virtual void ExitGame(bool manually);
    virtual void ExitGameManually() {}
    virtual void OnFadeOutComplete();
    virtual void OnFadeInComplete() {}
    virtual void SetGameEndText(int score, int highscore);
    virtual void PlayTextStampAnimation();

    void FadeOut(float duration);
    void FadeIn(float duration);
    void EndGame(bool win);
    void HideWatchAdPopUp();
    void HideNoAdsPopup();
    void UserHideWatchAdPopUp();
    void ShowAd();
    void DoubleCoins(bool isEndScreen, std::function<void()> onComplete);
    void SaveCoins();
    void LoadSceneAssync(Scenes scene);
    void LoadScene(Scenes scene);

protected:
    // The saved "Coins" plus amount; a stored text that is no number counts as 0 (logged), so a
    // damaged save never stops a restart or the way home.
    static void AddSavedCoins(int amount);
    static void ShowPopup(PopupController* popup, const RewardData* data);
    static void HidePopup(PopupController* popup);
    void SetDim(float alpha);

private:
    engine::Routine LoadSceneRoutine(Scenes scene);
};

}  // namespace game
