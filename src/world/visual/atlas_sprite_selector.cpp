/*
 * Picks a renderer's sprite by name once at start, and leaves the renderer as it is when the setup
 * is incomplete.
 */
#include "world/visual/atlas_sprite_selector.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace game {

void AtlasSpriteSelector::Start() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer || spriteName.empty()) {
        engine::Log::Warning("AtlasSpriteSelector on " + gameObject()->name + " has no sprite renderer or name");
        return;
    }
    // Atlas "A" and name "B" give "A/B"; without an atlas the name is used alone.
    renderer->sprite = engine::Sprites::Get(spriteAtlas.empty() ? spriteName : spriteAtlas + "/" + spriteName);
}

}  // namespace game
