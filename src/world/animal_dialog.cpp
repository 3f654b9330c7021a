#include "world/animal_dialog.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "world/base_animal_behaviour.h"
#include "world/skelly_animations_controller.h"

namespace game {

namespace {

bool IsTalking(const BaseAnimalBehaviour* doll) { return doll && doll->State() == AnimalState::Talking; }

void HideBubble(BaseAnimalBehaviour* doll) {
    if (!doll) return;
    if (MindBubble* bubble = doll->mindBubble.Get()) bubble->Hide();
}

void WalkAway(BaseAnimalBehaviour* doll) {
    if (!doll) return;
    doll->SetState(AnimalState::Walking);
    HideBubble(doll);
}

void ResetMovementTrack(BaseAnimalBehaviour* doll) {
    if (SkellyTrack* track = doll->MovementTrack()) doll->animController->ResetTrack(*track);
}

}  // namespace

void AnimalDialog::Init(BaseAnimalBehaviour* animal1, BaseAnimalBehaviour* animal2, float angle) {
    if (!animal1 || !animal2 || animal1 == animal2) return;
    MindBubble* bubble = animal1->mindBubble.Get();
    if (!bubble || bubble->dialogs.empty()) {
        // Without a theme there is nothing to say: both dolls go on with what they were doing.
        engine::Log::Warning("AnimalDialog: " + animal1->gameObject()->name +
                             " has no talk themes; no talk starts");
        return;
    }

    animalLeftTimer = engine::Random::Range(communicateMin, communicateMax);
    animalRightTimer = engine::Random::Range(communicateMin, communicateMax);
    dialogType = engine::Random::Range(0, 2) == 0 ? DialogType::Short : DialogType::Long;
    if (forcedType) dialogType = *forcedType;

    const auto& themes = bubble->dialogs;
    const DialogTheme& theme =
        themes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(themes.size())))];
    dialogEmojis = theme.communicateEmojis;

    // The turn range is [min, min(max, emojis)); with too few emojis it is empty and the smallest
    // count holds.
    const int upper = std::min(maxIterations, static_cast<int>(dialogEmojis.size()));
    iterations = upper > minIterations ? engine::Random::Range(minIterations, upper) : minIterations;
    iterationCount = 0;

    ResetMovementTrack(animal1);
    ResetMovementTrack(animal2);

    // The bumped doll lies to the right at a small angle, to the left at a large one.
    if (angle > maxCommunicateAngle) {
        animalLeft = animal2;
        animalRight = animal1;
    } else {
        animalLeft = animal1;
        animalRight = animal2;
    }
    BaseAnimalBehaviour* left = animalLeft.Get();
    BaseAnimalBehaviour* right = animalRight.Get();

    InitNewDialogAction(left, Direction::Right);
    if (dialogType == DialogType::Long)
        WaitForResponse(right);
    else
        InitNewDialogAction(right, Direction::Left);

    left->SetState(AnimalState::Talking);
    right->SetState(AnimalState::Talking);
    StartDialog();
}

void AnimalDialog::Update() {
    TryCancelDialog();
    if (state != AnimalDialogState::InProgress) return;
    const float dt = engine::Time::deltaTime();
    BaseAnimalBehaviour* left = animalLeft.Get();
    BaseAnimalBehaviour* right = animalRight.Get();

    if (dialogType == DialogType::Long) {
        const bool leftTalking = IsTalking(left);
        const bool rightTalking = IsTalking(right);
        if (leftTalking && rightTalking) {
            const bool leftSpeaks = waitingSide == WaitingSide::Right;
            float& timer = leftSpeaks ? animalLeftTimer : animalRightTimer;
            timer -= dt;
            if (timer > 0) return;
            if (iterationCount < iterations) {
                BaseAnimalBehaviour* speaker = leftSpeaks ? left : right;
                BaseAnimalBehaviour* listener = leftSpeaks ? right : left;
                InitNewDialogAction(listener, leftSpeaks ? Direction::Left : Direction::Right);
                WaitForResponse(speaker);
            } else {
                WalkAway(left);
                WalkAway(right);
                EndDialog();
            }
            return;
        }
        // One of them left the talk (furniture took it, it was destroyed): the other walks away.
        // A doll that is no longer talking keeps whatever state took it.
        if (rightTalking)
            WalkAway(right);
        else if (leftTalking)
            WalkAway(left);
        EndDialog();
        return;
    }

    // Short: each doll ends its own turn and walks away; the talk is over once both have gone.
    for (engine::Handle<BaseAnimalBehaviour>* side : {&animalLeft, &animalRight}) {
        BaseAnimalBehaviour* doll = side->Get();
        if (!doll) continue;
        if (!IsTalking(doll)) {
            side->Reset();
            continue;
        }
        float& timer = side == &animalLeft ? animalLeftTimer : animalRightTimer;
        timer -= dt;
        if (timer <= 0) {
            WalkAway(doll);
            side->Reset();
            return;
        }
    }
    if (!animalLeft && !animalRight) state = AnimalDialogState::Completed;
}

void AnimalDialog::TryCancelDialog() {
    BaseAnimalBehaviour* left = animalLeft.Get();
    BaseAnimalBehaviour* right = animalRight.Get();
    if (!left || !right) return;
    const bool leftDragged = left->State() == AnimalState::Dragging;
    const bool rightDragged = right->State() == AnimalState::Dragging;
    if (!leftDragged && !rightDragged) return;
    BaseAnimalBehaviour* other = leftDragged ? right : left;
    // Only a partner still talking walks away: one that is also carried, or that furniture has just
    // taken, keeps its state.
    if (IsTalking(other)) other->SetState(AnimalState::Walking);
    HideBubble(left);
    HideBubble(right);
    EndDialog();
}

void AnimalDialog::InitNewDialogAction(BaseAnimalBehaviour* doll, Direction dir) {
    if (!doll) return;
    const float turn = engine::Random::Range(communicateMin, communicateMax);
    if (doll == animalLeft.Get())
        animalLeftTimer = turn;
    else
        animalRightTimer = turn;
    CommunicateEmoji(doll);
    doll->PlayAnimation(Animations::Talk, true, dir);
}

void AnimalDialog::WaitForResponse(BaseAnimalBehaviour* doll) {
    if (!doll) return;
    const bool isLeft = doll == animalLeft.Get();
    const Direction facing = isLeft ? Direction::Right : Direction::Left;
    doll->PlayAnimation(Animations::Idle, true, facing);
    doll->PlayAnimation(Animations::Listening, true, facing);
    waitingSide = isLeft ? WaitingSide::Left : WaitingSide::Right;
    ++iterationCount;
}

void AnimalDialog::CommunicateEmoji(BaseAnimalBehaviour* doll) {
    if (!doll) return;
    // The bubble takes the emoji out of the list, so none repeats within the talk.
    if (MindBubble* bubble = doll->mindBubble.Get()) bubble->ShowEmojiFromTheme(dialogEmojis, 0);
}

void AnimalDialog::StartDialog() { state = AnimalDialogState::InProgress; }

void AnimalDialog::EndDialog() {
    state = AnimalDialogState::Completed;
    animalLeft.Reset();
    animalRight.Reset();
}

}  // namespace game
