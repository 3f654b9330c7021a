#pragma once

#include <vector>

#include "engine/core/math.h"
#include "world/furniture/kitchen_furniture.h"
#include "world/mind_bubble.h"

namespace game {

// A seat at the kitchen table, one for each chair. The doll sits down, stays 2 to 5 loops (a loop
// with a chat emoji to a doll on the other chair does not count) and gets up where it sits. The
// bubble floats above the table meanwhile.
class FurnitureKitchenTable : public KitchenFurniture {
public:
    static constexpr const char* EVENT_START_END = "startEventEnd";
    static constexpr float kBubbleHeight = 4.6f;

    // Which chair is taken, by a seat here or by a side of the fridge (process state, reset with
    // it; every room load starts with free chairs).
    static bool LEFT_CHAIR_IS_USED;
    static bool RIGHT_CHAIR_IS_USED;
    // Each flag set exactly while a kitchen piece of that chair is in use. Every seat does this at
    // its first frame (so a room load starts with free chairs, and a seat that appears while the
    // fridge's doll is on its way to a chair leaves that chair taken).
    static void RefreshChairFlags();

    engine::Handle<FurnitureKitchenTable> otherSide;
    engine::Vector3 mindBubbleLocalPosition;
    engine::TrackEntryPtr trackEntry1;
    int loopCount = 0;
    std::vector<SpritePtr> dialogEmojis;
    bool showEmoji = true;

    KitchenFurniture* OtherKitchenSide() const override { return otherSide.Get(); }

    void Start() override;
    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void BeginToyAnimation() override;
    void EquipedUpdate() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void OnAnimationComplete(engine::TrackEntry& entry) override;
    void ShowEmoji(DollBehaviour* doll);

protected:
    void LostDoll() override;

private:
    void SetDollSortingOrder();
    bool bubbleMoved_ = false;
    SkeletonListener completion_;
};

}  // namespace game
