#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "world/furniture/toy_base.h"

namespace engine {
class Transform;
}

namespace game {

// What a seat at the kitchen table and a side of the fridge share: each belongs to one of the
// table's two chairs (isLeftSide), and a chair taken by one of them is not given to another (the
// chair flags of FurnitureKitchenTable). Taking a doll (EquipToy):
//   1. the kitchen's custom hover check must allow it (a piece without one takes no doll);
//   2. a seat or side that cannot take the doll, or whose chair is taken, passes the doll on to
//      the other one when that one is free and its chair too: once, never further (a doll neither
//      can take, say one still in the air, ends with a refusal);
//   3. otherwise the protocol's EquipToy, without the drop coin (the fridge pays its own).
// Both end a use from a completion handler; the hover collider stays on while in use, and the
// hover gate stays open while the kitchen's check allows a second doll.
class KitchenFurniture : public ToyBase {
public:
    bool isLeftSide = false;
    bool isUsed = false;
    engine::Handle<engine::Transform> gameParent;  // where the doll goes back to when it leaves
    engine::Handle<engine::GameObject> tableObj;   // the table, lit while a chair is taken

    // The other seat or side (null when the scene names none).
    virtual KitchenFurniture* OtherKitchenSide() const = 0;
    bool OtherUsed() const {
        const KitchenFurniture* other = OtherKitchenSide();
        return other && other->isUsed;
    }
    // This piece's chair flag.
    bool& OwnChairFlag() const;
    Direction Facing() const { return isLeftSide ? Direction::Right : Direction::Left; }

    bool EquipToy(DollBehaviour* doll, bool addCoin, bool snapToPos) override;
    void Start() override;

protected:
    // Steps 1 to 3 above; a passed-on request never passes on again.
    bool TakeDoll(DollBehaviour* doll, bool mayPassOn);
    // After the base BeginEquip closed the hover gate: open while the kitchen's check allows.
    void ReopenHoverGate();
    engine::Transform* PieceScaleTransform() const;
    engine::Transform* RoomParent() const;
    // The use is over: isUsed cleared, the chair flags brought up to date, the table unlit when no
    // chair is taken any more.
    void ReleaseChair();
};

}  // namespace game
