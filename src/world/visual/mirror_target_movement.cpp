/*
 * Compares the target's position with the one stored last and adds the weighted difference to this
 * object, so the offset between them is not forced to a fixed value.
 */
#include "world/visual/mirror_target_movement.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

namespace {
std::string Vec(engine::Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
}  // namespace

void MirrorTargetMovement::Awake() {
    if (const engine::Transform* t = target.Get()) {
        lastTargetPosition = t->position();
        started_ = true;
    }
}

void MirrorTargetMovement::LateUpdate() {
    const engine::Transform* t = target.Get();
    if (!t) return;
    const engine::Vector3 now = t->position();
    if (!started_) {  // the target was set after creation: it starts from here
        lastTargetPosition = now;
        started_ = true;
        return;
    }
    const engine::Vector3 delta = now - lastTargetPosition;
    // The stored position is left alone here, so a difference too small to count is not lost but
    // adds to the next one.
    if (delta == engine::Vector3::Zero()) return;
    // With weight 0.5, a target that moves 2 units moves this object by 1.
    transform()->SetPosition(transform()->position() + delta * weight);
    lastTargetPosition = now;
    engine::Log::Info(Vec(now));
    engine::Log::Info(Vec(delta));
}

}  // namespace game
