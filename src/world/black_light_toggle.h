#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

// Stand-in of the black-light mode until it is built: only the registries of the skeletons and
// sprite renderers it will tint (process state, reset with it; destroyed entries read as empty).
// The instance (claimed in Awake; its object stands at the disco ball) and blackLightOn are read
// by the dolls.
class BlackLightToggle : public engine::Component {
public:
    static engine::Handle<BlackLightToggle> instance;
    bool blackLightOn = false;
    // The room's black light exists and is on.
    static bool IsOn();

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
    }

    // Registers a skeleton for tinting (a skeleton already listed is not added twice).
    static void AddSkeletonAnimObject(engine::SkeletonAnimation* skeleton);
    static const std::vector<engine::Handle<engine::SkeletonAnimation>>& SkeletonAnimObjects();
    // Takes a skeleton out of the tinting (an opening ball's halves keep their own colours).
    static void RemoveSkeletonAnimObject(engine::SkeletonAnimation* skeleton);
    // Registers a sprite renderer for tinting (one already listed is not added twice).
    static void AddSpriteRendererObject(engine::SpriteRenderer* renderer);
    static const std::vector<engine::Handle<engine::SpriteRenderer>>& spriteRenderers();
};

}  // namespace game
