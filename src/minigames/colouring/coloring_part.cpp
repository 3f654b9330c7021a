/*
 * Pairs a region's shape texture with a paint texture of the same size and hands both to its
 * renderer. Setup must run before ClearPaint has any effect, since it creates the paint.
 */
#include "minigames/colouring/coloring_part.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "minigames/colouring/coloring_controller.h"

namespace game {

void ColoringPart::Setup() {
    // Without a usable shape the region becomes a plain white rectangle, at least 1 by 1 even when
    // the sizes are 0.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        texture = std::make_shared<engine::Texture2D>(std::max(1, sizeX), std::max(1, sizeY));
        texture->Fill(engine::Color::White());
    }
    sizeX = texture->width();
    sizeY = texture->height();
    rt = std::make_unique<engine::RenderTexture>(sizeX, sizeY);
    rt->name = name();
    const ColoringController* controller = ColoringController::instance.Get();
    if (engine::RegionRenderer* r = rend.Get()) {
        r->shape = texture;
        // The renderer borrows this pointer while the part owns the texture, so replacing rt means
        // setting it again.
        r->paint = rt.get();
        r->alpha = isNightLayer && controller ? controller->nightLayerAlpha : 1.0f;
        r->sortingOrder = isNightLayer ? 1 : 0;  // the black-light layer over the daylight one
    }
    ClearPaint(isNightLayer && controller ? controller->nightLayerColor : engine::Color::White());
    Update();
}

void ColoringPart::ClearPaint(engine::Color color) {
    if (rt) rt->Clear(color);
}

// Scale follows size at 100 pixels per unit: 256 pixels give 2.56.
void ColoringPart::Update() {
    if (engine::RegionRenderer* r = rend.Get())
        r->transform()->SetLocalScale(
            {static_cast<float>(sizeX) / 100.0f, static_cast<float>(sizeY) / 100.0f, 1});
}

}  // namespace game
