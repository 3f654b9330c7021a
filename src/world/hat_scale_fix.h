#pragma once

#include "engine/core/component.h"

namespace game {

// Start: sizes a hat picture from its art, local scale = (width / 350, height / 350, 0) of the
// picture's pixel size. The picture is the sprite of the SpriteRenderer on the same object (the
// engine draws pictures with sprite renderers); without one, or without a sprite, nothing changes.
class HatScaleFix : public engine::Component {
public:
    static constexpr float kPixelsPerUnit = 350;

    void Start() override;
};

}  // namespace game
