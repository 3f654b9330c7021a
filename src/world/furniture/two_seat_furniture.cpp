/*
 * Lets two seats of one piece work as a pair on top of the ToyBase protocol. A seat reads its
 * partner through OtherSeat and uses the partner's isUsed flag to decide whether a shared drop
 * area stays open. BeginEquip reopens the hover gate and EndEquip the hover collider, both after
 * the base step. The remaining helpers look things up through handles that may be empty.
 */
#include "world/furniture/two_seat_furniture.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"
#include "world/visual/hover_feedback.h"
#include "world/visual/scale_by_z.h"
#include "world/world.h"

namespace game {

// The doll, its skeleton state or the track entry may be missing; each case gives an empty string.
std::string TwoSeatFurniture::CurrentDollAnimation() const {
    engine::SkeletonAnimation* skeleton = DollSkeleton();
    engine::AnimationState* st = skeleton ? skeleton->state() : nullptr;
    const engine::TrackEntryPtr current = st ? st->GetCurrent(0) : nullptr;
    return current ? current->animationName() : std::string();
}

void TwoSeatFurniture::BeginEquip(engine::GameObject* obj) {
    if (const TwoSeatFurniture* other = OtherSeat(); other && other->Doll())
        engine::Log::Info(std::string(FurnitureTypeName(furnitureType)) + ": " + furniture::DollName(Doll()) +
                          " sits beside " + furniture::DollName(other->Doll()));
    ToyBase::BeginEquip(obj);
    if (DollBehaviour* doll = Doll())
        if (engine::SphereCollider* c = doll->sphereCollider.Get()) c->SetEnabled(false);
    // The base closed the gate; the piece stays open for the free seat.
    if (SharesHoverWithOther() && !OtherUsed()) SetCanHover(true);
}

void TwoSeatFurniture::EndEquip() {
    ToyBase::EndEquip();
    // With both seats taken, the shared collider stays as the base step left it.
    if (SharesHoverWithOther() && !OtherUsed()) SetHoverCollider(true);
}

// An empty handle here gives false, so two seats without hover feedback do not count as sharing
// one.
bool TwoSeatFurniture::SharesHoverWithOther() const {
    const TwoSeatFurniture* other = OtherSeat();
    return hoverFeedback && other && other->hoverFeedback.Get() == hoverFeedback.Get();
}

void TwoSeatFurniture::Start() {
    ToyBase::Start();
    const std::string name = std::string(FurnitureTypeName(furnitureType)) + " (" + gameObject()->name + ")";
    const TwoSeatFurniture* other = OtherSeat();
    // Both directions are checked, and the sides must differ because Facing is derived from
    // isLeftSide. A mismatch is logged and changes nothing.
    if (!other) {
        engine::Log::Warning(name + " has no other seat: it seats one doll");
    } else if (other->OtherSeat() != this || other->isLeftSide == isLeftSide) {
        engine::Log::Warning(
            name + " and its other seat do not pair up (each must name the other, one on each side)");
    }
}

engine::Transform* TwoSeatFurniture::PieceScaleTransform() const {
    const HoverFeedback* hover = hoverFeedback.Get();
    const ScaleByZ* scale = hover ? hover->scaleByZ.Get() : nullptr;
    return scale ? scale->transform() : nullptr;
}

engine::Transform* TwoSeatFurniture::RoomParent() const {
    if (engine::Transform* t = gameParent.Get()) return t;
    const World* world = World::instance.Get();
    return world ? world->gameParent.Get() : nullptr;
}

}  // namespace game
