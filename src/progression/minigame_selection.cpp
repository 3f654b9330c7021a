/*
 * Makes its object pulse and shine at intervals while enabled: OnEnable starts the pulse and
 * clears the timer, Update counts down to each shine, and OnDisable undoes both.
 */
#include "progression/minigame_selection.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/shine_effect.h"

namespace game {

void MinigameSelection::OnEnable() {
    engine::Tweens::Kill(transform());
    // The yoyo swings between the starting scale and 1.1, so a leftover scale would shrink the
    // pulse.
    transform()->SetLocalScale({1, 1, 1});
    // Endless loops (-1) stop only when killed, which OnDisable does.
    engine::Tweens::Scale(transform(), 1.1f, 0.65f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::ShineEffect* shine = effect.Get()) shine->SetEnabled(true);
    // Zero makes the first Update play the shine without a wait.
    untilShine_ = 0;
}

void MinigameSelection::OnDisable() {
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale({1, 1, 1});
    if (engine::ShineEffect* shine = effect.Get()) {
        shine->Stop();
        shine->SetEnabled(false);
    }
}

void MinigameSelection::Update() {
    engine::ShineEffect* shine = effect.Get();
    if (!shine || !gameObject()->activeInHierarchy()) return;
    untilShine_ -= engine::Time::deltaTime();
    if (untilShine_ > 0) return;
    shine->Play(kShineSeconds);
    // Counted from the start of the shine, so the pause between two is kRestSeconds.
    untilShine_ = kShineSeconds + kRestSeconds;
}

}  // namespace game
