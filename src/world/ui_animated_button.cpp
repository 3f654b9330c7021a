/*
 * Moves a clock between 0 and 1 by the press state, maps it through the curve, smooths the result
 * and swaps last frame's scale offset for the new one.
 */
#include "world/ui_animated_button.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void UIAnimatedButton::Awake() {
    if (engine::GameObject* table = curvesPrefab.Get())
        if (auto* curves = table->GetComponent<AnimationCurvesPrefab>())
            selectedCurve = curves->GetCurveByType(curve);
}

void UIAnimatedButton::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    animationTime = engine::Mathf::Clamp01(animationTime + (clicked ? dt : -dt) * animationSpeed);
    // The way back mirrors the curve: at time 0.75 a release reads 1 - curve(0.25), not
    // curve(0.75).
    const float e =
        clicked ? selectedCurve.Evaluate(animationTime) : 1 - selectedCurve.Evaluate(1 - animationTime);
    engine::Vector3 s = transform()->localScale();
    s = s - engine::Vector3(lastScale, lastScale, lastScale);
    scale = engine::Mathf::SmoothDamp(scale, e * amplitude, scaleVelocity, 0.02f, dt);
    s = s + engine::Vector3(scale, scale, scale);
    transform()->SetLocalScale(s);
    lastScale = scale;
}

}  // namespace game
