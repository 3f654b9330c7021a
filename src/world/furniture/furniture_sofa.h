#pragma once

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "world/furniture/two_seat_furniture.h"
#include "world/mind_bubble.h"

namespace game {

enum class DollSofaState { DEFAULT = 0, PHONE_ANIMATION, NAP_ANIMATION };

// A seat of the sofa. The doll sits in its default pose for a counted number of loops, chatting
// in emojis with a doll on the other seat (a loop with an emoji does not count), then naps, plays
// on its phone or gets straight up; the get-up section of the default pose ends the use. The sofa
// and its lamp stay lit until the last doll leaves.
class FurnitureSofa : public TwoSeatFurniture {
public:
    static constexpr const char* ANIMATION_DEFAULT = "objectSofa";
    static constexpr const char* ANIMATION_PHONE = "objectSofaPhone";
    static constexpr const char* ANIMATION_NAP = "objectSofaNap";
    static constexpr const char* kPhoneSlot = "phone1";

    engine::Handle<FurnitureSofa> otherSide;
    DollSofaState dollState = DollSofaState::DEFAULT;
    int loopCounter = 0;
    int maxLoopCount = 0;
    int randomAction = -1;
    std::vector<SpritePtr> dialogEmojis;
    bool showEmoji = true;
    engine::Handle<engine::SpriteRenderer> sofaSpriteRenderer;
    engine::Handle<engine::SpriteRenderer> lampSpriteRenderer;

    TwoSeatFurniture* OtherSeat() const override { return otherSide.Get(); }

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void EquipedUpdate() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void ShowEmoji(DollBehaviour* doll);
    void PlayRandomAction();
    void OnAnimationComplete(engine::TrackEntry& entry) override;
    void GetUpAnim();
    void TrackEntry_End(engine::TrackEntry& entry);

protected:
    void LostDoll() override;

private:
    void FinishUse();
    void SetSofaTags(const char* tag);
    SkeletonListener completion_;
};

}  // namespace game
