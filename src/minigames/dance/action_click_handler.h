#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Image;
}  // namespace engine

namespace game {

class DancingAnimationController;
class PatternController;
class SnapToScreenPosition;

// The dance game's move buttons: what a tap does in each mode, the dancers' answers, and the
// freestyle offers one after another. Awake claims `instance`. Main thread only.
class ActionClickHandler : public engine::Component {
public:
    static engine::Handle<ActionClickHandler> instance;

    engine::Handle<SnapToScreenPosition> hintFX;
    engine::Handle<engine::GameObject> talkBubble;
    engine::Handle<engine::Image> talkBubbleRenderer;
    float confusedAnimDuration = 1.5f;
    engine::Handle<PatternController> patternController;
    engine::Handle<DancingAnimationController> characterAnimController;
    std::vector<engine::Handle<DancingAnimationController>> supportCharacterAnimControllers;
    std::vector<engine::Handle<engine::GameObject>> actionButtons;
    int randomIndex = -1;
    int correctClicked = 0;
    bool collected = false;
    float danceMoveSpawnTime = 0;

    void OnButtonClicked(int index);
    void OnSpecialEffectClicked(int index, engine::GameObject* effectPrefab);
    bool IsValid(int index);
    void ClickAction(int index, bool isValid);
    // The next freestyle offer. Only the first one of a phase (`firstOffer`, from the start of
    // freestyle) may switch DISABLED to REST_MODE: a late offer never turns a pattern into freestyle.
    void ChooseRandomDanceMove(bool firstOffer = false);
    void EndRestMode();
    void ShowHint();
    void PlayAnimationForSupportCharacters(int index, bool instant);
    void PlayDefaultAnimations();

    void Awake() override;
    void OnDestroy() override;
};

// A move button that carries an effect of its own; the tap is an ordinary move tap.
class SpecialEffectButton : public engine::Component {
public:
    engine::Handle<engine::GameObject> effectPrefab;
    engine::Handle<ActionClickHandler> actionClickHandler;

    void OnButtonClick(int btnIndex);
    void Awake() override;
};

}  // namespace game
