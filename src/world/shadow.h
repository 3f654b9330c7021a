#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A doll's or room item's floor shadow: a sprite that sits on the floor under its target.
//
// Awake: `target` defaults to the parent transform (scene builders set it inside their batch,
// before Awake). Start: moves itself under World::instance->gameParent keeping its world position
// (so it does not tilt or hide with a flipped or deactivated parent); without a house controller it
// stays where it is. LateUpdate (after the frame's moves): stands at (x, z / 2.7475 + offset,
// z + 0.01) of the target and shows `spriteRenderer` only while the target is active in the
// hierarchy; a destroyed target leaves it hidden.
class Shadow : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float offset = 0;
    // The drawn shadow; the SpriteRenderer on this object when not set.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
