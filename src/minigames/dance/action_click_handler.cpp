/*
 * Judges each tap on a move button and answers it with dancers, sounds and score, according to the
 * shared PatternController::patternType. A tap goes from OnButtonClicked through IsValid to
 * ClickAction. In pattern mode the pattern controller decides whether it is right; in freestyle it
 * must match randomIndex, which ChooseRandomDanceMove picks. That method also clears `collected`,
 * which a correct tap sets, so each offer is scored once. EndRestMode takes the last offer off the
 * screen.
 */
#include "minigames/dance/action_click_handler.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "minigames/dance/dance_timer.h"
#include "minigames/dance/dancing_animation_controller.h"
#include "minigames/dance/pattern_controller.h"
#include "minigames/dance/snap_to_screen_position.h"
#include "world/sound_controller.h"

namespace game {

engine::Handle<ActionClickHandler> ActionClickHandler::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ActionClickHandler::instance.Reset(); }), true);

void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1);
}

// REST_MODE_END counts as freestyle as well: ChooseRandomDanceMove makes no new offers then, but a
// tap on the last one is still judged by freestyle rules.
bool Freestyle() {
    return PatternController::patternType == PatternType::REST_MODE ||
           PatternController::patternType == PatternType::REST_MODE_END;
}

void HideHint(const engine::Handle<SnapToScreenPosition>& hint) {
    if (SnapToScreenPosition* h = hint.Get()) h->Hide();
}
}  // namespace

void ActionClickHandler::Awake() { instance = this; }

void ActionClickHandler::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void ActionClickHandler::OnButtonClicked(int index) {
    const DanceTimer* clock = DanceTimer::instance.Get();
    // Without a timer taps still work; only a timer that reports the game over blocks them.
    if (clock && clock->gameOver) return;
    if (PatternController::patternType == PatternType::PAUSED) return;
    ClickAction(index, IsValid(index));
}

void ActionClickHandler::OnSpecialEffectClicked(int index, engine::GameObject*) { OnButtonClicked(index); }

// More than a query: it also settles the tapped button's scale and, in pattern mode, hands the tap
// to ValidatePattern. Call it once per tap.
bool ActionClickHandler::IsValid(int index) {
    if (index >= 0 && index < static_cast<int>(actionButtons.size()))
        if (engine::GameObject* button = actionButtons[static_cast<size_t>(index)].Get()) {
            // Stops the endless pulse started by ChooseRandomDanceMove, which would otherwise work
            // against the return to normal size.
            engine::Tweens::Kill(static_cast<const engine::Object*>(button->transform()));
            engine::Tweens::Scale(button->transform(), 1.0f, 0.15f);
        }
    if (PatternController::patternType == PatternType::PATTERNS_MODE) {
        // With no pattern controller every pattern tap counts as wrong.
        PatternController* patterns = patternController.Get();
        return patterns && patterns->ValidatePattern(index);
    }
    // randomIndex is -1 until the first offer, so no real button matches before then.
    return index == randomIndex;
}

void ActionClickHandler::ClickAction(int index, bool isValid) {
    const bool freestyle = Freestyle();
    // Limited to freestyle because a correct pattern step also sets `collected`, and the steps
    // after it must still be accepted.
    if (collected && freestyle) return;
    // In freestyle the support dancers follow a wrong tap too; in the other modes they copy
    // correct moves only, further down.
    if (freestyle) PlayAnimationForSupportCharacters(index, false);
    if (isValid) {
        if (DancingAnimationController* lead = characterAnimController.Get()) lead->ChangeAnimation(index, false, true);
        PlayFx(SoundsFX::DanceCorrectMove);
        if (freestyle) {
            if (engine::GameObject* bubble = talkBubble.Get()) bubble->SetActive(false);
            ++correctClicked;
            if (DanceTimer* clock = DanceTimer::instance.Get()) clock->PlayTimerFX();
            engine::Log::Info(fmt::format("ActionClickHandler: freestyle move {} danced ({} so far)", index, correctClicked));
        } else {
            PlayAnimationForSupportCharacters(index, false);
            // A correct step starts the wait for the next hint afresh.
            if (DanceTimer* clock = DanceTimer::instance.Get()) clock->hintTimer = DanceTimer::defaultHintTime;
        }
        HideHint(hintFX);
        collected = true;
        return;
    }
    // A wrong freestyle tap carries no penalty and leaves `collected` false, so the same offer can
    // still be taken.
    if (freestyle || PatternController::patternType == PatternType::DISABLED) return;
    for (auto& support : supportCharacterAnimControllers)
        if (DancingAnimationController* d = support.Get()) d->PlayConfusedAnimation(confusedAnimDuration);
    if (DancingAnimationController* lead = characterAnimController.Get()) lead->PlayConfusedAnimation(confusedAnimDuration);
    PlayFx(SoundsFX::DanceWrongMove);
}

