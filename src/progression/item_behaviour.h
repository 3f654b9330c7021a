#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "world/i_touchable.h"

namespace engine {
class Image;
}

namespace game {

enum class ItemState { None = 0, Returning = 1, Dragging = 2, Hidden = 3 };

// The base of the room's touchable items: the house input hands it a finger (OnTouch), and it follows
// that finger until it lifts. Start remembers where the item stands. Main thread only.
class ItemBehaviour : public engine::Component, public ITouchable {
public:
    ItemState state = ItemState::None;
    engine::Handle<engine::Image> img;
    std::shared_ptr<KelvTouch> touch;
    engine::Vector3 initialPos;
    bool dragging = false;
    float timer = 0;

    virtual void CancelInteraction();
    void OnTouch(std::shared_ptr<KelvTouch> newTouch) override;

    void Start() override;
};

}  // namespace game
