/*
 * Scales a hat once, at start, from its sprite's pixel size: a 700 by 350 picture gets (2, 1, 0).
 * A sprite assigned later is not measured.
 */
#include "world/hat_scale_fix.h"

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void HatScaleFix::Start() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite) return;
    const engine::Sprite& sprite = *renderer->sprite;
    transform()->SetLocalScale({static_cast<float>(sprite.width) / kPixelsPerUnit,
                                static_cast<float>(sprite.height) / kPixelsPerUnit, 0});
}

}  // namespace game
