/*
 * Seats one doll at a time and frees it on touch. EquipToy fills `state` and `animal` together,
 * and OnTouch clears both, so the seat can be taken again.
 */
#include "world/toy_base.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "world/doll_behaviour.h"

namespace game {

bool ToyBase::EquipToy(DollBehaviour* doll, bool, bool) {
    // Both refusals come before the first change to this seat, so a false return leaves `state`
    // and `animal` as they were.
    if (state != ToyState::Empty || !doll) return false;
    if (!doll->CanInteract() || !doll->CanUseObject(gameObject())) return false;
    doll->UseToy(this);
    if (engine::Transform* seat = toySnapPosition.Get()) doll->transform()->SetPosition(seat->position());
    state = ToyState::Equipped;
    animal = doll;
    return true;
}

void ToyBase::OnTouch(std::shared_ptr<KelvTouch>) {
    DollBehaviour* doll = animal.Get();
    if (!doll) {
        // The seated doll is gone (the room was cleared): the seat is free again.
        if (state == ToyState::Equipped) state = ToyState::Empty;
        return;
    }
    state = ToyState::Empty;
    animal.Reset();
    doll->activeToy.Reset();
    doll->EnableRagdoll();
    doll->SetState(AnimalState::Walking);
}

void ToyBase::Awake() { state = ToyState::Empty; }

}  // namespace game
