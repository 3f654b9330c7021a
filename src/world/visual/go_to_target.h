#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Transform;
}

namespace game {

enum class GoToType { SMOOTH_DAMP = 0, LERP = 1 };

// Moves its object to a target after an optional delay, by a damped step or a fixed fraction of
// the remaining way per frame; in screen space the goal is the target's screen point (an interface
// element flying to a world object). Once there (within distanceThreshold, squared) it snaps onto
// the goal and runs `action`, once.
// Hook: LateUpdate (after the per-frame updates) moves it.
class GoToTarget : public engine::Component {
public:
    GoToType goToType = GoToType::SMOOTH_DAMP;
    engine::Handle<engine::Transform> target;
    float smoothTime = 0.3f;
    float delay = 0;
    float distanceThreshold = 0.01f;
    bool snapToPosOnComplete = true;
    engine::UiEvent<> action;
    bool targetToScreenSpace = false;
    bool completed = false;

    // Sets target, delay and space, clears completion and disables the component (Enable starts it).
    void Init(engine::Transform* newTarget, float newDelay, bool toScreenSpace);
    void Clear();
    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    void DestroyGO();

    // Where the object is heading now: the target's world position, or its screen point.
    engine::Vector3 Goal() const;

    void LateUpdate() override;

private:
    engine::Vector3 velocity_;
};

}  // namespace game
