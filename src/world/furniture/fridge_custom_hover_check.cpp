/*
 * Decides whether the kitchen can take a doll by looking for a piece that is not Empty on each
 * side.
 */
#include "world/furniture/fridge_custom_hover_check.h"

#include <algorithm>

#include "world/furniture/toy_base.h"

namespace game {

namespace {
// Handles that no longer lead to a piece are passed over, so an empty list counts as free.
bool AnyBusy(const std::vector<engine::Handle<ToyBase>>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [](const engine::Handle<ToyBase>& h) {
        const ToyBase* piece = h.Get();
        return piece && piece->state != ToyState::Empty;
    });
}
}  // namespace

// One busy side still leaves room: left busy and right free gives !(true && false), which is true.
bool FridgeCustomHoverCheck::CanHover() {
    return !(AnyBusy(leftSideFurnitures) && AnyBusy(rightSideFurnitures));
}

}  // namespace game
