#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "world/i_touchable.h"

namespace engine {
class Transform;
}

namespace game {

class DollBehaviour;

enum class ToyState { Empty = 0, Equipping, Equipped, Removing, Removed };

// A piece of furniture a doll can sit in.
// Stand-in until the furniture seat protocol is built: EquipToy seats an able doll at the snap
// point at once (no jump, no animation); a touch on the seated doll lets it go walking again.
class ToyBase : public engine::Component, public ITouchable {
public:
    engine::Handle<engine::Transform> toySnapPosition;  // the seat point
    ToyState state = ToyState::Empty;
    engine::Handle<DollBehaviour> animal;  // the seated doll

    // True when the doll is now in the piece.
    virtual bool EquipToy(DollBehaviour* doll, bool addCoin, bool snapToPos);
    void OnTouch(std::shared_ptr<KelvTouch> touch) override;
    void SetEmpty() { state = ToyState::Empty; }

    void Awake() override;
};

}  // namespace game
