#include "world/furniture/furniture_animation_table.h"

#include "world/furniture/furniture_arcade.h"
#include "world/furniture/furniture_closet.h"
#include "world/furniture/furniture_drums.h"
#include "world/furniture/furniture_slide.h"
#include "world/furniture/furniture_vanity_table.h"

namespace game {

namespace {
const std::string kLoop = "loopEvent";
const std::string kLoop2 = "loopEvent2";
const std::string kEnd = "endEvent";
const std::string kStart = "startEvent";
const std::string kStart2 = "startEvent2";
const std::string kStart3 = "startEvent3";
}  // namespace

const std::vector<FurnitureAnimationUse>& FurnitureAnimationUses() {
    static const std::vector<FurnitureAnimationUse> uses = [] {
        std::vector<FurnitureAnimationUse> u = {
            // Single-seat pieces.
            {"FurnitureBed", "", "objectBed", {kLoop, kEnd}},
            {"FurnitureDrums", "", "objectDrums", {kLoop, kEnd}},
            {"FurnitureDrums", kDrumKitSkeleton, FurnitureDrums::kDrumsAnimation, {kLoop, kEnd}},
            {"FurnitureDrums", kDrumKitSkeleton, FurnitureDrums::kIdleAnimation, {}},
            {"FurnitureGuitar", "", "objectGuitar", {kLoop, kEnd}},
            {"FurnitureCloset", "", "objectCloset",
             {FurnitureCloset::EVENT_START2, FurnitureCloset::EVENT_START3, FurnitureCloset::EVENT_END}},
            {"FurnitureCloset", kClosetSkeleton, FurnitureCloset::kClosetAnimation, {}},
            {"FurnitureCloset", kClosetSkeleton, FurnitureCloset::kClosetIdle, {}},
            {"FurnitureArcade", "", "objectArcade01",
             {FurnitureArcade::EVENT_LOOP, FurnitureArcade::EVENT_END_LOSE, FurnitureArcade::EVENT_END_WIN}},
            {"FurnitureArcade", "", "objectArcade02",
             {FurnitureArcade::EVENT_LOOP, FurnitureArcade::EVENT_END_LOSE, FurnitureArcade::EVENT_END_WIN}},
            {"FurnitureArcade", kArcadeSkeleton, std::string(FurnitureArcade::kMachineAnimation) + "1", {}},
            {"FurnitureArcade", kArcadeSkeleton, std::string(FurnitureArcade::kMachineAnimation) + "2", {}},
            {"FurnitureArcade", kArcadeSkeleton, FurnitureArcade::kMachineIdle, {}},
            {"FurnitureSwingChair", "", "objectSwingChair", {kLoop, kEnd}},
            {"FurnitureSlide", "", "objectSlide",
             {FurnitureSlide::EVENT_START, FurnitureSlide::EVENT_LOOP, FurnitureSlide::EVENT_SOUND_SLIDE,
              FurnitureSlide::EVENT_END, FurnitureSlide::EVENT_START_JUMP, FurnitureSlide::EVENT_SOUND_LANDING}},
            {"FurnitureSlide", kSlideWingSkeleton, FurnitureSlide::kWingAnimation, {FurnitureSlide::EVENT_END}},
            {"FurnitureSlide", kSlideWingSkeleton, FurnitureSlide::kWingIdle, {}},
            {"FurnitureSlide", kSlideFloatSkeleton, FurnitureSlide::kFloatAnimation, {FurnitureSlide::EVENT_END}},
            {"FurnitureSlide", kSlideFloatSkeleton, FurnitureSlide::kFloatIdle, {}},
            {"FurnitureVanityTable", "", "objectVanityTable",
             {FurnitureVanityTable::EVENT_LOOP, FurnitureVanityTable::EVENT_POWDER, FurnitureVanityTable::EVENT_START2,
              FurnitureVanityTable::EVENT_SELFIE, FurnitureVanityTable::EVENT_START3, FurnitureVanityTable::EVENT_END}},
            // Two-seat pieces.
            {"FurnitureSofa", "", "objectSofa", {kLoop, kLoop2, kEnd}},
            {"FurnitureSofa", "", "objectSofaPhone", {kLoop, kLoop2, kEnd}},
            {"FurnitureSofa", "", "objectSofaNap", {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", "", "objectLoungeChair", {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", "", "objectLoungeChairPhone", {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", "", "objectLoungeChairMagazine", {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", kMagazineSkeleton, "take", {kEnd}},
            {"FurnitureLoungeChairs", kMagazineSkeleton, "idle", {}},
            {"FurniturePool", "", "objectPool", {kLoop, kLoop2, kStart2, kStart3, kEnd}},
            {"FurnitureFoosballTable", "", "idle01", {}},
            {"FurnitureFoosballTable", "", "idle02", {}},
            // Kitchen.
            {"FurnitureKitchenTable", "", "objectTable", {"startEventEnd", kLoop, kEnd}},
            {"FurnitureFridge", "", "objectFridge", {"fridgeFood", "flipEvent", kLoop, kEnd}},
            {"FurnitureFridge", "", "objectFridge2", {"fridgeFood", "flipEvent", kLoop, kEnd}},
            {"FurnitureFridge", "", "objectTable",
             {kLoop, kStart2, "food1", "food2", "food3", "food4", kEnd, "resetEvent"}},
            {"FurnitureFridge", kFridgeSkeleton, "objectFridge", {"fridgeFood"}},
        };
        for (const char* side : {"01", "02"})
            for (const char* part : {"Start", "Idle", "Playing", "Win", "Lose"})
                u.push_back({"FurnitureFoosballTable", "", std::string("objectFoosballTable") + part + side, {}});
        return u;
    }();
    return uses;
}

const std::vector<FurnitureSlotUse>& FurnitureSlotUses() {
    static const std::vector<FurnitureSlotUse> uses = [] {
        std::vector<FurnitureSlotUse> u;
        for (const char* slot : FurnitureVanityTable::kMakeUpSlots) u.push_back({"FurnitureVanityTable", "", slot, slot});
        u.push_back({"FurnitureSofa", "", "phone1", ""});
        u.push_back({"FurnitureFridge", "", "foodPlate", "plate"});
        u.push_back({"FurnitureFridge", "", "Kitchen_L_chair_back", ""});
        u.push_back({"FurnitureFridge", "", "Kitchen_L_chair_front", ""});
        for (const char* food : {"carrot", "cookie", "cupcake", "toast"}) {
            std::string upper = food;
            upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
            u.push_back({"FurnitureFridge", kFridgeSkeleton, "fridge" + upper, std::string("open_fridge_full-") + food});
            const bool fourBites = std::string(food) == "carrot" || std::string(food) == "cupcake";
            for (int bite = 1; bite <= (fourBites ? 4 : 3); ++bite)
                u.push_back({"FurnitureFridge", "", "food" + std::to_string(bite), food + std::to_string(bite)});
        }
        return u;
    }();
    return uses;
}

}  // namespace game
