/*
 * Turns a collision with a doll that is using a piece into the start of its leave. The doll is
 * looked up on the hit object and then on its parents, and beginPos is replaced before BeginRemove
 * because the leaving jump aims at it.
 */
#include "world/furniture/ground_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "world/doll_behaviour.h"
#include "world/furniture/toy_base.h"
#include "world/world.h"

namespace game {

void Ground2D::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other && collision.rigidbody) other = collision.rigidbody->gameObject();
    DollBehaviour* doll = other ? other->GetComponent<DollBehaviour>() : nullptr;
    if (!doll && other) doll = other->GetComponentInParent<DollBehaviour>();
    ToyBase* piece = doll ? doll->activeToy.Get() : nullptr;
    if (!piece) return;
    const engine::Vector3 p = doll->transform()->position();
    // A doll at x 3 leaves to x 3.25 at the same depth.
    piece->beginPos = {p.x + kLeaveShiftX, World::GetYFromZ(p.z), p.z};
    piece->BeginRemove();
}

}  // namespace game
