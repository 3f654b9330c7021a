#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

namespace game {

// One colour button of a palette row. Start binds its click (the book's colour becomes this one,
// the palette mark moves onto it) and tints it after its colour.
class ColoringPalette : public engine::Component {
public:
    engine::Handle<engine::Button> btn;
    engine::Color color = engine::Color::White();
    int index = 0;

    // The colour becomes the book's, and the mark sits on this button.
    void Select(bool withSound);
    void Start() override;
};

}  // namespace game
