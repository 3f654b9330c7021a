#pragma once

#include "engine/core/component.h"

namespace game {

// A scene component that decides whether a piece of furniture may be hovered (and so take a
// doll): the base refuses; the kitchen's check derives from it.
class CustomHoverCheck : public engine::Component {
public:
    virtual bool CanHover() { return false; }
};

}  // namespace game
