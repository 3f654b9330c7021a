/*
 * Remembers the last collider that passed the filter. Each physics callback acts only when
 * detectionType selects it and then passes the collider to Offer, which checks the list and stores
 * it.
 */
#include "world/furniture/collision_base.h"

#include <algorithm>

#include "engine/physics/physics2d.h"

namespace game {

// A null or unlisted collider leaves the earlier one in place. With checkOnlySelected set and no
// colliders listed, every offer is turned away.
void CollisionBase::Offer(engine::Collider2D* other) {
    if (!other) return;
    if (checkOnlySelected &&
        std::none_of(colliders.begin(), colliders.end(), [other](const auto& h) { return h.Get() == other; }))
        return;
    activeCollider_ = other;
}

void CollisionBase::OnTriggerEnter2D(engine::Collider2D* other) {
    if (detectionType == DetectionType::Entry) Offer(other);
}

void CollisionBase::OnTriggerExit2D(engine::Collider2D* other) {
    if (detectionType == DetectionType::Exit) Offer(other);
}

void CollisionBase::OnCollisionStay2D(const engine::Collision2D& collision) {
    if (detectionType == DetectionType::Stay) Offer(collision.collider);
}

}  // namespace game
