#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class UIAnimatedButton;

// The hint: a circle that closes in on the current target in steps, then pulses on it.
class ZerizezAziduziraHint : public engine::Component {
public:
    // A step's circle counts as on the target when its offset is below this (positions are floats).
    static constexpr float kOnTargetTolerance = 1e-3f;

    engine::Handle<engine::SpriteRenderer> hintSpriteRenderer;
    engine::Vector2 sizeRange{0, 3};
    engine::Color hintColor = engine::Color::White();
    float additionalVisualScale = 1;
    float decreaseAmount = 0.5f;
    float colorSwitchDuration = 1;
    float moveDuration = 1;
    engine::Color32 inactiveColor{159, 47, 157, 88};
    engine::Handle<engine::Image> hintBtnImage;
    engine::Handle<UIAnimatedButton> animatedButton;
    engine::Vector2 endTargetPos;
    float currentSize = 0;
    bool hintEnabled = false;

    void Awake() override;

    void InitNewTarget(engine::Vector2 pos);
    void DisableHint();
    void ForceDisableHint();
    void OnHintPressed();

    engine::Routine TeleportToNewTargetRoutine(engine::Vector2 endTargetPos);
    engine::Routine MoveTransition(engine::Handle<engine::Transform> t, engine::Vector3 target, float duration);
    engine::Routine ScaleTransition(engine::Handle<engine::Transform> t, engine::Vector3 target, float duration);
    engine::Routine ColorTransition(engine::Handle<engine::SpriteRenderer> sprite, engine::Color target,
                                    float duration, float delay);
    engine::Vector2 GenerateVisualTargetPoint() const;
    engine::Vector3 GetCurrentVisualScale() const;

    // True once the circle sits on the target and pulses there.
    bool pulsing() const { return pulsing_; }

private:
    // One of the transform's values, read through `get` and written through `set`, in a straight
    // line to `target` over `duration`; it stops when the transform is gone.
    static engine::Routine LerpTransition(engine::Handle<engine::Transform> t, engine::Vector3 target,
                                          float duration, engine::Vector3 (engine::Transform::*get)() const,
                                          void (engine::Transform::*set)(engine::Vector3));
    engine::RoutineHandle colorRoutine_;
    bool pulsing_ = false;
};

}  // namespace game
