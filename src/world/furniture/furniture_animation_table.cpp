/*
 * Holds two tables of the names that the furniture classes use in skeleton data: one of animations
 * with their events, one of slots with their attachments. Each function builds its table on the
 * first call and returns the same constant vector from then on. Names come from the furniture
 * classes' own constants where these exist and are otherwise written out here, so a literal has to
 * be changed by hand when the animation or slot it names changes.
 */
#include "world/furniture/furniture_animation_table.h"

#include "world/furniture/furniture_arcade.h"
#include "world/furniture/furniture_closet.h"
#include "world/furniture/furniture_drums.h"
#include "world/furniture/furniture_foosball_table.h"
#include "world/furniture/furniture_fridge.h"
#include "world/furniture/furniture_kitchen_table.h"
#include "world/furniture/furniture_lounge_chairs.h"
#include "world/furniture/furniture_pool.h"
#include "world/furniture/furniture_slide.h"
#include "world/furniture/furniture_sofa.h"
#include "world/furniture/furniture_vanity_table.h"

namespace game {

namespace {
// These strings are built during static initialization. FurnitureAnimationUses copies from them,
// so it must not be called from a static initializer in another source file, which could run
// before they exist.
const std::string kLoop = "loopEvent";
const std::string kLoop2 = "loopEvent2";
const std::string kEnd = "endEvent";
const std::string kStart = "startEvent";
const std::string kStart2 = "startEvent2";
const std::string kStart3 = "startEvent3";
}  // namespace

// The local static is initialized once, even when several threads make the first call together,
// and callers may keep the reference for the rest of the run.
const std::vector<FurnitureAnimationUse>& FurnitureAnimationUses() {
    static const std::vector<FurnitureAnimationUse> uses = [] {
        // A row gives the class, the skeleton, the animation and the events used with it; an empty
        // event list means none is named. A class can have several rows, as the closet has three,
        // so a lookup by class has to go through them all. The animation name alone is no key
        // either: ANIM_FRIDGE stands in two rows with different skeletons and different events.
        // The arcade machine has a row per variant, made by appending 1 or 2 to kMachineAnimation.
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
            {"FurnitureSofa", "", FurnitureSofa::ANIMATION_DEFAULT, {kLoop, kLoop2, kEnd}},
            {"FurnitureSofa", "", FurnitureSofa::ANIMATION_PHONE, {kLoop, kLoop2, kEnd}},
            {"FurnitureSofa", "", FurnitureSofa::ANIMATION_NAP, {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", "", FurnitureLoungeChairs::ANIMATION_DEFAULT, {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", "", FurnitureLoungeChairs::ANIMATION_PHONE, {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", "", FurnitureLoungeChairs::ANIMATION_MAGAZINE, {kLoop, kLoop2, kEnd}},
            {"FurnitureLoungeChairs", kMagazineSkeleton, "take", {kEnd}},
            {"FurnitureLoungeChairs", kMagazineSkeleton, "idle", {}},
            {"FurniturePool", "", "objectPool",
             {kLoop, FurniturePool::EVENT_LOOP_TALKING, FurniturePool::START_EVENT2, FurniturePool::START_EVENT3, kEnd}},
            {"FurnitureFoosballTable", "", FurnitureFoosballTable::ANIM_GET_UP_1, {}},
            {"FurnitureFoosballTable", "", FurnitureFoosballTable::ANIM_GET_UP_2, {}},
            // Kitchen.
            {"FurnitureKitchenTable", "", "objectTable", {FurnitureKitchenTable::EVENT_START_END, kLoop, kEnd}},
            {"FurnitureFridge", "", FurnitureFridge::ANIM_FRIDGE,
             {FurnitureFridge::EVENT_FRIDGE_FOOD, FurnitureFridge::EVENT_FLIP, kLoop, kEnd}},
            {"FurnitureFridge", "", FurnitureFridge::ANIM_CUSTOM_FRIDGE,
             {FurnitureFridge::EVENT_FRIDGE_FOOD, FurnitureFridge::EVENT_FLIP, kLoop, kEnd}},
            {"FurnitureFridge", "", FurnitureFridge::ANIM_TABLE,
             {kLoop, FurnitureFridge::EVENT_START2, FurnitureFridge::EVENT_FOOD_1, FurnitureFridge::EVENT_FOOD_2,
              FurnitureFridge::EVENT_FOOD_3, FurnitureFridge::EVENT_FOOD_4, kEnd, FurnitureFridge::EVENT_RESET}},
            {"FurnitureFridge", kFridgeSkeleton, FurnitureFridge::ANIM_FRIDGE, {FurnitureFridge::EVENT_FRIDGE_FOOD}},
            {"FurnitureFridge", kFridgeSkeleton, "idle", {}},
        };
        // Adds ten rows without events, five animations for each of the two numbered variants, to
        // the two get-up rows above. The constants in the braces must all have the same type, or
        // the loop's list type cannot be deduced.
        for (const char* name :
             {FurnitureFoosballTable::ANIM_START_1, FurnitureFoosballTable::ANIM_START_2, FurnitureFoosballTable::ANIM_IDLE_1,
              FurnitureFoosballTable::ANIM_IDLE_2, FurnitureFoosballTable::ANIM_PLAYING_1,
              FurnitureFoosballTable::ANIM_PLAYING_2, FurnitureFoosballTable::ANIM_WIN_1, FurnitureFoosballTable::ANIM_WIN_2,
              FurnitureFoosballTable::ANIM_LOSE_1, FurnitureFoosballTable::ANIM_LOSE_2})
            u.push_back({"FurnitureFoosballTable", "", name, {}});
        return u;
    }();
    return uses;
}

// Built and shared in the same way as the animation table. A row gives the class, the skeleton,
// the slot and the attachment shown in it.
const std::vector<FurnitureSlotUse>& FurnitureSlotUses() {
    static const std::vector<FurnitureSlotUse> uses = [] {
        std::vector<FurnitureSlotUse> u;
        // For make-up the slot's name is also the attachment's name, so the same string fills both
        // columns.
        for (const char* slot : FurnitureVanityTable::kMakeUpSlots) u.push_back({"FurnitureVanityTable", "", slot, slot});
        u.push_back({"FurnitureSofa", "", FurnitureSofa::kPhoneSlot, ""});
        u.push_back({"FurnitureFridge", "", FurnitureFridge::kPlateSlot, FurnitureFridge::kPlate});
        u.push_back({"FurnitureFridge", "", "Kitchen_L_chair_back", ""});
        u.push_back({"FurnitureFridge", "", "Kitchen_L_chair_front", ""});
        // Each food adds one row for the fridge skeleton and one per bite: carrot and cupcake give
        // 1 + 4, cookie and toast 1 + 3, which makes 18 rows in all.
        for (const std::string food : {"carrot", "cookie", "cupcake", "toast"}) {
            std::string upper = food;
            // Raises the first letter by character arithmetic: 'c' - 'a' + 'A' is 'C'. This holds
            // only for names that start with a lower-case letter from a to z, so a new food has to
            // follow that form.
            upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
            // The slot takes the capitalised name and the attachment the lower-case one: Carrot
            // after the slot prefix, carrot after the attachment prefix.
            u.push_back({"FurnitureFridge", kFridgeSkeleton, FurnitureFridge::SLOT_FRIDGE_NAME + upper,
                         FurnitureFridge::ATTACHMENT_FRIDGE_NAME + food});
            // The number of bite pictures depends on the food, so a new food with four bites has
            // to be named here or its fourth row is left out.
            const bool fourBites = food == "carrot" || food == "cupcake";
            // Bites count from 1: carrot pairs food1 to food4 with carrot1 to carrot4, while
            // cookie stops at food3 and cookie3. The foods share these slots, so food1 appears in
            // four rows, each with another attachment.
            for (int bite = 1; bite <= (fourBites ? 4 : 3); ++bite)
                u.push_back({"FurnitureFridge", "", "food" + std::to_string(bite), food + std::to_string(bite)});
        }
        return u;
    }();
    return uses;
}

}  // namespace game
