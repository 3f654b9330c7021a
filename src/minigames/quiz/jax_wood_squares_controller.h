#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "minigames/framework/base_minigame_controller.h"
#include "minigames/quiz/combination_generator.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {
class PopupController;
}

namespace JaxWoodSquares {

class IconsSet;
class JaxWoodSquaresHP;
class JaxWoodSquaresPanelLights;

// The true/false quiz board's rules. The host speaks, the board shows two or three emoji and a
// statement, the player answers thumbs up (true) or down (false); a wrong answer costs a heart,
// three right answers win the prize (furniture gifts for the house), ten win the game, no hearts
// left ends it; before the prize one extra-heart offer by rewarded ad is made per game (not with
// advertising off). The framework's continue is never offered (continueForAdUsed is set at once).
//
// Awake (after the framework's) claims `instance`, binds and hides the answer buttons; Update
// cycles the stage colour. The reveal's steps are tweens of this component, so a restart or the way
// home (which end every tween) or leaving the scene stops them. Main thread only.
class JaxWoodSquaresController : public game::BaseMinigameController {
public:
    // Process state (reset with it).
    static engine::Handle<JaxWoodSquaresController> instance;

    static constexpr int kPrizeAt = 3;
    static constexpr int kWinAt = 10;
    static constexpr float kRevealTime = 2.3f;

    engine::Handle<game::PopupController> getHPPopup;
    engine::Handle<engine::Graphic> bgImage;  // the stage background whose colour cycles
    engine::Handle<IconsSet> twoIconsSet;
    engine::Handle<IconsSet> threeIconsSet;
    engine::Handle<engine::Text> questionField;
    engine::Handle<engine::Text> correctAnswerField;
    engine::Handle<engine::GameObject> correctIcon;
    engine::Handle<engine::GameObject> wrongIcon;
    engine::Handle<engine::Button> btnThumbsUp;
    engine::Handle<engine::Button> btnThumbsDown;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::CanvasGroup> correctAnswerCanvasGroup;
    engine::Handle<engine::GameObject> gameWinFX;
    engine::Handle<engine::GameObject> prizeWinFX;
    engine::Handle<engine::Text> gameWinText;
    engine::Handle<JaxWoodSquaresHP> hp;
    std::vector<engine::Handle<JaxWoodSquaresPanelLights>> panelLights;
    engine::Handle<engine::Image> giftFill;
    engine::Handle<engine::Image> coinsFill;
    bool isCorrectAnswer = false;
    bool gameEnd = false;
    engine::Handle<engine::RectTransform> bg;
    bool playerAnswer = false;
    bool giftCollected = false;
    std::vector<engine::Color32> colors{{167, 132, 145, 255}, {119, 88, 241, 255}, {205, 14, 142, 255},
                                        {16, 188, 121, 255},  {181, 15, 60, 255},  {91, 85, 160, 255}};
    float colorDelay = 0.9f;
    int colorIndex = 0;
    float t = 0;
    int questionID = 0;
    int correctCount = 0;
    int correctCountInRow = 0;
    bool isGiftCollected = false;
    std::vector<JaxWoodSquaresCombination> twoIconCombinations;
    std::vector<JaxWoodSquaresCombination> threeIconCombinations;

    // R(n): what n right answers pay (3 for none).
    static int Reward(int correct);
    // A reward after the double-coins ad: the multiplier's whole part, clamped to 30..5000.
    static int Doubled(int reward);

    int CorrecCount() const { return correctCountInRow; }

    void ShowRandomCombination();
    void OnThumbsUp();
    void OnThumbsDown();
    void EnableSelectionButtons();
    void HideSelectionButtons();
    void ShowCorrectAnswer(bool isFinal);
    void HideCorrectAnswer();
    void FillBars();
    void ChangeBackgroundColor();
    void CollectGift();
    // The extra-heart ad was completed (called by the extra-heart popup).
    virtual void AdHP();
    // The extra-heart offer ended without a reward (called by the same popup).
    virtual void CloseAdPopup();

    // The answer shown now is the one the player gave right.
    bool AnswerIsRight() const { return playerAnswer == isCorrectAnswer; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    game::RewardData GenerateRewardData() override;
    void ShowGameLostPopUp() override;
    void ShowGameWinPopUp() override;
    void Restart() override;
    void SaveCoinsOnManuallExit() override;
    void ExitGame(bool manually) override;
    void ExitGameManually() override;
    void SetGameEndText(int score, int highscore) override;
    void PlayTextStampAnimation() override;

private:
    void OnAnswer(bool thumbsUp);
    void SetButtonsInteractable(bool on);
    // The losing end: curtains, home button away, then the host's losing lines.
    void LosingEnd();
    // Ends a game whose question lists ran dry with what it earned.
    void EndWithoutQuestions();
    void AfterCurtains(void (JaxWoodSquaresController::*step)());
    void WinAfterTen();
    void WinAtPrizeLevel();
    void BetterLuck();
    bool DrawQuestion(JaxWoodSquaresCombination& out, bool& threeIcons);
    static int SavedInt(const char* key, int defaultValue);
    static void Track(const std::string& category, const std::string& action, const std::string& label,
                      int value);
    bool bonusScheduled_ = false;
};

}  // namespace JaxWoodSquares
