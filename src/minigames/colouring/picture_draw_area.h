#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"

namespace game {

// On a colouring picture's root: the collider of its drawing area (the paper region), whose
// region sets the saved image's size.
class PictureDrawArea : public engine::Component {
public:
    engine::Handle<engine::Collider2D> drawAreaCollider;
};

}  // namespace game
