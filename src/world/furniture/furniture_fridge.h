#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/furniture/kitchen_furniture.h"

namespace game {

enum class FridgeState { TAKE_FOOD = 0, WALK, EAT, DISABLED };

// A side of the fridge, one for each chair of the kitchen table. The doll takes a snack out of
// the fridge, walks with it to this side's chair in a straight walk of totalMovementTime seconds
// (whatever the distance), sits down and eats it in three or four bites, with 0 to 3 more
// portions, and gets up where it sits. A drop onto the fridge pays the drop coin and sends the
// use hit once the doll is seated on either side.
class FurnitureFridge : public KitchenFurniture {
public:
    static constexpr const char* ANIM_FRIDGE = "objectFridge";
    static constexpr const char* ANIM_CUSTOM_FRIDGE = "objectFridge2";
    static constexpr const char* ANIM_TABLE = "objectTable";
    static constexpr const char* SLOT_FRIDGE_NAME = "fridge";
    static constexpr const char* ATTACHMENT_FRIDGE_NAME = "open_fridge_full-";
    static constexpr const char* EVENT_FRIDGE_FOOD = "fridgeFood";
    static constexpr const char* EVENT_FOOD_1 = "food1";
    static constexpr const char* EVENT_FOOD_2 = "food2";
    static constexpr const char* EVENT_FOOD_3 = "food3";
    static constexpr const char* EVENT_FOOD_4 = "food4";
    static constexpr const char* EVENT_RESET = "resetEvent";
    static constexpr const char* EVENT_START2 = "startEvent2";
    static constexpr const char* EVENT_FLIP = "flipEvent";
    static constexpr const char* kPlateSlot = "foodPlate";
    static constexpr const char* kPlate = "plate";
    // Within this planar distance of the chair the doll starts to sit down while it still walks.
    static constexpr float kSitDownDistance = 1.3f;
    // The walk has arrived when its time is up, or the doll stands this close to the chair.
    static constexpr float kArrivalDistance = 1e-4f;
    static constexpr float kFridgeUntagDelay = 0.675f;
    static constexpr float kLeftSkinDelay = 0.5f;
    static constexpr float kChairFadeTime = 0.3f;

    engine::Handle<FurnitureFridge> otherSide;
    engine::Handle<engine::Transform> endTransf;  // this side's chair: where the doll walks to and eats
    engine::Handle<engine::SkeletonAnimation> fridgeAnim;
    engine::Handle<engine::SpriteRenderer> leftChair;  // this side's chair sprite
    engine::Handle<engine::Transform> chairParent;     // the doll is under the chair while it eats
    FridgeState fridgeState = FridgeState::TAKE_FOOD;
    std::vector<std::string> attachmentNames{"carrot", "cookie", "cupcake", "toast"};
    std::string selectedFood;
    float totalMovementTime = 5.9f;
    float currentMovementTime = 0;
    engine::Vector3 originPos;
    engine::TrackEntryPtr trackEntry1;
    bool isFoodSet = false;
    int loopCount = 0;

    KitchenFurniture* OtherKitchenSide() const override { return otherSide.Get(); }

    bool EquipToy(DollBehaviour* doll, bool addCoin, bool snapToPos) override;
    void Start() override;
    void Update() override;
    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void EquipedUpdate() override;
    void EndRemove() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void HandleFridgeEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void AnimationState_Complete(engine::TrackEntry& entry);
    void StartHandlingTableEvents(engine::SkeletonAnimation* skeleton);
    void HandleTableAnimEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void TableAnimationComplete(engine::TrackEntry& entry);
    // The sprite's alpha from 1 to 0 (fadeOut) or from 0 to 1 over `duration` (at once for 0).
    void FadeOutObject(engine::SpriteRenderer* sprite, bool fadeOut, float duration);
    // True when the skeleton is at the fridge (its current animation is one of the fridge's).
    static bool IsPlayingFridgeAnim(engine::SkeletonAnimation* skeleton);

protected:
    void LostDoll() override;

private:
    void Walk();
    void SetFoodSlot(const char* slot, int bite);
    void ClearSlot(const char* slot);
    engine::Vector3 ChairPosition() const;
    SkeletonListener fridgeEvents_;
    SkeletonListener tableEvents_;
    SkeletonListener completion_;
};

}  // namespace game
