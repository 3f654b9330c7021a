/*
 * Follows gift boxes from the saved "GiftList" record to what opening them leaves behind: unlocked
 * furniture, a placed capsule or paid coins. The GiftboxLooks tests call static functions on plain
 * numbers. The room tests write SavedData first, because the room builds its boxes from the saved
 * list as it is entered, then press a box with synthetic touches. Afterwards they compare the
 * saved keys with the live objects, since a gift has to leave both the stored list and the world's
 * list.
 */
#include "progression/giftbox.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/json_mapping.h"
#include "foundation/saved_data.h"
#include "house_room_fixture.h"
#include "progression/coins_bar.h"
#include "progression/items_display.h"
#include "progression/popup_controller.h"
#include "progression/vobble_capsule.h"
#include "scenes/room_furniture.h"
#include "world/saveable.h"
#include "world/visual/scale_by_z.h"

namespace game::testing {
namespace {

using engine::GameObject;
using Kelvanto::SavedData;

// ---- looks by item index ----

TEST(GiftboxLooks, EachItemIndexHasItsLook) {
    using T = GiftboxType;
    // The position in this table is the item index, so index 2 must give DiscoBall and indices 6,
    // 8 and 10 ClothesRack. A change to the gift order has to be mirrored here.
    const T want[15] = {T::ItemLevel,   T::BigGift,     T::DiscoBall, T::BigGift,     T::SmallGift,
                        T::SmallGift,   T::ClothesRack, T::ItemLevel, T::ClothesRack, T::BigGift,
                        T::ClothesRack, T::ItemLevel,   T::BigGift,   T::ItemLevel,   T::ItemLevel};
    for (int index = 0; index < 15; ++index)
        EXPECT_EQ(Giftbox::GetGiftboxType(index), want[index]) << "item " << index;
    // One past the last index and one below the first both fall back to ItemLevel, so an index out
    // of range still yields a look.
    EXPECT_EQ(Giftbox::GetGiftboxType(15), T::ItemLevel);
    EXPECT_EQ(Giftbox::GetGiftboxType(-1), T::ItemLevel);
}

TEST(GiftboxLooks, BreathingIsEightPercentAtMostOnceASecond) {
    // The samples fit 1.04 - 0.04 * sin(2 * pi * t): the sine is 1 at 0.25 s, 0 at 0.5 s and -1 at
    // 0.75 s, which gives 1, 1.04 and 1.08. The value at 1.75 s repeats the one at 0.75 s, which
    // fixes the period at one second.
    EXPECT_FLOAT_EQ(Giftbox::BreathingFactor(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(Giftbox::BreathingFactor(0.5f), 1.04f);
    EXPECT_FLOAT_EQ(Giftbox::BreathingFactor(0.75f), 1.08f);
    EXPECT_FLOAT_EQ(Giftbox::BreathingFactor(1.75f), 1.08f);
}

// The real house room with one doll standing far right, out of the gifts' way.
class GiftboxTest : public HouseRoomTest {
protected:
    // The coordinates are stored as text while the other entries are whole numbers, so the two
    // setters can't be swapped.
    static void SaveDoll() {
        SavedData::SetInt("Zarabel", 1);
        SavedData::SetInt("ZarabelNumber", 0);
        SavedData::SetInt("dollId 0_first_time_appear", 1);
        SavedData::SetString("Zarabelx", "17");
        SavedData::SetString("Zarabelz", "-2");
    }
    // Replaces the whole saved list instead of adding to it. It has to run before the room is
    // entered to have an effect on the boxes.
    static void SaveGifts(const std::vector<GiftData>& gifts) {
        GiftList list;
        list.list = gifts;
        SavedData::SetJSON("GiftList", engine::Json::ToJson(list));
    }
    // Writes the saved key and leaves the live item as it is, so the tests call it before entering
    // the room.
    static void Unlock(int level) { SavedData::SetInt("SortedItemUnlocked" + std::to_string(level), 1); }
    static bool Unlocked(int level) {
        return SavedData::GetInt("SortedItemUnlocked" + std::to_string(level), 0) == 1;
    }
    // Needs the house scene loaded, because ItemsDisplay::instance comes from it. The index goes
    // straight into the vector without a range check.
    static GameObject* Item(int level) {
        return ItemsDisplay::instance->sortedObjects[static_cast<size_t>(level)].Get();
    }

    // The room entered with the saved gifts; the boxes have grown to full size.
    void EnterWithGifts(const std::vector<GiftData>& gifts) {
        // Both saves come before EnterRoom, which reads them. Written afterwards, they would miss
        // the building of the boxes.
        SaveDoll();
        SaveGifts(gifts);
        EnterRoom();
        StepSeconds(1.5f);
    }
    std::vector<Giftbox*> Boxes() {
        std::vector<Giftbox*> out;
        // An opened box is destroyed with a delay and can still be found for a while, so boxes
        // already marked for destruction are left out. Without this filter, the checks for an
        // empty room right after a touch could fail.
        for (Giftbox* box : GameObject::FindObjectsOfType<Giftbox>())
            if (!box->gameObject()->IsPendingDestroy()) out.push_back(box);
        return out;
    }
    std::vector<PopupController*> BonusPopups() {
        std::vector<PopupController*> out;
        for (PopupController* p : GameObject::FindObjectsOfType<PopupController>())
            if (p->popupType == Popups::BonusCoins && !p->gameObject()->IsPendingDestroy()) out.push_back(p);
        return out;
    }
    // The box right of the view's middle, clear of where popups open.
    engine::Vector2 BoxOnScreen(const Giftbox* box) {
        // The camera is sent 6 units to the left of the box, which puts the box right of the
        // middle. The screen point is taken after that move, since it depends on where the camera
        // stands.
        world().CenterCameraOn(box->transform()->position().x - 6);
        const engine::Vector3 p = box->transform()->position();
        return ScreenOf({p.x, p.y + 0.6f, p.z});
    }
    // Fingers landing on the box in one frame, lifted in the next.
    void Touch(const Giftbox* box, int fingers = 1) {
        // The point is computed once, so the fingers lift exactly where they landed even if
        // opening the box moves something on screen.
        const engine::Vector2 at = BoxOnScreen(box);
        // All fingers go down before the single Step, so they arrive in the same frame. They are
        // spaced 2 apart in screen x, close enough to hit the same box.
        for (int f = 0; f < fingers; ++f) engine::Input::SyntheticTouchDown(f, {at.x + 2.0f * f, at.y});
        Step();
        for (int f = 0; f < fingers; ++f) engine::Input::SyntheticTouchUp(f, {at.x + 2.0f * f, at.y});
        Step();
    }
    static int SavedCoins() { return SavedData::GetInt("Coins", 0); }
};

// An ItemLevel gift takes its look from its item index through the same mapping as GetGiftboxType,
// while Coins and EyeSpy gifts show their own look whatever the index.
TEST_F(GiftboxTest, TheBoxShowsTheLookOfItsItemIndex) {
    struct Case {
        GiftboxType type;
        uint8_t index;
        const char* look;
    } cases[] = {{GiftboxType::ItemLevel, 0, "ItemLevel"},   {GiftboxType::ItemLevel, 2, "DiscoBall"},
                 {GiftboxType::ItemLevel, 6, "ClothesRack"}, {GiftboxType::ItemLevel, 12, "BigGift"},
                 {GiftboxType::ItemLevel, 4, "SmallGift"},   {GiftboxType::Coins, 0, "Coins"},
                 {GiftboxType::EyeSpy, 0, "EyeSpy"}};
    std::vector<GiftData> gifts;
    for (const Case& c : cases) gifts.emplace_back(0, -1, c.type, 10, c.index);
    EnterWithGifts(gifts);
    // The loop below pairs record i with case i, so a dropped or added gift has to stop the test
    // here.
    ASSERT_EQ(world().listGifts.list.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject* box = world().listGifts.list[i].go.Get();
        ASSERT_NE(box, nullptr) << i;
        // The box's first child holds all the looks side by side. Collecting the active names and
        // comparing the whole list fails for no look as well as for two at once.
        engine::Transform* looks = box->transform()->GetChild(0);
        std::vector<std::string> shown;
        for (GameObject* look : looks->gameObject()->childObjects())
            if (look->activeSelf()) shown.push_back(look->name);
        EXPECT_EQ(shown, std::vector<std::string>{cases[i].look}) << "gift " << i;
    }
}

TEST_F(GiftboxTest, AppearsFromNothingAndBreathesThroughItsDepthScale) {
    SaveDoll();
    SaveGifts({GiftData(2, -1, GiftboxType::Coins, 10, 0)});
    EnterRoom();
    // Two frames have run since the load, so the box is caught early in its growth.
    Giftbox* box = Boxes().front();
    EXPECT_LT(box->transform()->localScale().x, 0.3f) << "it starts from scale 0";
    StepSeconds(1.5f);
    EXPECT_NEAR(box->transform()->localScale().x, 1, 0.01f);
    ScaleByZ* depth = box->scaleByZ.Get();
    ASSERT_NE(depth, nullptr);
    // Breathing goes into the multiplier of ScaleByZ while the box's own scale stays near 1. With
    // a start value of 1, the multiplier equals the bare breathing factor at the current time.
    EXPECT_FLOAT_EQ(box->startZScale, 1);
    EXPECT_FLOAT_EQ(depth->scaleMultiplier, Giftbox::BreathingFactor(engine::Time::time()));
}

TEST_F(GiftboxTest, AFurnitureGiftStandsAtItsItemAndUnlocksIt) {
    // The saved x and z are both 0 here. The box takes its place from the item it will unlock, at
    // the item's x and 0.2 less in z.
    EnterWithGifts({GiftData(0, 0, GiftboxType::ItemLevel, 0, 0)});
    GameObject* bench = Item(0);
    ASSERT_NE(bench, nullptr);
    EXPECT_FALSE(bench->activeSelf());
    Giftbox* box = Boxes().front();
    EXPECT_FLOAT_EQ(box->transform()->position().x, bench->transform()->position().x);
    EXPECT_FLOAT_EQ(box->transform()->position().z, bench->transform()->position().z - 0.2f);

    Touch(box);
    EXPECT_TRUE(Unlocked(0));
    EXPECT_TRUE(bench->activeSelf());
    EXPECT_TRUE(Boxes().empty());
    // The record has to leave the save as well as the world's list. If it stayed in the save, the
    // gift would come back at the next room load.
    EXPECT_TRUE(SavedGifts().list.empty());
    EXPECT_TRUE(world().listGifts.list.empty());
    EXPECT_EQ(Played("GiftBoxOpen"), 1);
    EXPECT_TRUE(LogContains("ItemsDisplay: item 0 (Bench) unlocked"));
}

TEST_F(GiftboxTest, AGiftForAnUnlockedItemBringsTheNextLockedOne) {
    Unlock(3);
    EnterWithGifts({GiftData(0, 0, GiftboxType::ItemLevel, 0, 3)});
    Giftbox* box = Boxes().front();
    // The index is already moved from 3 to 4 before the box is touched, so the box also stands at
    // the place of item 4.
    EXPECT_EQ(box->giftData.giftIndex, 4);
    EXPECT_FLOAT_EQ(box->transform()->position().x, Item(4)->transform()->position().x);
    Touch(box);
    EXPECT_TRUE(Unlocked(4));
    EXPECT_TRUE(Item(4)->activeSelf());
    EXPECT_TRUE(Item(3)->activeSelf());
    // One gift unlocks one item: the search stops at 4 and leaves 5 locked.
    EXPECT_FALSE(Unlocked(5));
}

// The same step forward from the first index: 0 is taken, so the gift yields 1.
TEST_F(GiftboxTest, AGiftForTheFirstItemOnceItStandsBringsTheSecond) {
    Unlock(0);
    EnterWithGifts({GiftData(0, 0, GiftboxType::ItemLevel, 0, 0)});
    Touch(Boxes().front());
    EXPECT_TRUE(Unlocked(1));
    EXPECT_TRUE(Item(1)->activeSelf());
}

TEST_F(GiftboxTest, TwoFurnitureGiftsUnlockTheirItemsInEitherOrder) {
    EnterWithGifts(
        {GiftData(0, 0, GiftboxType::ItemLevel, 0, 1), GiftData(0, 0, GiftboxType::ItemLevel, 0, 2)});
    std::vector<Giftbox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The order in which objects are found is not relied on, so the boxes are told apart by their
    // item index. The higher one is opened first to show that item 2 does not need item 1.
    Giftbox* second = boxes[0]->giftData.giftIndex == 2 ? boxes[0] : boxes[1];
    Giftbox* first = second == boxes[0] ? boxes[1] : boxes[0];
    Touch(second);
    EXPECT_TRUE(Unlocked(2));
    EXPECT_FALSE(Unlocked(1));
    Touch(first);
    EXPECT_TRUE(Unlocked(1));
    EXPECT_TRUE(SavedGifts().list.empty());
}

// With item 3 unlocked, the gift for 3 moves on to 4, which the other gift names as well.
// Whichever box opens first takes 4, and the second has to yield 5 instead of being spent on an
// item that already stands.
TEST_F(GiftboxTest, TwoGiftsThatWouldBringOneItemBringTwo) {
    Unlock(3);
    EnterWithGifts(
        {GiftData(0, 0, GiftboxType::ItemLevel, 0, 3), GiftData(0, 0, GiftboxType::ItemLevel, 0, 4)});
    std::vector<Giftbox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (Giftbox* box : boxes) Touch(box);
    EXPECT_TRUE(Unlocked(4));
    EXPECT_TRUE(Unlocked(5));
    EXPECT_TRUE(SavedGifts().list.empty());
}

TEST_F(GiftboxTest, TwoFingersOnOneBoxOpenItOnce) {
    EnterWithGifts({GiftData(2, -0.5f, GiftboxType::Coins, 10, 0)});
    const int before = SavedCoins();
    // Both touches reach the box in one frame, before it has been removed, so the box itself has
    // to ignore the second.
    Touch(Boxes().front(), 2);
    EXPECT_EQ(BonusPopups().size(), 1u);
    EXPECT_EQ(Played("GiftBoxOpen"), 1);
    for (PopupController* popup : BonusPopups()) popup->Close();
    // The payment may take a while to reach the saved count after the popup closes, so the test
    // waits before comparing. Opening twice would show as 20 more instead of 10.
    StepSeconds(3);
    EXPECT_EQ(SavedCoins(), before + 10);
}

TEST_F(GiftboxTest, TwoFingersOnTheCapsuleGiftPlaceOneCapsule) {
    EnterWithGifts({GiftData(9.75f, 10.99f, GiftboxType::EyeSpy, 0, 0)});
    Touch(Boxes().front(), 2);
    int capsules = 0;
    // The comparison adds 1 for a match and 0 otherwise, so this counts the capsules placed.
    for (Saveable* s : GameObject::FindObjectsOfType<Saveable>()) capsules += s->key == "EyeSpy";
    EXPECT_EQ(capsules, 1);
}

TEST_F(GiftboxTest, TheCapsuleGiftPlacesTheCapsuleAboveItsPlace) {
    EnterWithGifts({GiftData(9.75f, 10.99f, GiftboxType::EyeSpy, 0, 0)});
    Touch(Boxes().front());
    EXPECT_EQ(SavedData::GetInt("EyeSpy", 0), 1);
    Saveable* capsule = nullptr;
    for (Saveable* s : GameObject::FindObjectsOfType<Saveable>())
        if (s->key == "EyeSpy") capsule = s;
    ASSERT_NE(capsule, nullptr);
    // Tests for the prefix "Capsule", so a suffix on the name of the placed object does no harm.
    EXPECT_EQ(capsule->gameObject()->name.rfind("Capsule", 0), 0u);
    EXPECT_FLOAT_EQ(capsule->transform()->position().x, 9.75f);
    // x and z come from the gift's record, while the height of 3.77 appears nowhere in the gift.
    EXPECT_FLOAT_EQ(capsule->transform()->position().y, 3.77f);
    EXPECT_FLOAT_EQ(capsule->transform()->position().z, 10.99f);
    EXPECT_TRUE(SavedGifts().list.empty());

    // The next room load puts it back where it appeared.
    const engine::Vector3 opened = capsule->transform()->position();
    // The quit is announced before the restart, so what is written on quitting is on disk when the
    // second load reads it.
    engine::Application::NotifyQuit();
    Restart();
    EnterRoom();
    ASSERT_NE(VobbleCapsule::instance.Get(), nullptr);
    EXPECT_EQ(VobbleCapsule::instance->transform()->position(), opened);
}

TEST_F(GiftboxTest, ACoinGiftKeepsItsRecordUntilItsPopupPays) {
    // The flag starts at 1 so that its change to 0 can be seen. Reading it back with a default of
    // 1 makes a missing key fail too.
    SavedData::SetInt("CoinGiftActive", 1);
    EnterWithGifts({GiftData(2, -0.5f, GiftboxType::Coins, 25, 0)});
    const int before = SavedCoins();
    Touch(Boxes().front());
    ASSERT_EQ(BonusPopups().size(), 1u);
    EXPECT_EQ(BonusPopups().front()->bonusCoinsReward, 25);
    EXPECT_EQ(SavedData::GetInt("CoinGiftActive", 1), 0);
    // The record stays until the popup is closed, so leaving the game in between does not cost the
    // player the coins. It goes within a frame of Close, and the coins are checked 3 s later.
    EXPECT_EQ(SavedGifts().list.size(), 1u) << "not paid yet";

    BonusPopups().front()->Close();
    Step();
    EXPECT_TRUE(SavedGifts().list.empty());
    EXPECT_TRUE(world().listGifts.list.empty());
    StepSeconds(3);
    EXPECT_EQ(SavedCoins(), before + 25);
}

TEST_F(GiftboxTest, AQuitWithTheCoinsPopupOpenBringsTheGiftBack) {
    EnterWithGifts({GiftData(2, -0.5f, GiftboxType::Coins, 25, 0)});
    Touch(Boxes().front());
    ASSERT_EQ(BonusPopups().size(), 1u);
    // Saves while the popup is still open, so the file holds the gift as unpaid. The popup is
    // deliberately never closed before the restart.
    SavedData::Save();
    Restart();
    EnterRoom();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().front()->type, GiftboxType::Coins);
    EXPECT_EQ(Boxes().front()->giftData.coinAmount, 25);
    // Opening a coin gift clears this flag, so reading 1 here means the room set it again along
    // with the returned box.
    EXPECT_EQ(SavedData::GetInt("CoinGiftActive", 0), 1);
}

TEST_F(GiftboxTest, ASavedGiftOfAnUnknownTypeIsSkippedWithALogLine) {
    GiftData strange(1, -1, GiftboxType::Coins, 10, 0);
    // The constructor takes a GiftboxType, so a number outside the enumeration has to be put into
    // the record afterwards.
    strange.type = 9;
    AllowLog("a saved gift of unknown type 9");
    EnterWithGifts({strange, GiftData(3, -1, GiftboxType::Coins, 10, 0)});
    // The strange record comes first in the list, so finding the other box shows that skipping one
    // does not end the loading.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().front()->giftData.x, 3);
    EXPECT_TRUE(LogContains("World: a saved gift of unknown type 9 at x 1 is skipped"));
    EXPECT_EQ(world().listGifts.list.size(), 2u) << "kept for a later edition";
}

TEST_F(GiftboxTest, ACoinGiftWithoutItsPopupPaysAtOnce) {
    EnterWithGifts({GiftData(2, -0.5f, GiftboxType::Coins, 12, 0)});
    // The templates are removed after the room is entered, so the box is built normally and just
    // the popup can't be made. The gift then has to pay the 12 coins directly and still drop its
    // record.
    world().prefabsPopup.clear();
    AllowLog("no popup template");
    AllowLog("no bonus-coins popup");
    const int before = SavedCoins();
    Touch(Boxes().front());
    StepSeconds(3);
    EXPECT_EQ(SavedCoins(), before + 12);
    EXPECT_TRUE(SavedGifts().list.empty());
}

TEST_F(GiftboxTest, TheFirstBallsFurnitureGiftOpensIntoTheBench) {
    SaveDoll();
    // With "ToyGiftIndex" at 1, the new gift opens into item 0, one below the saved count.
    SavedData::SetInt("ToyGiftIndex", 1);
    EnterRoom();
    world().CreateGift(GiftboxType::ItemLevel, true, {0, 0, 0}, -1);
    StepSeconds(1.5f);
    ASSERT_EQ(Boxes().size(), 1u);
    Touch(Boxes().front());
    EXPECT_TRUE(Unlocked(0));
    EXPECT_TRUE(GameObject::Find("Room/Bench")->activeSelf());
}

TEST_F(GiftboxTest, TheFifteenItemsStandInGiftOrderAndAllStartHidden) {
    LoadHouse();
    ItemsDisplay* display = ItemsDisplay::instance.Get();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->sortedObjects.size(), 15u);
    for (int level = 0; level < kGiftItems; ++level) {
        GameObject* item = Item(level);
        ASSERT_NE(item, nullptr) << kGiftOrder[level];
        // The expected object is looked up by name under "Room", independently of the display's
        // own list. A name that isn't found turns into a null and fails the comparison instead of
        // crashing.
        const engine::Transform* placed = GameObject::Find("Room")->transform()->Find(kGiftOrder[level]);
        EXPECT_EQ(item, placed ? placed->gameObject() : nullptr);
        EXPECT_FALSE(item->activeSelf()) << kGiftOrder[level];
        // Looking an item up by object has to give back its own position, so the list and the
        // reverse lookup agree.
        EXPECT_EQ(display->GetToyGiftIndexByItem(item), level);
    }
    StartRoom();
    for (int level = 0; level < kGiftItems; ++level) EXPECT_FALSE(Item(level)->activeSelf());
}

}  // namespace
}  // namespace game::testing
