/*
 * Steps the object towards a goal that is worked out again each frame, so a moving target is
 * followed. Init leaves the component disabled, so Enable has to come after it. LateUpdate then
 * runs the delay down, steps the position and tests for arrival.
 */
#include "world/visual/go_to_target.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

void GoToTarget::Init(engine::Transform* newTarget, float newDelay, bool toScreenSpace) {
    target = newTarget;
    delay = newDelay;
    targetToScreenSpace = toScreenSpace;
    completed = false;
    Disable();
}

void GoToTarget::Clear() {
    target.Reset();
    completed = false;
    Disable();
}

void GoToTarget::DestroyGO() { engine::Object::Destroy(gameObject()); }

engine::Vector3 GoToTarget::Goal() const {
    const engine::Transform* t = target.Get();
    if (!t) return transform()->position();
    engine::Vector3 goal = t->position();
    if (targetToScreenSpace)
        if (const engine::Camera* cam = engine::Camera::main()) goal = cam->WorldToScreenPoint(goal);
    return goal;
}

void GoToTarget::LateUpdate() {
    if (!target || completed) return;
    const float dt = engine::Time::deltaTime();
    if (delay > 0) {
        delay -= dt;
        return;
    }
    engine::Transform* self = transform();
    const engine::Vector3 goal = Goal();
    const engine::Vector3 at = self->position();
    // LERP takes smoothTime as a share per frame, whatever the frame time: at 0.3, a gap of 10
    // becomes 7, then 4.9.
    if (goToType == GoToType::SMOOTH_DAMP)
        self->SetPosition(engine::Vector3::SmoothDamp(at, goal, velocity_, smoothTime, dt));
    else
        self->SetPosition(engine::Vector3::LerpUnclamped(at, goal, engine::Mathf::Clamp01(smoothTime)));
    // Arrival is measured against the goal moved to: in screen space the target's world
    // position is never where the object goes.
    if ((goal - self->position()).SqrMagnitude() >= distanceThreshold) return;
    // Set before the action runs, so a listener that calls Init for another trip is not
    // overwritten.
    completed = true;
    if (snapToPosOnComplete) self->SetPosition(goal);
    action.Invoke();
}

}  // namespace game
