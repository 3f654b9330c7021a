/*
 * Derives a uniform scale from two widths: an 800 wide element on a 1000 wide canvas gets 200 /
 * 1000 + 1 = 1.2.
 */
#include "world/scaler_ui.h"

namespace game {

void ScalerUI::Apply() {
    engine::RectTransform* canvas = canvasTransform.Get();
    engine::RectTransform* own = rectTransform.Get();
    if (!canvas || !own) return;
    const float canvasWidth = canvas->size().x;
    if (canvasWidth <= 0) return;  // a canvas without a size yet
    const float s = (canvasWidth - own->size().x) / canvasWidth + 1;
    own->SetLocalScale({s, s, s});
}

}  // namespace game
