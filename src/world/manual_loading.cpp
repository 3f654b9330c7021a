/*
 * Routes the load through one of two callbacks, chosen by loadOnEnable, so only the visibility
 * route ends by destroying the component.
 */
#include "world/manual_loading.h"

namespace game {

void ManualLoading::OnEnable() {
    if (loadOnEnable) Load();
}

void ManualLoading::OnBecameVisible() {
    if (loadOnEnable) return;
    Load();
    engine::Object::Destroy(this);
}

void ManualLoading::Load() {
    if (path.empty()) return;
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    // A renderer that already has a sprite falls through to the image, whose own sprite is
    // replaced even when set.
    if (renderer && !renderer->sprite) {
        renderer->sprite = engine::Sprites::Get(path);
    } else if (engine::Image* img = image.Get()) {
        img->sprite = engine::Sprites::Get(path);
    }
}

}  // namespace game
