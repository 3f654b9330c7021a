/*
 * Keeps a shadow sprite on the floor beneath a moving target, matching its visibility each frame.
 */
#include "world/shadow.h"

#include "engine/core/game_object.h"
#include "world/world.h"

namespace game {

void Shadow::Awake() {
    // The parent has to be read here, because Start may move the shadow under another one.
    if (!target) target = transform()->parent();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void Shadow::Start() {
    World* world = World::instance.Get();
    if (world && world->gameParent) transform()->SetParent(world->gameParent.Get(), true);
}

void Shadow::LateUpdate() {
    engine::Transform* t = target.Get();
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!t) {
        if (sprite) sprite->SetEnabled(false);
        return;
    }
    if (sprite) sprite->SetEnabled(t->gameObject()->activeInHierarchy());
    const engine::Vector3 p = t->position();
    // Height comes from the target's depth, not its y, so a lifted object leaves its shadow on the
    // floor.
    transform()->SetPosition({p.x, World::GetYFromZ(p.z) + offset, p.z + 0.01f});
}

}  // namespace game
