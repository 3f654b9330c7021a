/*
 * Checks how the saved "SortedItemUnlocked" keys decide which furniture stands, which item a gift
 * brings, how far the room's furniture reaches and where a doll may be sent. SetUp loads the house
 * without starting the room, so a test can change the keys first and then call the display itself
 * or start the room.
 */
#include "progression/items_display.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "foundation/saved_data.h"
#include "house_room_fixture.h"
#include "scenes/room_furniture.h"
#include "world/doll_behaviour.h"
#include "world/furniture/toy_base.h"

namespace game::testing {
namespace {

using engine::GameObject;
using Kelvanto::SavedData;

// The real house scene's furniture in gift order.
class ItemsDisplayTest : public HouseRoomTest {
protected:
    void SetUp() override {
        HouseRoomTest::SetUp();
        LoadHouse();
        display = ItemsDisplay::instance.Get();
        ASSERT_NE(display, nullptr);
    }
    static void Unlock(int level) { SavedData::SetInt("SortedItemUnlocked" + std::to_string(level), 1); }
    GameObject* Item(int level) const { return display->sortedObjects[static_cast<size_t>(level)].Get(); }

    ItemsDisplay* display = nullptr;
};

// The search goes upward from the given level and does not wrap round. With 3, 4 and 5 unlocked,
// level 3 gives 6; with 10 to 14 unlocked, level 10 gives none although 0 to 9 are still locked.
TEST_F(ItemsDisplayTest, TheItemOfALevelIsTheNextLockedOneFromThere) {
    struct Case {
        const char* name;
        std::vector<int> unlocked;
        int level;
        int want;  // -1: none
    } cases[] = {
        {"locked", {}, 3, 3},
        {"unlocked", {3}, 3, 4},
        {"a run unlocked", {3, 4, 5}, 3, 6},
        {"the last one unlocked", {14}, 14, -1},
        {"beyond the list", {}, 15, -1},
        {"below the list", {}, -1, -1},
        {"the rest unlocked", {10, 11, 12, 13, 14}, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one save, so all the keys go back to 0 first; otherwise an item unlocked
        // by one case would shift the result of the next.
        for (int level = 0; level < kGiftItems; ++level)
            SavedData::SetInt("SortedItemUnlocked" + std::to_string(level), 0);
        for (int level : c.unlocked) Unlock(level);
        // The choice keeps -1 away from Item, which would use it as a vector index.
        EXPECT_EQ(display->GetDisplayItemByLevel(c.level), c.want < 0 ? nullptr : Item(c.want));
    }
}

TEST_F(ItemsDisplayTest, ShowsExactlyTheUnlockedItemsAndTheRoomWidthFollowsThem) {
    // With nothing unlocked, both ends of the range are 0.
    EXPECT_EQ(display->GetMinMax().x, 0);
    EXPECT_EQ(display->GetMinMax().y, 0);
    Unlock(0);   // the bench, at x 0
    Unlock(12);  // the pool, right
    Unlock(9);   // the bed, left
    // The keys alone change nothing on screen; this call applies them to the objects.
    display->DisplayItems();
    for (int level = 0; level < kGiftItems; ++level)
        EXPECT_EQ(Item(level)->activeSelf(), level == 0 || level == 12 || level == 9) << kGiftOrder[level];
    // The pair is a range along x: its x is the leftmost standing item and its y the rightmost.
    EXPECT_FLOAT_EQ(display->GetMinMax().x, Item(9)->transform()->position().x);
    EXPECT_FLOAT_EQ(display->GetMinMax().y, Item(12)->transform()->position().x);

    // The switch overrides the keys, of which just three are set at this point.
    display->unlockAll = true;
    display->DisplayItems();
    for (int level = 0; level < kGiftItems; ++level)
        EXPECT_TRUE(Item(level)->activeSelf()) << kGiftOrder[level];
}

TEST_F(ItemsDisplayTest, ADollIsSentOnlyToAPieceThatStands) {
    SavedData::SetInt("Zarabel", 1);
    SavedData::SetInt("ZarabelNumber", 0);
    SavedData::SetInt("dollId 0_first_time_appear", 1);
    Unlock(0);
    StartRoom();
    ASSERT_FALSE(world().dolls.empty());
    DollBehaviour* doll = world().dolls.front().Get();
    GameObject* bench = Item(0);
    // Repeated so that a choice varying between calls would show up. The call also sets the doll's
    // target as a side effect, which has to agree with the returned position.
    for (int i = 0; i < 5; ++i) {
        const engine::Vector2 at = display->FurniturePosition(doll);
        ASSERT_TRUE(doll->targetFurniture);
        EXPECT_EQ(doll->targetFurniture->gameObject(), bench);
        const engine::Vector3 seat = doll->targetFurniture->toySnapPosition->position();
        EXPECT_FLOAT_EQ(at.x, seat.x);
    }
    // The bench was the one piece standing, so nothing is left to choose. The old target has to be
    // cleared too, or the doll would keep heading for a hidden piece.
    bench->SetActive(false);
    EXPECT_EQ(display->FurniturePosition(doll).x, 0);
    EXPECT_FALSE(doll->targetFurniture);
}

}  // namespace
}  // namespace game::testing
