#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "world/animation_curves_prefab.h"
#include "world/visual/lerp_state.h"

namespace engine {
class GameObject;
}

namespace game {

// Pulses or tweens the local scale of its object: pulses between startScale and endScale (Lerp),
// random pops after a delay (Delay, RandomScale), a damped move to a set scale (CustomScale), or a
// curve added on top of the scale (ScaleToCurve once, LoopToCurve again and again).
//
// Hooks: Awake takes the start scale and sets the mode up; OnEnable sets the mode up again (the
// curve modes restart); OnDisable puts the scale back to (1, 1, 1); Update steps the mode.
class LerpScale : public engine::Component {
public:
    static constexpr int pingPong = 2;

    LerpState lerpState = LerpState::Neutral;
    engine::Vector3 startScale{1, 1, 1};
    engine::Vector3 endScale;
    engine::Vector3 customStartScale{1, 1, 1};
    engine::Vector3 customEndScale{1, 1, 1};
    float scaleIncrease = 0.05f;
    int lerpCount = 1;  // pulses per run; 0 = endless
    float pulsateSpeed = 5;
    float defaultTimer = -0.01f;
    float lerpDuration = 1;
    float lerpTimer = -0.01f;
    int lerpCounter = 0;
    float delayTime = 0;
    float delayTimer = 0;
    float customSpeed = 0.2f;
    engine::UiEvent<> onComplete;
    bool isComplete = false;
    // The object holding the curve table (AnimationCurvesPrefab).
    engine::Handle<engine::GameObject> animationCurvePrefab;
    AnimationCurves curve = AnimationCurves::Spring;
    engine::AnimationCurve selectedCurve;
    float animationSpeed = 2;
    float amplitude = 1;
    float animationTime = 0;
    float lastScale = 0;
    float scaleVelocity = 0;
    float scale = 0;

    void StartLerp();
    // Hides the object (scale 0) until `delay` has passed; then it pops into random pulses.
    void StartLerp(float delay);
    void StartRandomScaleLerp();
    void StartCustomlerp(engine::Vector3 start, engine::Vector3 end, float delay);
    void StartCustomLerp(LerpState state, float speed, int pulsateCount, float increase, float delay);
    // Stops; the scale stays where it is.
    void EndLerp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetUpMode();
    // True once the delay clock has reached delayTime (it counts up by dt on each call).
    bool DelayPassed(float dt);
    void ApplyPulse();
    void CurveStep(float dt);
    engine::Vector3 customVelocity_;
};

}  // namespace game
