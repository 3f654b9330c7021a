/*
 * Holds the finger and the drag state for derived items, which do the moving; a new touch replaces
 * the old one in whatever state.
 */
#include "progression/item_behaviour.h"

#include "engine/core/transform.h"

namespace game {

void ItemBehaviour::Start() { initialPos = transform()->position(); }

void ItemBehaviour::CancelInteraction() {
    timer = 0;
    state = ItemState::Returning;
    touch.reset();
}

void ItemBehaviour::OnTouch(std::shared_ptr<KelvTouch> newTouch) {
    touch = std::move(newTouch);
    state = ItemState::Dragging;
}

}  // namespace game
