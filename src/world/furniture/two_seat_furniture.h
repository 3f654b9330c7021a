#pragma once

#include <string>

#include "engine/core/object.h"
#include "world/furniture/toy_base.h"

namespace engine {
class Transform;
}

namespace game {

// One seat of a piece that seats two dolls side by side (the sofa, the lounge chairs, the pool and
// the foosball table). Each seat is a ToyBase of its own; the two seats of a piece name each other
// (the pieces' typed `otherSide`) and coordinate: a seat in use keeps the piece open for a doll on
// the free seat, and the last doll to leave clears what both used.
//
// The common steps: BeginEquip also switches the doll's body collider off and, when the two seats
// share one hover feedback (one drop area for the piece) and the other seat is free, lets the
// hover gate take a doll again; EndEquip then switches that hover collider back on. Seats with a
// drop area each keep theirs closed while in use (a doll let go there would only be refused). A
// doll on the left seat faces right, one on the right seat left.
class TwoSeatFurniture : public ToyBase {
public:
    bool isLeftSide = false;
    bool isUsed = false;                           // a doll is on this seat
    engine::Handle<engine::Transform> gameParent;  // where the doll goes back to when it leaves

    // The partner seat (null when the scene names none).
    virtual TwoSeatFurniture* OtherSeat() const = 0;
    bool OtherUsed() const {
        const TwoSeatFurniture* other = OtherSeat();
        return other && other->isUsed;
    }
    // Both seats take dolls through the same hover feedback (and drop area).
    bool SharesHoverWithOther() const;
    Direction Facing() const { return isLeftSide ? Direction::Right : Direction::Left; }

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void Start() override;

protected:
    // The transform of the hover feedback's depth scale: the seated doll scales with the piece.
    engine::Transform* PieceScaleTransform() const;
    // The room parent the doll goes back under (the house's own when the scene names none).
    engine::Transform* RoomParent() const;
    // The name of the animation the seated doll plays on track 0 (empty when none).
    std::string CurrentDollAnimation() const;
};

}  // namespace game
