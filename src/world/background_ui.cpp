/*
 * Fits a background image to its canvas each frame.
 */
#include "world/background_ui.h"

namespace game {

void BackgroundUI::Update() {
    engine::RectTransform* own = rectTransform.Get();
    engine::RectTransform* canvas = canvasTransform.Get();
    engine::Image* image = img.Get();
    if (!own || !canvas || !image || !image->sprite || image->sprite->height <= 0) return;
    const engine::Vector2 canvasSize = canvas->size();
    // A 2000x1000 sprite on a 1600x900 canvas gives 900 * 2000 / 1000 = 1800; a 2100-wide canvas
    // raises that to 2100.
    float width =
        canvasSize.y * static_cast<float>(image->sprite->width) / static_cast<float>(image->sprite->height);
    if (canvasSize.x > width) width = canvasSize.x;
    own->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
    own->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, canvasSize.y);
}

}  // namespace game
