#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/furniture/two_seat_furniture.h"
#include "world/mind_bubble.h"

namespace game {

enum class LoungeChairsState { DEFAULT = 0, PHONE_ANIMATION, MAGAZINE_ANIMATION };

// A seat of the lounge chairs: as the sofa, the doll sits for a counted number of loops (every
// loop counts) chatting with a doll on the other chair, then the left one always reads the
// magazine (which loops in step with it) and the right one plays on its phone or gets up. The
// seated doll scales with the piece and is drawn behind it; the table and the magazine stay lit
// until the last doll leaves.
class FurnitureLoungeChairs : public TwoSeatFurniture {
public:
    static constexpr const char* ANIMATION_DEFAULT = "objectLoungeChair";
    static constexpr const char* ANIMATION_PHONE = "objectLoungeChairPhone";
    static constexpr const char* ANIMATION_MAGAZINE = "objectLoungeChairMagazine";

    engine::Handle<FurnitureLoungeChairs> otherSide;
    LoungeChairsState dollState = LoungeChairsState::DEFAULT;
    int loopCounter = 0;
    int maxLoopCount = 0;
    int randomAction = -1;
    std::vector<SpritePtr> dialogEmojis;
    bool showEmoji = true;
    engine::Handle<engine::GameObject> chairObj;
    std::vector<engine::Handle<engine::GameObject>> tableObjects;
    engine::Handle<engine::SkeletonAnimation> magazineAnim;
    std::string takeAnim;  // the magazine taken up
    std::string idleAnim;  // and put down
    engine::TrackEntryPtr getUpTrackEntry;

    TwoSeatFurniture* OtherSeat() const override { return otherSide.Get(); }

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void EquipedUpdate() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void ShowEmoji(DollBehaviour* doll);
    void PlayRandomAction();
    void StartHandleLoopEvents();
    void LoopMagazineEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void OnAnimationComplete(engine::TrackEntry& entry) override;
    void GetUpAnim();
    void TrackEntry_End(engine::TrackEntry& entry);
    // The seat's own section jump: the entry moves to the doll animation's collected event, and the
    // magazine (not the doll) is posed at once, so the magazine follows the doll's event times.
    void PlayAnimationFromEventPosition(const std::string& eventName, engine::TrackEntry* trackEntry);

protected:
    void LostDoll() override;

private:
    void FinishUse();
    void SetSharedTags(const char* tag);
    void PutMagazineDown();
    SkeletonListener magazineEvents_;
    SkeletonListener completion_;
};

}  // namespace game
