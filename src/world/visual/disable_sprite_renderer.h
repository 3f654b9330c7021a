#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// At creation, hides the given sprite, or the object's own one when none is given.
class DisableSpriteRenderer : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    void Awake() override {
        engine::SpriteRenderer* s = spriteRenderer ? spriteRenderer.Get() : GetComponent<engine::SpriteRenderer>();
        if (s) s->SetEnabled(false);
    }
};

}  // namespace game
