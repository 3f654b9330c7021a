/*
 * Makes a button hand its colour to the colouring controller. Start wires the click and the tints;
 * a click then runs Select, which writes the controller's draw colour and moves the one palette
 * mark shared by the buttons.
 */
#include "minigames/colouring/coloring_palette.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "minigames/colouring/coloring_controller.h"
#include "world/sound_controller.h"

namespace game {

void ColoringPalette::Start() {
    // A button assigned beforehand is kept. With none on this object either, Start ends without
    // binding or tinting anything.
    if (!btn) btn = GetComponent<engine::Button>();
    engine::Button* b = btn.Get();
    if (!b) return;
    // The listener holds a handle, not a raw pointer, so a click after this component is gone does
    // nothing.
    engine::Handle<ColoringPalette> self(this);
    b->onClick.AddListener([self] {
        if (ColoringPalette* p = self.Get()) p->Select(true);
    });
    engine::ColorBlock block = b->colors;
    block.normalColor = color;
    block.highlightedColor = color * 1.1f;
    block.pressedColor = color * 0.9f;
    block.selectedColor = color;
    block.disabledColor = color * 0.8f;
    b->colors = block;
    // The block is read on the next state change; the button shows its colour from now on.
    if (engine::Graphic* g = b->targetGraphic.Get())
        g->SetTintColor(block.normalColor * block.colorMultiplier);
    transform()->SetLocalEulerAngles({0, 0, 0});
}

void ColoringPalette::Select(bool withSound) {
    ColoringController* c = ColoringController::instance.Get();
    if (!c) return;
    c->drawColor = color;
    if (engine::Transform* mark = c->paletteMark.Get()) {
        mark->SetParent(transform(), false);
        mark->SetLocalPosition({0, 0, 0});
    }
    if (withSound)
        if (SoundController* s = SoundController::instance.Get()) s->PlaySound(SoundsFX::ButtonClick);
}

}  // namespace game
