/*
 * Redraws a rope line between two transforms, skipping frames where one is missing.
 */
#include "world/attach_rope.h"

namespace game {

void AttachRope::Awake() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
}

void AttachRope::Update() {
    engine::LineRenderer* line = lineRenderer.Get();
    const engine::Transform* a = point1.Get();
    const engine::Transform* b = point2.Get();
    if (!line || !a || !b) return;
    // World positions follow, so the line must not apply its own transform.
    line->useWorldSpace = true;
    line->SetPositions({a->position(), b->position()});
}

}  // namespace game
