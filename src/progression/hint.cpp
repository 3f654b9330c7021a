#include "progression/hint.h"

#include <random>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/skeleton/animator.h"
#include "progression/hint_manager.h"

namespace game {
namespace {

// The hints draw from a source of their own: a ball or a gift box in the room must not change what
// the shared source gives the dolls (a seeded run stays the run it was). Repeatable runs and tests
// start it from a fixed seed, others from the device.
struct HintRandom {
    std::mt19937 generator;
    bool seeded = false;
};

// A whole number from -2 to 1.
int Spread() {
    static engine::ResettableState<HintRandom> state;
    HintRandom& r = state.Get();
    if (!r.seeded) {
        r.generator.seed(engine::Application::isRepeatable() ? 20260301u : std::random_device{}());
        r.seeded = true;
    }
    return std::uniform_int_distribution<int>(-2, 1)(r.generator);
}

}  // namespace

float Hint::NewInterval() const { return repeatInterval + static_cast<float>(Spread()); }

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
    if (repeat != 0) finalRepeatInterval = repeat + static_cast<float>(Spread());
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
