#include "world/snap_screen_position.h"

namespace game {

void SnapScreenPosition::OnEnable() {
    engine::RectTransform* element = uiPosition.Get();
    engine::Camera* camera = cam.Get();
    if (!element || !camera) return;
    // Under a screen-space canvas world units are screen pixels.
    const engine::Vector3 screen = element->position();
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    world.z = -8;
    transform()->SetPosition(world);
}

}  // namespace game
