/*
 * Polls the keyboard each frame and replays a scale tween on `obj`, doing nothing while that
 * object is gone.
 */
#include "world/tween_test.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"

namespace game {

void TweenTest::Update() {
    engine::GameObject* target = obj.Get();
    if (!target) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) {
        // Back to zero first, so the tween starts there and not from the current scale.
        target->transform()->SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(target->transform(), 1.0f, duration).SetEase(tweenType);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) target->transform()->SetLocalScale({0, 0, 0});
}

}  // namespace game
