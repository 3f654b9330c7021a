#pragma once

#include "engine/core/routine.h"
#include "engine/render/sprite_renderer.h"
#include "world/furniture/single_seat_furniture.h"

namespace game {

// The swing chair: the empty chair's sprite gives way to the doll swinging, its section repeated 2
// to 5 extra times; the use ends when the doll's pass completes.
class FurnitureSwingChair : public SingleSeatFurniture {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;  // the empty chair
    int loopCounter = 0;

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void EquipedUpdate() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void AnimationState_Complete(engine::TrackEntry& entry);
    void EndRemove() override;
    // At the end of the frame the empty chair shows or hides (the doll's pose of this frame is drawn first).
    void EnableSprite(bool enable);

protected:
    void LostDoll() override {
        completion_.Cancel();
        EnableSprite(true);
    }

private:
    engine::Routine EnableSpriteAtEndOfFrame(bool enable);
    SkeletonListener completion_;
};

}  // namespace game
