#pragma once

#include "world/furniture/single_seat_furniture.h"

namespace game {

// Which outfit sections a closet use shows.
enum class RandomAnim { CLOTH_ONE = 0, CLOTH_TWO, CLOTH_ONE_AND_TWO };

// The closet: the doll tries on the first outfit, the second, or both (its animation's sections
// from "startEvent2" to "startEvent3" and from "startEvent3" to "endEvent"), the closet's own
// skeleton in step with it; the use ends when the doll's pass completes.
class FurnitureCloset : public SingleSeatFurniture {
public:
    static constexpr const char* kClosetAnimation = "objectCloset";
    static constexpr const char* kClosetIdle = "idle";
    static constexpr const char* EVENT_START2 = "startEvent2";
    static constexpr const char* EVENT_START3 = "startEvent3";
    static constexpr const char* EVENT_END = "endEvent";

    engine::Handle<engine::SkeletonAnimation> closetSkeAnim;
    RandomAnim randomAnim = RandomAnim::CLOTH_ONE;
    engine::TrackEntryPtr closetTrackEntry;

    void BeginEquip(engine::GameObject* obj) override;
    void EquipedUpdate() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void AnimationState_Complete(engine::TrackEntry& entry);
    void EndRemove() override;

protected:
    void LostDoll() override {
        completion_.Cancel();
        SetTag(closetSkeAnim.Get(), kUntagged);
    }

private:
    SkeletonListener completion_;
};

}  // namespace game
