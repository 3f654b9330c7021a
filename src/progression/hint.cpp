#include "progression/hint.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/skeleton/animator.h"
#include "progression/hint_manager.h"

namespace game {

float Hint::NewInterval() const {
    // Whole numbers from -2 to 1: integer draws leave out the upper bound.
    return repeatInterval + static_cast<float>(engine::Random::Range(-2, 2));
}

Hint* Hint::Attach(engine::GameObject* target, HintType hintType, engine::Animator* hintAnimator,
                  const std::string& clip) {
    if (!target) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("Hint", target->transform());
    auto* hint = go->AddComponent<Hint>();
    hint->animator = hintAnimator;
    hint->animationClip = clip;
    hint->type = hintType;
    hint->state = HintState::Enable;
    return hint;
}

void Hint::Start() {
    finalRepeatInterval = NewInterval();
    if (state == HintState::Enable) HintManager::ManageHint(this);
}

void Hint::Enable() {
    HintManager::ManageHint(this);
    state = HintState::Enable;
}

void Hint::Disable() { state = HintState::Disable; }

void Hint::Init(HintType hintType, float repeat, float wait) {
    if (repeat != 0) finalRepeatInterval = repeat + static_cast<float>(engine::Random::Range(-2, 2));
    if (wait != 0) waitTime = wait;
    type = hintType;
    repeatIntervalTimer = repeatInterval;
}

void Hint::ResetRepeatTimer() {
    repeatIntervalTimer = 0;
    finalRepeatInterval = NewInterval();
}

void Hint::DestroyHint() {
    state = HintState::Destroy;
    HintManager::RemoveHint(this);
    engine::Object::Destroy(this);
}

void Hint::OnDestroy() { HintManager::RemoveHint(this); }

void Hint::Update() {
    if (state != HintState::Enable || (type != HintType::HintTapEgg && type != HintType::HintTapGift)) return;
    const float dt = engine::Time::deltaTime();
    if (waitTimer < waitTime) {
        waitTimer += dt;
        if (waitTimer < waitTime) return;
    }
    repeatIntervalTimer += dt;
    if (repeatIntervalTimer < finalRepeatInterval) return;
    if (HintManager::CanShowHint(this)) {
        if (engine::Animator* a = animator.Get()) a->Play(animationClip);
        if (type == HintType::HintTapEgg)
            HintManager::ResetEggHintTimers();
        else
            HintManager::ResetGiftHintTimers();
    }
    ResetRepeatTimer();
}

}  // namespace game
