#pragma once

#include "engine/physics/sphere_collider.h"
#include "engine/render/sprite_renderer.h"
#include "world/furniture/single_seat_furniture.h"

namespace game {

// The guitar: the standing guitar is hidden while the doll plays it for a whole number of seconds
// in [7, 14]; then the doll finishes its pass and gets up where it stands (no jump).
class FurnitureGuitar : public SingleSeatFurniture {
public:
    static constexpr float kMusicVolume = 0.8f;

    engine::Handle<engine::SpriteRenderer> spriteRenderer;  // the guitar standing by itself
    engine::Handle<engine::SphereCollider> sphereCollider;  // on only while played

    void BeginEquip(engine::GameObject* obj) override;
    void BeginToyAnimation() override;
    // From the stay timer: Removing without a jump; the pass's completion ends the use.
    void BeginRemove() override;
    void EndRemove() override;
    void OnAnimationComplete(engine::TrackEntry& entry) override;
    // As the base, except that Removing waits for the completion instead of jumping.
    void Update() override;

protected:
    void LostDoll() override;

private:
    static void SetMusicVolume(float volume);
    SkeletonListener completion_;
};

}  // namespace game
