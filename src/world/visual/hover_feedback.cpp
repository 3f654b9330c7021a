/*
 * Each frame a small box around the dragged object is tested against this object's collider. The
 * result drives a clock between 0 and 1, which a curve and then a damped step turn into a
 * multiplier on the depth scale. That multiplier is rebuilt from the value saved in Awake, so
 * growth does not pile up.
 */
#include "world/visual/hover_feedback.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "world/visual/custom_hover_check.h"
#include "world/visual/scale_by_z.h"
#include "world/world.h"

namespace game {

namespace {
// At 4 per second the clock crosses its whole range in 0.25 s.
constexpr float kHoverRate = 4;
constexpr float kSmoothTime = 0.02f;

// The house's first curve; a straight line without one.
float HoverCurve(float t) {
    const World* w = World::instance.Get();
    if (w && !w->animationCurves.empty() && w->animationCurves.front().length() > 0)
        return w->animationCurves.front().Evaluate(t);
    return t;
}
}  // namespace

bool HoverFeedback::CanHoverCustom() {
    CustomHoverCheck* check = customHoverCheckObj.Get();
    return check ? check->CanHover() : false;
}

void HoverFeedback::Awake() {
    canHover = true;
    if (ScaleByZ* s = scaleByZ.Get()) startZScale = s->scaleMultiplier;
}

void HoverFeedback::Start() {
    if (!scaleByZ) engine::Log::Warning("HoverFeedback on " + gameObject()->name + " has no ScaleByZ: it will not grow");
}

void HoverFeedback::Update() {
    const World* w = World::instance.Get();
    const engine::GameObject* dragged = w && w->isDraggingObject ? w->draggingObject.Get() : nullptr;
    hovering = false;
    if (dragged) {
        const engine::Vector3 p = dragged->transform()->position();
        for (engine::Collider2D* c : engine::Physics2D::OverlapBoxAll({p.x, p.y}, {kProbeSize, kProbeSize}, 0)) {
            if (c->gameObject() != gameObject()) continue;
            // Asked only while the probe touches this piece; afterwards canHover keeps the last
            // answer.
            if (customHoverCheckObj) canHover = CanHoverCustom();
            hovering = canHover;
            break;
        }
    }

    const float dt = engine::Time::deltaTime();
    animationTime = engine::Mathf::Clamp01(animationTime + (hovering ? kHoverRate : -kHoverRate) * dt);
    // The way back uses the mirrored curve, so leaving starts with the same easing as entering: at
    // time 0.75 it gives 1 - curve(0.25).
    const float target = hovering ? HoverCurve(animationTime) : 1 - HoverCurve(1 - animationTime);
    smoothScale = engine::Mathf::SmoothDamp(smoothScale, target, scaleVelocity, kSmoothTime, dt);
    if (ScaleByZ* s = scaleByZ.Get()) s->scaleMultiplier = startZScale * (1 + smoothScale * scaleStrength);
}

}  // namespace game
