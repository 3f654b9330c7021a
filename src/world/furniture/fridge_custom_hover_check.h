#pragma once

#include <vector>

#include "engine/core/object.h"
#include "world/visual/custom_hover_check.h"

namespace game {

class ToyBase;

// The kitchen's hover check: the kitchen takes a doll (and grows under a carried one) unless a
// piece of each chair is busy. leftSideFurnitures are the pieces that use the left chair (its
// table seat and fridge side), rightSideFurnitures those of the right one.
class FridgeCustomHoverCheck : public CustomHoverCheck {
public:
    std::vector<engine::Handle<ToyBase>> leftSideFurnitures;
    std::vector<engine::Handle<ToyBase>> rightSideFurnitures;

    bool CanHover() override;
};

}  // namespace game
