#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace game {

// A spotlight that sways about its starting angle: rotation z = startingRotation +
// sin(time) × rotationAmount degrees, time advancing by rotationSpeed per second while enabled
// (the black light enables and disables it). Start takes the sprite or image on its object and its
// starting z rotation.
class SpotlightRotator : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Image> image;
    float rotationAmount = 0;  // degrees
    float rotationSpeed = 0;   // radians of the sway per second
    float startingRotation = 0;
    float time = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
