/*
 * Sets the depth of a doll that enters the trigger, and leaves colliders without a doll and dolls
 * in other states alone.
 */
#include "world/furniture/furniture_collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/doll_behaviour.h"

namespace game {

void FurnitureCollider::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    DollBehaviour* doll = other->gameObject()->GetComponent<DollBehaviour>();
    if (!doll || doll->State() != AnimalState::GetBackUp) return;
    const engine::Vector3 p = doll->transform()->position();
    const engine::Vector3 to{p.x, p.y, zValue};
    // Body and transform get the same point, so the two agree at once.
    if (engine::Rigidbody* body = doll->rb.Get()) body->SetPosition(to);
    doll->transform()->SetPosition(to);
}

}  // namespace game
