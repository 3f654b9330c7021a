#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// The first visit's lesson in the four camera gestures and the tap: each step shows its gesture
// and waits up to 7 s for it; a step not done in time ends the lesson into the tap-to-start wait.
class GesturesTutorial : public engine::Component {
public:
    enum class TutorialState { ZOOM_IN = 0, SLIDE_RIGHT = 1, SLIDE_LEFT = 2, ZOOM_OUT = 3, TAP = 4, FINISHED = 5 };
    enum class TutorialTrigger { ZoomIn = 0, MoveRight = 1, MoveLeft = 2, ZoomOut = 3, Tap = 4, FinishTutorial = 5 };
    static constexpr const char* kFinishedKey = "gestures_tutorial_finished";

    static engine::Handle<GesturesTutorial> instance;

    TutorialTrigger state = TutorialTrigger::ZoomIn;
    float tutorialTimer = 7;
    float gestureTutorialTime = 7;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> skipButton;
    bool isTutorialFinished = false;

    static const char* TriggerName(TutorialTrigger trigger);

    bool isActive() const;
    void ChangeState();
    void SkipTutorial();
    void OnGesture(TutorialTrigger gestureTrigger);

    // Runs once the scene's objects exist (the rule keeper is called from here).
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Hide();
    static void ActivateTapToStart();
};

}  // namespace game
