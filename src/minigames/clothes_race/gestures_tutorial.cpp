/*
 * Runs the gesture lesson as a chain of steps: zoom in, move right, move left, zoom out, tap,
 * finished. ChangeState moves one step on and restarts tutorialTimer, Update ends the lesson when
 * that timer runs out, and SkipTutorial ends it at once. Each way out must start the tap-to-start
 * wait exactly once: ChangeState does so on entering the tap step, and the other exits do so only
 * from an earlier step. Gesture code reaches the running lesson through the static instance.
 */
#include "minigames/clothes_race/gestures_tutorial.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/skeleton/animator.h"
#include "foundation/analytics_wrapper.h"
#include "foundation/saved_data.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"
#include "world/world.h"

namespace game {

engine::Handle<GesturesTutorial> GesturesTutorial::instance;

namespace {
// The comma expression yields true whatever RegisterReset returns, so the registration can run as
// the initialiser of a constant.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { GesturesTutorial::instance.Reset(); }), true);
}

// ChangeState passes these strings to the animator as trigger names, so they must match its
// triggers.
const char* GesturesTutorial::TriggerName(TutorialTrigger trigger) {
    switch (trigger) {
        case TutorialTrigger::ZoomIn: return "ZoomIn";
        case TutorialTrigger::MoveRight: return "MoveRight";
        case TutorialTrigger::MoveLeft: return "MoveLeft";
        case TutorialTrigger::ZoomOut: return "ZoomOut";
        case TutorialTrigger::Tap: return "Tap";
        case TutorialTrigger::FinishTutorial: return "FinishTutorial";
    }
    return "";
}

bool GesturesTutorial::isActive() const { return gameObject() && gameObject()->activeInHierarchy(); }

void GesturesTutorial::ActivateTapToStart() {
    if (ZerizezAziduziraModeTimerSingleItem* mode = ZerizezAziduziraModeTimerSingleItem::instance.Get())
        mode->ActivateTapToStart();
}

void GesturesTutorial::Hide() { gameObject()->SetActive(false); }

void GesturesTutorial::Start() {
    instance = this;
    tutorialTimer = gestureTutorialTime;
    // Read before the write below; the other way round, even the first visit would find 1 and skip
    // the lesson.
    if (Kelvanto::SavedData::HasKey(kFinishedKey)) isTutorialFinished = World::SavedInt(kFinishedKey, 0) == 1;
    // Saved at once: the lesson is offered on the first visit only, even one left early.
    Kelvanto::SavedData::SetInt(kFinishedKey, 1);
    if (isTutorialFinished) {
        state = TutorialTrigger::FinishTutorial;
        Hide();
        ActivateTapToStart();
    }
}

void GesturesTutorial::OnDestroy() {
    // A later lesson may have taken over instance in its Start, and that one must stay.
    if (instance.Get() == this) instance.Reset();
}

void GesturesTutorial::Update() {
    tutorialTimer -= engine::Time::deltaTime();
    if (tutorialTimer > 0) return;
    // At the tap step the wait for the tap already runs: the timeout only hides the lesson.
    if (state != TutorialTrigger::Tap) ActivateTapToStart();
    state = TutorialTrigger::FinishTutorial;
    Hide();
}

void GesturesTutorial::ChangeState() {
    TutorialTrigger next = state;
    switch (state) {
        case TutorialTrigger::ZoomIn: next = TutorialTrigger::MoveRight; break;
        case TutorialTrigger::MoveRight: next = TutorialTrigger::MoveLeft; break;
        case TutorialTrigger::MoveLeft: next = TutorialTrigger::ZoomOut; break;
        case TutorialTrigger::ZoomOut:
            next = TutorialTrigger::Tap;
            ActivateTapToStart();
            // From the tap step on, the tap itself ends the lesson, so the skip button goes.
            if (engine::GameObject* skip = skipButton.Get()) skip->SetActive(false);
            break;
        // Finishes here and returns, so no trigger is set and the timer is not restarted.
        case TutorialTrigger::Tap:
            state = TutorialTrigger::FinishTutorial;
            Kelvanto::AnalyticsWrapper::TrackEventOnce("Revuvaruroreder", "Tutorial Finished");
            Hide();
            return;
        case TutorialTrigger::FinishTutorial: return;
    }
    state = next;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(TriggerName(next));
    tutorialTimer = gestureTutorialTime;
}

void GesturesTutorial::SkipTutorial() {
    // Kept before state is overwritten, because it decides whether the tap-to-start wait still has
    // to be started.
    const bool wasAtTap = state == TutorialTrigger::Tap;
    state = TutorialTrigger::FinishTutorial;
    Hide();
    if (!wasAtTap) ActivateTapToStart();
}

void GesturesTutorial::OnGesture(TutorialTrigger trigger) {
    // Returns in every case, so that a MoveRight before its 2.5 s are over cannot reach the plain
    // comparison below and advance the step.
    if (state == TutorialTrigger::MoveRight) {
        if (trigger == TutorialTrigger::MoveRight && tutorialTimer <= gestureTutorialTime - 2.5f) ChangeState();
        return;
    }
    if (trigger == state) ChangeState();
}

}  // namespace game
