/*
 * Points the player to the current target by moving a circle around it in shrinking random steps
 * until it rests there and pulses. The mode hands over each new target's position through
 * InitNewTarget, which also turns off a hint still running; OnHintPressed spends one of the mode's
 * hints and starts TeleportToNewTargetRoutine. Movement, size and colour run as routines of this
 * component and the final pulse as a tween on the circle's transform, so ending a hint takes both
 * StopAllRoutines and Tweens::Kill.
 */
#include "minigames/clothes_race/zerizez_aziduzira_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "foundation/analytics_wrapper.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"
#include "world/sounds_fx.h"
#include "world/ui_animated_button.h"

namespace game {
using engine::Tweens;

void ZerizezAziduziraHint::Awake() {
    if (engine::SpriteRenderer* circle = hintSpriteRenderer.Get()) circle->color = engine::Color::Clear();
    hintEnabled = false;
}

void ZerizezAziduziraHint::InitNewTarget(engine::Vector2 pos) {
    endTargetPos = pos;
    DisableHint();
}

// Fades the circle out from whatever colour it has now. The fade starts after StopAllRoutines,
// which would otherwise end it too; only alpha changes, so the circle keeps its tint while it
// vanishes.
void ZerizezAziduziraHint::DisableHint() {
    hintEnabled = false;
    pulsing_ = false;
    StopAllRoutines();
    engine::SpriteRenderer* circle = hintSpriteRenderer.Get();
    if (!circle) return;
    Tweens::Kill(circle->transform());
    engine::Color clear = circle->color;
    clear.a = 0;
    colorRoutine_ = StartRoutine(ColorTransition(circle, clear, colorSwitchDuration, 0));
}

// Hides the circle at once instead of over colorSwitchDuration. LevelCompleted uses it because the
// items the circle points at are destroyed in the same call.
void ZerizezAziduziraHint::ForceDisableHint() {
    hintEnabled = false;
    pulsing_ = false;
    StopAllRoutines();
    if (engine::SpriteRenderer* circle = hintSpriteRenderer.Get()) {
        Tweens::Kill(circle->transform());
        circle->color.a = 0;
    }
}

void ZerizezAziduziraHint::OnHintPressed() {
    ZerizezAziduziraModeTimerSingleItem* mode = ZerizezAziduziraModeTimerSingleItem::instance.Get();
    if (!mode || ZerizezAziduziraModeTimerSingleItem::isGameEnded ||
        ZerizezAziduziraModeTimerSingleItem::state == ZerizezAziduziraModeTimerSingleItem::GameState::PAUSED)
        return;
    if (ZerizezAziduziraItemTargetDisplay* card = mode->itemTargetDisplay.Get()) card->DisableHintSelection();
    if (hintEnabled) {
        DisableHint();  // the spent hint is not returned
        return;
    }
    if (mode->hintCount <= 0) return;
    if (engine::SpriteRenderer* circle = hintSpriteRenderer.Get()) Tweens::Kill(circle->transform());
    ZerizezAziduziraModeTimerSingleItem::PlayFx(SoundsFX::HintButtonClick);
    Kelvanto::AnalyticsWrapper::TrackEventOnce("Revuvaruroreder", "Spyglass Hint Used");
    hintEnabled = true;
    // Ends a fade-out still running from DisableHint, which would otherwise fight the new fade-in
    // over the circle's colour.
    StopAllRoutines();
    StartRoutine(TeleportToNewTargetRoutine(endTargetPos));
    mode->hintCount -= 1;
    mode->UpdateHintCount();
    // Spending the last hint greys out and disables the button; LevelCompleted undoes both.
    if (mode->hintCount <= 0) {
        if (engine::Image* image = hintBtnImage.Get()) image->color = engine::Color(inactiveColor);
        if (UIAnimatedButton* button = animatedButton.Get()) button->SetEnabled(false);
    }
}

engine::Vector2 ZerizezAziduziraHint::GenerateVisualTargetPoint() const {
    return engine::Random::onUnitCircle() * currentSize;
}

engine::Vector3 ZerizezAziduziraHint::GetCurrentVisualScale() const {
    const float s = currentSize + additionalVisualScale;
    return {s, s, s};
}

// Each step aims at a random point currentSize away from the target, then shrinks that distance
// for the next one. With the default sizeRange of 0 to 3 and a decreaseAmount of 0.5 the distances
// are 3, 2.5, 2, 1.5, 1, 0.5 and 0, so the seventh step lands on the target, while the circle's
// scale goes from 4 to 1. A sizeRange.x well above 0 would keep the circle wandering until the
// hint is stopped.
engine::Routine ZerizezAziduziraHint::TeleportToNewTargetRoutine(engine::Vector2 end) {
    engine::SpriteRenderer* circle = hintSpriteRenderer.Get();
    if (!circle) co_return;
    engine::Handle<engine::Transform> circleTransform(circle->transform());
    pulsing_ = false;
    currentSize = sizeRange.y;
    // With this object placed on the target, the circle's local position is read below as its
    // offset from the target.
    transform()->SetPosition({end.x, end.y, 0});
    circle->transform()->SetLocalScale(GetCurrentVisualScale());
    colorRoutine_ = StartRoutine(ColorTransition(circle, hintColor, colorSwitchDuration, 0));
    co_await engine::NextFrame{};
    while (true) {
        engine::Transform* t = circleTransform.Get();
        if (!t) co_return;
        const engine::Vector3 p = transform()->position();
        const engine::Vector2 offset = GenerateVisualTargetPoint();
        StartRoutine(MoveTransition(circleTransform, p + engine::Vector3(offset.x, offset.y, 0), moveDuration));
        StartRoutine(ScaleTransition(circleTransform, GetCurrentVisualScale(), moveDuration));
        currentSize = engine::Mathf::Clamp(currentSize - decreaseAmount, sizeRange.x, sizeRange.y);
        co_await engine::WaitForSeconds{moveDuration};
        t = circleTransform.Get();
        if (!t) co_return;
        // Exact equality of float positions never holds: a tolerance tells the last step.
        if (t->localPosition().Magnitude() < kOnTargetTolerance) {
            pulsing_ = true;
            Tweens::Scale(t, 1.4f, 0.6f).SetLoops(-1, engine::LoopType::Yoyo);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine ZerizezAziduziraHint::MoveTransition(engine::Handle<engine::Transform> t,
                                                     engine::Vector3 target, float duration) {
    return LerpTransition(t, target, duration, &engine::Transform::position, &engine::Transform::SetPosition);
}

engine::Routine ZerizezAziduziraHint::ScaleTransition(engine::Handle<engine::Transform> t,
                                                      engine::Vector3 target, float duration) {
    return LerpTransition(t, target, duration, &engine::Transform::localScale,
                          &engine::Transform::SetLocalScale);
}

engine::Routine ZerizezAziduziraHint::LerpTransition(engine::Handle<engine::Transform> t,
                                                     engine::Vector3 target, float duration,
                                                     engine::Vector3 (engine::Transform::*get)() const,
                                                     void (engine::Transform::*set)(engine::Vector3)) {
    engine::Transform* start = t.Get();
    if (!start) co_return;
    const engine::Vector3 from = (start->*get)();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        engine::Transform* now = t.Get();
        if (!now) co_return;
        const float f = engine::Mathf::Clamp01(duration > 0 ? elapsed / duration : 1);
        (now->*set)(from + (target - from) * f);
        co_await engine::NextFrame{};
    }
}

engine::Routine ZerizezAziduziraHint::ColorTransition(engine::Handle<engine::SpriteRenderer> sprite,
                                                     engine::Color target, float duration, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    // Read after the delay, so the fade starts from the colour the sprite has by then.
    engine::SpriteRenderer* start = sprite.Get();
    if (!start) co_return;
    const engine::Color from = start->color;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        engine::SpriteRenderer* now = sprite.Get();
        if (!now) co_return;
        const float f = engine::Mathf::Clamp01(duration > 0 ? elapsed / duration : 1);
        now->color = engine::Color(from.r + (target.r - from.r) * f, from.g + (target.g - from.g) * f,
                                   from.b + (target.b - from.b) * f, from.a + (target.a - from.a) * f);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
