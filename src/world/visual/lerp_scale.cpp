/*
 * Drives the object's local scale from one state, set either in the scene data or by the Start
 * methods. The pulse modes share a timer and counter and write an absolute scale between
 * startScale and endScale. The curve modes instead add an offset to the current scale and remember
 * it in lastScale. Update runs the active mode, and EndLerp brings the pulse and custom modes back
 * to Neutral.
 */
#include "world/visual/lerp_scale.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

namespace {
constexpr float kCurveSmoothTime = 0.02f;

engine::Vector3 Uniform(float v) { return {v, v, v}; }

// Unit steps towards the target on each axis (0 where it is already reached).
engine::Vector3 Towards(engine::Vector3 from, engine::Vector3 to) {
    auto sign = [](float d) { return d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f); };
    return {sign(to.x - from.x), sign(to.y - from.y), sign(to.z - from.z)};
}

// The engine's approximate vector equality (a distance below 1e-5).
bool Same(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
}  // namespace

void LerpScale::StartLerp() {
    lerpState = LerpState::Lerp;
    lerpTimer = defaultTimer;
}

void LerpScale::StartLerp(float delay) {
    transform()->SetLocalScale(engine::Vector3::Zero());
    delayTime = delay;
    delayTimer = 0;
    lerpTimer = defaultTimer;
    lerpState = LerpState::Delay;
}

void LerpScale::StartRandomScaleLerp() {
    lerpState = LerpState::RandomScale;
    lerpTimer = defaultTimer;
}

void LerpScale::StartCustomlerp(engine::Vector3 start, engine::Vector3 end, float delay) {
    delayTime = delay;
    startScale = start;
    endScale = end;
    lerpState = LerpState::CustomScale;
}

// The end scale is derived from the start scale, so startScale must already hold the resting size:
// 1 with an increase of 0.05 pulses up to 1.05. Clearing delayTimer makes the new delay count in
// full.
void LerpScale::StartCustomLerp(LerpState state, float speed, int pulsateCount, float increase, float delay) {
    pulsateSpeed = speed;
    delayTime = delay;
    lerpState = state;
    lerpCount = pulsateCount;
    scaleIncrease = increase;
    endScale = startScale + Uniform(scaleIncrease);
    delayTimer = 0;
}

void LerpScale::EndLerp() {
    // Cleared so that the next run counts its pulses from zero; a leftover count would end it
    // early.
    lerpCounter = 0;
    lerpState = LerpState::Neutral;
    lerpTimer = defaultTimer;
}

void LerpScale::Awake() {
    // Read before SetUpMode, which may overwrite the local scale: ScaleToCurve sets it to zero.
    startScale = transform()->localScale();
    endScale = startScale + Uniform(scaleIncrease);
    SetUpMode();
}

void LerpScale::OnEnable() { SetUpMode(); }

void LerpScale::OnDisable() { transform()->SetLocalScale(engine::Vector3::One()); }

void LerpScale::SetUpMode() {
    const bool curveMode = lerpState == LerpState::LoopToCurve || lerpState == LerpState::ScaleToCurve;
    if (curveMode) {
        const engine::GameObject* table = animationCurvePrefab.Get();
        const AnimationCurvesPrefab* curves = table ? table->GetComponent<AnimationCurvesPrefab>() : nullptr;
        // Without a table or its component an empty curve is used, so no pointer to the table is
        // needed after this.
        selectedCurve = curves ? curves->GetCurveByType(curve) : engine::AnimationCurve();
        delayTimer = 0;
    }
    switch (lerpState) {
        case LerpState::LoopToCurve:
            startScale = transform()->localScale();
            break;
        case LerpState::ScaleToCurve:
            startScale = engine::Vector3::Zero();
            transform()->SetLocalScale(engine::Vector3::Zero());
            isComplete = false;
            break;
        case LerpState::CustomScale:
            // Replaces the start and end that Awake derived from the object's own scale.
            startScale = customStartScale;
            endScale = customEndScale;
            transform()->SetLocalScale(startScale);
            break;
        default:
            break;
    }
    if (curveMode) {
        animationTime = 0;
        // The remembered offset has to be dropped along with the rest: OnDisable has overwritten
        // the scale that contained it, and CurveStep would subtract an offset that is no longer
        // there.
        lastScale = 0;
        scaleVelocity = 0;
        scale = 0;
    }
}

