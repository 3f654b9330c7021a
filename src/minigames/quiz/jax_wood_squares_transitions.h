#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class SkeletonAnimation;
class Text;
class Tween;
}  // namespace engine

namespace JaxWoodSquares {

class JaxWoodSquaresLightsFade;

// Helpers the quiz's board and host share. MoveAnchoredY tweens an element's anchored y (its x
// stays free for others) with the element as target, so it ends with it; SetShown (de)activates an
// object that may be gone.
engine::Tween MoveAnchoredY(engine::RectTransform* rect, float y, float duration);
void SetShown(const engine::Handle<engine::GameObject>& go, bool shown);

// One line of the host: a text in one of the two bubbles for `duration` seconds, or an icon
// instead of the text.
struct SpeechBubble {
    std::string text;
    engine::Handle<engine::Text> textField;  // which bubble (its parent is the bubble panel)
    float duration = 1;
    engine::Handle<engine::GameObject> icon;
};

// The quiz's presentation: the host doll that slides up and speaks in bubbles, the curtains, the
// title bar, the skip button and the sequences that open and close every phase of the quiz.
//
// Awake claims `instance`, hides the board, takes the doll's place and starts the curtains idling;
// Start speaks the introduction (short after a restart) and starts the quiz music; Update takes a
// press of the primary pointer as "hurry" (the current wait ends) and the developer keys W and P.
// Speeches and countdowns are routines of this component, tweens have it as their target, so all of
// it ends with the scene. `hostObject` (the doll and its bubbles) is shown and hidden, never this
// component's own object. Main thread only.
class JaxWoodSquaresTransitions : public engine::Component {
public:
    // Process state (reset with it).
    static engine::Handle<JaxWoodSquaresTransitions> instance;

    engine::Handle<engine::SkeletonAnimation> curtainsSkeAnim;
    std::string curtainsIdle = "curtainsIdle";
    std::string curtainsOpen = "curtainsOpen";
    std::string curtainsClose = "curtainsClose";
    engine::Handle<engine::GameObject> homeButton;
    engine::Handle<engine::Button> skipButton;
    engine::Handle<engine::GameObject> jaxWoodSquares;  // the quiz panel
    engine::Handle<engine::RectTransform> titleBar;
    engine::Handle<engine::GameObject> hostObject;
    engine::Handle<engine::RectTransform> doll;
    engine::Vector2 dollStartPos;
    engine::Vector2 dollHidePos{0, -1369};
    engine::Handle<engine::Text> leftBubble;
    engine::Handle<engine::Text> rightBubble;
    std::vector<engine::Handle<engine::GameObject>> wonderFaces;
    bool showingWonderFaces = false;
    float delay = 0;
    float coroutineDelay = 0;
    bool skip = false;
    std::vector<SpeechBubble> introductionSpeech;
    std::vector<SpeechBubble> introductionSpeechShort;
    std::vector<SpeechBubble> correctAnswerReactionA;
    std::vector<SpeechBubble> correctAnswerReactionB;
    std::vector<SpeechBubble> correctAnswerReactionC;
    std::vector<SpeechBubble> oneLeftTillGifReactionA;
    std::vector<SpeechBubble> oneLeftTillGifReactionB;
    std::vector<SpeechBubble> oneLeftTillGifReactionC;
    std::vector<SpeechBubble> wrongReactionA;
    std::vector<SpeechBubble> wrongReactionB;
    std::vector<SpeechBubble> wrongReactionC;
    std::vector<SpeechBubble> congratsForPrizeReaction;
    std::vector<engine::Handle<JaxWoodSquaresLightsFade>> lights;

    void StartSpeech(std::vector<SpeechBubble> speechBubbles);
    void ShowText(const engine::Handle<engine::Text>& textField, const std::string& text, float duration,
                  const engine::Handle<engine::GameObject>& icon);
    void HideJaxWoodSquaresPanel();
    void SlideInDoll();
    void SlideOutDoll();
    void ShowQuestion(bool isCorrect, int questionID, bool isFinal);
    void ShowFinalAnswer();
    void ShowCongratsForPrize();
    void PlayCurtainsCloseAnim();
    void ShowCongrats(bool win);
    void GameEnd();
    void HideHomeButton();
    void ShowBetterLuckNextTime();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Speech(std::vector<SpeechBubble> bubbles);
    engine::Routine FinalAnswer();
    engine::Routine Countdown(float seconds);
    engine::Routine Closing(bool win);
    // The host back on stage (the board hidden, the skip button up) for the closing words.
    void StartClosing(bool win);
    engine::Routine BubbleLine(const std::string& text, float seconds);
    void ShowBubble(const engine::Handle<engine::Text>& field, const std::string& text,
                    const engine::Handle<engine::GameObject>& icon);
    void HideBubbleAnimated(const engine::Handle<engine::Text>& field);
    void SetSkipShown(bool shown);
    void TurnLights(bool on);
    const engine::Object* Target() const { return this; }
    engine::RoutineHandle speech_;
};

}  // namespace JaxWoodSquares
