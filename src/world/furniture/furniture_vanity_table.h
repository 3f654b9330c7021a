#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "world/furniture/single_seat_furniture.h"

namespace game {

// The vanity table: the doll, drawn behind the table, does its make-up in 4 to 8 random section
// jumps (powder, selfie), then puts the box back and gets up where it sits.
class FurnitureVanityTable : public SingleSeatFurniture {
public:
    static constexpr const char* EVENT_START2 = "startEvent2";
    static constexpr const char* EVENT_START3 = "startEvent3";
    static constexpr const char* EVENT_POWDER = "soundPowder";
    static constexpr const char* EVENT_SELFIE = "soundSelfie";
    static constexpr const char* EVENT_LOOP = "loopEvent";
    static constexpr const char* EVENT_END = "endEvent";
    // A section jump lands on the event it jumps to: that event, and sound events, within this much
    // real time are not taken again.
    static constexpr float kEventGuard = 0.05f;
    static constexpr const char* kMakeUpSlots[4] = {"makeup_powder_puff", "makeup_powder_container",
                                                    "makeup_powder_container_back",
                                                    "makeup_powder_container_top"};

    engine::Handle<engine::GameObject> makeUpContainer;
    std::vector<engine::Handle<engine::GameObject>> vanityObjects;
    int loopCount = 0;
    engine::TrackEntryPtr trackEntryVanity;
    float lastEventTime = 0;
    // Section jumps made in this use (read by tests and the developer menu).
    int sectionJumps = 0;

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void EquipedUpdate() override { PinDoll(); }
    void BeginRemove() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void PlayRandomAnimation(bool force);
    void OnAnimationComplete(engine::TrackEntry& entry) override;
    void EndRemove() override;

protected:
    void LostDoll() override {
        completion_.Cancel();
        if (engine::GameObject* box = makeUpContainer.Get()) box->SetActive(true);
        for (const auto& h : vanityObjects) SetTag(h.Get(), kUntagged);
    }

private:
    void SetDollSortingOrder(int order);
    SkeletonListener completion_;
};

}  // namespace game
