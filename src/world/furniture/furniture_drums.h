#pragma once

#include <string>
#include <vector>

#include "world/disco_light_pulsate.h"
#include "world/furniture/single_seat_furniture.h"

namespace game {

// The drum kit: every way in counts as a drop (the analytics event for each use; the coin still
// only for a doll that was dropped). The doll drums for a whole number of seconds in [7, 14] with
// the kit's own skeleton and lights, finishes its pass and jumps back to the floor.
class FurnitureDrums : public SingleSeatFurniture {
public:
    static constexpr float kMusicVolume = 0.8f;
    static constexpr const char* kPlayingTag = "Doll";

    static constexpr const char* kDrumsAnimation = "objectDrums";
    static constexpr const char* kIdleAnimation = "idle";

    // Animation names of the kit's own skeleton (skeAnim).
    std::string drumsAnimation = kDrumsAnimation;
    std::string idleAnimation = kIdleAnimation;
    std::vector<engine::Handle<DiscoLightPulsate>> discoLights;

    bool EquipToy(DollBehaviour* doll, bool addCoin, bool snapToPos) override;
    void BeginEquip(engine::GameObject* obj) override;
    void BeginToyAnimation() override;
    void BeginRemove() override;
    void EndRemove() override;
    void OnAnimationComplete(engine::TrackEntry& entry) override;

protected:
    void LostDoll() override;

private:
    static void SetMusicVolume(float volume);
    SkeletonListener completion_;
};

}  // namespace game
