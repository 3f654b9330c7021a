/*
 * Decides which of two paired kitchen pieces takes a doll, and keeps both off a chair that is
 * already claimed. EquipToy goes straight to TakeDoll, which checks the hover rule, the seat and
 * the chair flag, then either runs the base protocol or hands the doll to the partner.
 * ReleaseChair gives the claim back and updates the table's shared light.
 */
#include "world/furniture/kitchen_furniture.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"
#include "world/furniture/furniture_kitchen_table.h"
#include "world/visual/custom_hover_check.h"
#include "world/visual/hover_feedback.h"
#include "world/visual/scale_by_z.h"
#include "world/world.h"

namespace game {

// The flags are static, so pieces with the same isLeftSide refer to one flag, and a write through
// this reference is seen by all of them.
bool& KitchenFurniture::OwnChairFlag() const {
    return isLeftSide ? FurnitureKitchenTable::LEFT_CHAIR_IS_USED
                      : FurnitureKitchenTable::RIGHT_CHAIR_IS_USED;
}

bool KitchenFurniture::EquipToy(DollBehaviour* doll, bool, bool) { return TakeDoll(doll, true); }

bool KitchenFurniture::TakeDoll(DollBehaviour* doll, bool mayPassOn) {
    HoverFeedback* hover = hoverFeedback.Get();
    if (!hover || !hover->CanHoverCustom()) return false;
    const bool canTake =
        state == ToyState::Empty && doll && doll->CanInteract() && doll->CanUseObject(gameObject());
    if (!canTake || OwnChairFlag()) {
        KitchenFurniture* other = OtherKitchenSide();
        // If the left piece is occupied and the right one and its chair are free, this becomes
        // TakeDoll(doll, false) on the right. The false stops a second refusal from bouncing back
        // and recursing without end.
        if (mayPassOn && other && !other->isUsed && !other->OwnChairFlag())
            return other->TakeDoll(doll, false);
        return false;
    }
    return ToyBase::EquipToy(doll, false, false);
}

void KitchenFurniture::ReopenHoverGate() {
    if (HoverFeedback* hover = hoverFeedback.Get()) hover->canHover = hover->CanHoverCustom();
}

void KitchenFurniture::Start() {
    ToyBase::Start();
    const HoverFeedback* hover = hoverFeedback.Get();
    if (!hover || !hover->customHoverCheckObj)
        engine::Log::Warning(std::string(FurnitureTypeName(furnitureType)) + " (" + gameObject()->name +
                             ") has no custom hover check: it takes no doll");
}

engine::Transform* KitchenFurniture::PieceScaleTransform() const {
    const HoverFeedback* hover = hoverFeedback.Get();
    const ScaleByZ* scale = hover ? hover->scaleByZ.Get() : nullptr;
    return scale ? scale->transform() : nullptr;
}

engine::Transform* KitchenFurniture::RoomParent() const {
    if (engine::Transform* t = gameParent.Get()) return t;
    const World* world = World::instance.Get();
    return world ? world->gameParent.Get() : nullptr;
}

void KitchenFurniture::ReleaseChair() {
    isUsed = false;
    // Refreshed before the test below, so the light is judged on current claims.
    FurnitureKitchenTable::RefreshChairFlags();
    if (!OtherUsed() && !FurnitureKitchenTable::LEFT_CHAIR_IS_USED &&
        !FurnitureKitchenTable::RIGHT_CHAIR_IS_USED)
        furniture::SetTag(tableObj.Get(), furniture::kUntagged);
}

}  // namespace game