void ActionClickHandler::ChooseRandomDanceMove(bool firstOffer) {
    if (PatternController::patternType == PatternType::DISABLED && firstOffer)
        PatternController::patternType = PatternType::REST_MODE;
    // Must come before the state below is touched, or a late call during a pattern would reopen
    // `collected` and replace randomIndex.
    if (PatternController::patternType != PatternType::REST_MODE) return;
    danceMoveSpawnTime = engine::Time::realtimeSinceStartup();
    collected = false;
    const PatternController* patterns = patternController.Get();
    // Without a pattern controller each button counts as one move.
    const int moves = patterns ? patterns->movesCount : static_cast<int>(actionButtons.size());
    if (moves < 1) return;
    // The loop below redraws repeats: if the last offer was move 2 and 2 comes up again, it draws
    // until another move appears. On the first offer randomIndex is -1, so any move will do.
    int next = engine::Random::Range(0, moves);
    // With one move the offer cannot change.
    if (moves >= 2)
        while (next == randomIndex) next = engine::Random::Range(0, moves);
    randomIndex = next;
    engine::GameObject* button = randomIndex < static_cast<int>(actionButtons.size())
                                     ? actionButtons[static_cast<size_t>(randomIndex)].Get()
                                     : nullptr;
    if (button) {
        engine::Tweens::Kill(static_cast<const engine::Object*>(button->transform()));
        // Killing a tween can leave the button at a size in between, so the new pulse is given a
        // fixed start of 1.
        button->transform()->SetLocalScale({1, 1, 1});
        engine::Handle<SnapToScreenPosition> hint = hintFX;
        // Handles are looked up again when the delayed call runs, so a button or hint destroyed
        // within the 0.3 s is skipped.
        engine::Handle<engine::GameObject> target(button);
        Invoke(
            [hint, target] {
                SnapToScreenPosition* h = hint.Get();
                engine::GameObject* b = target.Get();
                if (h && b) h->SnapToObject(b->transform());
            },
            0.3f);
        // Swings between 1 and 1.18 with no end of its own (-1 loops); a tap on this button or
        // EndRestMode kills it.
        engine::Tweens::Scale(button->transform(), 1.18f, 0.5f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (engine::GameObject* bubble = talkBubble.Get()) {
        bubble->SetActive(true);
        // Starting from zero makes the bubble pop up; OutBack carries it slightly past 0.52 before
        // it settles.
        bubble->transform()->SetLocalScale({0, 0, 0});
        if (engine::Image* picture = talkBubbleRenderer.Get())
            if (patterns && randomIndex < patterns->moveImagesCount())
                if (const engine::Image* icon = patterns->buttonImages[static_cast<size_t>(randomIndex)].Get())
                    picture->sprite = icon->sprite;
        engine::Tweens::Scale(bubble->transform(), 0.52f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    engine::Log::Info(fmt::format("ActionClickHandler: freestyle offers move {} at {:.2f} s", randomIndex, engine::Time::time()));
}

// randomIndex keeps its value, so the first offer of the next freestyle phase differs from the
// last one of this phase.
void ActionClickHandler::EndRestMode() {
    if (randomIndex >= 0 && randomIndex < static_cast<int>(actionButtons.size()))
        if (engine::GameObject* button = actionButtons[static_cast<size_t>(randomIndex)].Get()) {
            engine::Tweens::Kill(static_cast<const engine::Object*>(button->transform()));
            engine::Tweens::Scale(button->transform(), 1.0f, 0.3f);
        }
    HideHint(hintFX);
    if (engine::GameObject* bubble = talkBubble.Get()) bubble->SetActive(false);
}

void ActionClickHandler::ShowHint() {
    const int index = PatternController::currentIndex();
    if (index < 0 || index >= static_cast<int>(actionButtons.size())) return;  // no pattern to hint at
    engine::GameObject* button = actionButtons[static_cast<size_t>(index)].Get();
    if (SnapToScreenPosition* h = hintFX.Get(); h && button) {
        h->SnapToObject(button->transform());
        engine::Log::Info(fmt::format("ActionClickHandler: hint at move {}", index));
    }
}

void ActionClickHandler::PlayAnimationForSupportCharacters(int index, bool instant) {
    for (auto& support : supportCharacterAnimControllers)
        if (DancingAnimationController* d = support.Get()) d->ChangeAnimation(index, instant, false);
}

void ActionClickHandler::PlayDefaultAnimations() {
    for (auto& support : supportCharacterAnimControllers)
        if (DancingAnimationController* d = support.Get()) d->PlayDefaultAnimation();
    if (DancingAnimationController* lead = characterAnimController.Get()) lead->PlayDefaultAnimation();
}

void SpecialEffectButton::Awake() {
    // A handler assigned beforehand is kept; the scene is searched only when there is none.
    if (!actionClickHandler) actionClickHandler = engine::GameObject::FindObjectOfType<ActionClickHandler>();
}

void SpecialEffectButton::OnButtonClick(int btnIndex) {
    if (ActionClickHandler* handler = actionClickHandler.Get()) handler->OnSpecialEffectClicked(btnIndex, effectPrefab.Get());
}

}  // namespace game
