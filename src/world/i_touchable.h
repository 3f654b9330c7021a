#pragma once

#include <memory>

#include "world/kelv_touch.h"

namespace game {

// Anything in the room a finger can touch (dolls, furniture, gift boxes, room items, dropped coins,
// navigation arrows). The InputManager calls OnTouch once, in the frame the finger goes down on
// the object, from its per-frame update; the object may keep the record to follow the finger
// until it reads Ended. Implemented by components (multiple inheritance), found on the touched
// object or its nearest parent that has one.
class ITouchable {
public:
    virtual ~ITouchable() = default;
    virtual void OnTouch(std::shared_ptr<KelvTouch> touch) = 0;
};

}  // namespace game
