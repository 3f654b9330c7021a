#pragma once

#include "world/furniture/single_seat_furniture.h"

namespace game {

// The arcade machine: the doll plays eleven games (the last one with the first game animation),
// then wins or loses; a win pays one coin a second after the winning section starts.
class FurnitureArcade : public SingleSeatFurniture {
public:
    static constexpr const char* EVENT_END_LOSE = "endEvent";
    static constexpr const char* EVENT_END_WIN = "endEvent2";
    static constexpr const char* EVENT_LOOP = "loopEvent";
    static constexpr const char* kMachineAnimation = "objectArcade";  // + "1" or "2"
    static constexpr const char* kMachineIdle = "idle";
    static constexpr int kExtraGames = 10;
    static constexpr float kSoundVolume = 0.7f;
    static constexpr float kCoinDelay = 1;

    engine::Handle<engine::SkeletonAnimation> arcadeSkeAnim;
    int loopCounter = 0;
    bool win = false;

    void BeginEquip(engine::GameObject* obj) override;
    void EquipedUpdate() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void AnimationState_Complete(engine::TrackEntry& entry);
    void EndRemove() override;

protected:
    void LostDoll() override;

private:
    // The doll plays game animation i and the machine its animation i + 1.
    engine::TrackEntryPtr PlayGame(int i);
    SkeletonListener completion_;
};

}  // namespace game