// The clock keeps counting after the delay, so this stays true on later frames until delayTimer is
// reset or delayTime is raised.
bool LerpScale::DelayPassed(float dt) {
    delayTimer += dt;
    return delayTimer >= delayTime;
}

void LerpScale::ApplyPulse() {
    const float blend = PulseStep::Blend(lerpTimer);
    transform()->SetLocalScale(startScale + (endScale - startScale) * blend);
}

void LerpScale::CurveStep(float dt) {
    animationTime = engine::Mathf::Clamp01(animationTime + dt * animationSpeed);
    const float c = selectedCurve.Evaluate(animationTime);
    engine::Transform* t = transform();
    // Last frame's offset is taken out before the new one goes in, so changes made to the scale by
    // other code survive. With a scale of 1.2 and lastScale 0.2 the base is 1, and a new offset of
    // 0.3 gives 1.3.
    const engine::Vector3 base = t->localScale() - Uniform(lastScale);
    // Damping also softens the jump when LoopToCurve sends the curve time back to 0.
    scale = engine::Mathf::SmoothDamp(scale, c * amplitude, scaleVelocity, kCurveSmoothTime, dt);
    t->SetLocalScale(base + Uniform(scale));
    lastScale = scale;
}

void LerpScale::Update() {
    const float dt = engine::Time::deltaTime();
    switch (lerpState) {
        case LerpState::Neutral:
            break;
        case LerpState::Lerp:
            if (!DelayPassed(dt)) break;
            PulseStep::Advance(lerpTimer, lerpCounter, dt, pulsateSpeed, lerpDuration, pingPong, defaultTimer);
            if (PulseStep::Ended(lerpCount, lerpCounter))
                EndLerp();  // the scale stays as it was the frame before
            else
                ApplyPulse();
            break;
        case LerpState::Delay:
            if (!DelayPassed(dt)) break;
            // The delay leads into random pulses, not into Lerp; the timer restarts so that the
            // first pulse runs its full length.
            lerpState = LerpState::RandomScale;
            lerpTimer = defaultTimer;
            break;
        case LerpState::RandomScale:
            // Each finished pulse picks one factor for all axes. With a start of 1 and an increase
            // of 0.05 the next end scale lies between -0.21 and 0.21; the first pulse still uses
            // the endScale already set.
            if (PulseStep::Advance(lerpTimer, lerpCounter, dt, pulsateSpeed, lerpDuration, pingPong,
                                   defaultTimer))
                endScale = (startScale + Uniform(scaleIncrease)) * engine::Random::Range(-0.2f, 0.2f);
            if (PulseStep::Ended(lerpCount, lerpCounter))
                EndLerp();
            else
                ApplyPulse();
            break;
        case LerpState::CustomScale: {
            if (!DelayPassed(dt)) break;
            engine::Transform* t = transform();
            const engine::Vector3 current = t->localScale();
            // The step starts each frame moving towards the end scale on every axis: a velocity
            // seeded the same way on all axes would push a shrinking axis away from its end, and
            // the damped step would settle short of it for ever.
            customVelocity_ = Towards(current, endScale) * customSpeed;
            t->SetLocalScale(engine::Vector3::SmoothDamp(current, endScale, customVelocity_, customSpeed, dt));
            // A damped move only creeps up on its end, so a near match is what finishes it.
            if (Same(t->localScale(), endScale)) EndLerp();
            break;
        }
        case LerpState::ScaleToCurve:
            if (!DelayPassed(dt)) break;
            CurveStep(dt);
            // The state stays ScaleToCurve with the time held at 1, so isComplete is what keeps
            // the event from firing every frame. With no listener the flag stays false, and one
            // added later is still called.
            if (animationTime >= 1 && !isComplete && onComplete.listenerCount() > 0) {
                isComplete = true;
                onComplete.Invoke();
            }
            break;
        case LerpState::LoopToCurve:
            if (!DelayPassed(dt)) break;
            CurveStep(dt);
            // At the default speed of 2 a loop takes about half a second.
            if (animationTime >= 1) animationTime = 0;
            break;
    }
}

}  // namespace game
