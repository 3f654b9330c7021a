/*
 * Forwards a non-trigger collider that enters this object's volume to the piece's TriggerEnter, if
 * a piece is set.
 */
#include "world/furniture/collision_detector.h"

#include "engine/physics/collider.h"
#include "world/furniture/toy_base.h"

namespace game {

void CollisionDetector::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->isTrigger) return;
    if (ToyBase* piece = toy.Get()) piece->TriggerEnter(other);
}

}  // namespace game
