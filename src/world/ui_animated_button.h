#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "world/animation_curves_prefab.h"

namespace game {

// Press feedback of a button: while `clicked` (set by UIAnimatedButtonEventTrigger on pointer down,
// cleared on up) an offset e × amplitude is added to the object's scale, e following the curve out
// and back. The offset is additive, so other code may scale the object at the same time.
//
// Awake looks the curve up on `curvesPrefab`; LateUpdate (after every frame's updates) advances it.
class UIAnimatedButton : public engine::Component {
public:
    bool clicked = false;
    // The object carrying the curve table (AnimationCurvesPrefab).
    engine::Handle<engine::GameObject> curvesPrefab;
    AnimationCurves curve = AnimationCurves::Spring;
    engine::AnimationCurve selectedCurve;
    float animationSpeed = 2;
    float amplitude = 1;
    float animationTime = 0;
    float lastScale = 0;
    float scaleVelocity = 0;
    float scale = 0;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
