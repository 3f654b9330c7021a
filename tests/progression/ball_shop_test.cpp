/*
 * Buys balls in the real room and compares the coin counter, the save keys and the balls that
 * appear. BallShopController::ownedCount picks the price and the static pool
 * availableBallItemsData decides which doll can come next; the shop and the capsule draw from the
 * same pool. Entering the room builds both from the save, so a test writes its save keys before
 * EnterRoom and changes coins or the static members after it. Where a test runs several cases,
 * each one restarts and clears the save first, so that nothing bought in one case reaches the
 * next.
 */
#include "progression/ball_shop_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "progression/coins_bar.h"
#include "progression/house_room_fixture.h"
#include "progression/new_item_notification.h"
#include "progression/popup_controller.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"

namespace game {
namespace {

using engine::GameObject;
using Kelvanto::SavedData;

constexpr const char* kBuyButton = "Canvas/UIContainer/Shop/Card/BuyButton";

// The accessors look the shop and the counter up at each call instead of keeping pointers, because
// a test may restart and enter a new room halfway through.
class ShopTest : public testing::HouseRoomTest {
protected:
    BallShopController& shop() { return *world().uiShop.Get(); }
    CoinsBar& bar() { return *World::coinsBar.Get(); }
    // Writes the counter's field and the save key together, so that no coin has to fly and both
    // agree before a purchase. It needs the room's counter, so it belongs after EnterRoom.
    void SetCoins(int coins) {
        bar().value = coins;
        SavedData::SetInt("Coins", coins);
    }
    // The shop button's handler, then the panel's fade-in.
    void OpenShop() {
        world().Shop();
        StepSeconds(0.4f);
    }
    bool ShopOpen() { return shop().gameObject()->activeSelf(); }
    // A handed-out pool doll has the value 1 under its key, so the sum is the number of dolls that
    // left the pool. The free first doll is not of the pool and is not counted.
    int ShopKeys() {
        int n = 0;
        for (int i = 1; i <= 19; ++i) n += SavedData::GetInt("Shop_doll " + std::to_string(i), 0);
        return n;
    }
};

TEST_F(ShopTest, ThePriceOfTheNextBallClimbsTheLadder) {
    // Nineteen prices for the nineteen pool dolls. The free ball already counts as owned, so
    // ownedCount 1 reads entry 0 (15) and ownedCount 19 reads entry 18 (20000).
    const int ladder[] = {15,   30,   50,   100,  150,   300,   500,   800,   1000, 1200,
                          1500, 2500, 5000, 7500, 10000, 12000, 15000, 17500, 20000};
    EnterRoom();
    ASSERT_EQ(shop().prices, std::vector<int>(std::begin(ladder), std::end(ladder)));
    for (int owned = 1; owned <= 19; ++owned) {
        BallShopController::ownedCount = owned;
        shop().OpenShop();
        ASSERT_TRUE(ShopOpen()) << owned;
        EXPECT_EQ(shop().price->text, std::to_string(ladder[owned - 1])) << owned;
        EXPECT_EQ(shop().NextPrice(), ladder[owned - 1]);
        // Closed in each round, so that the next ShopOpen() check proves a new opening and not the
        // panel left over from the last price.
        world().ShopClose();
    }
    BallShopController::ownedCount = 0;  // no doll counted yet: the first price, not index -1
    EXPECT_EQ(shop().NextPrice(), 15);

    AllowLog("BallShopController::OpenShop: no price for the next ball");
    // Twenty owned would read entry 19, one past the last price, so OpenShop has to refuse before
    // it shows anything.
    BallShopController::ownedCount = 20;  // nothing left to sell
    shop().OpenShop();
    EXPECT_FALSE(ShopOpen());
    EXPECT_FALSE(world().dimScreen->activeSelf()) << "no dim layer without a panel to close it";
}

TEST_F(ShopTest, AFreshGameSellsItsFirstBallForFifteenAndTheBallLandsInTheRoom) {
    EnterRoom();
    ASSERT_EQ(BallShopController::ownedCount, 1) << "the free ball";
    SetCoins(50);
    OpenShop();
    ASSERT_TRUE(ShopOpen());
    EXPECT_TRUE(world().dimScreen->activeSelf());
    EXPECT_EQ(shop().price->text, "15");
    // This counts purchases and not owned balls: the free ball makes ownedCount 1 but leaves the
    // counter at 0.
    EXPECT_EQ(shop().textCounter->text, "0/13");
    EXPECT_TRUE(world().popupActive) << "the panel is a popup of the room (the house input ignores the room)";

    TapUi(kBuyButton);
    // 50 coins less the first price of 15. The counter and the save are checked apart, because a
    // purchase must change both.
    EXPECT_EQ(bar().value, 35);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 35);
    EXPECT_EQ(SavedData::GetInt("bought_dolls_count", 0), 1);
    EXPECT_EQ(ShopKeys(), 1);
    EXPECT_EQ(BallShopController::ownedCount, 2);
    // One of the pool's nineteen entries is gone; ownedCount rose from 1 to 2 in the same
    // purchase.
    EXPECT_EQ(BallShopController::availableBallItemsData.size(), 18u);
    EXPECT_FALSE(ShopOpen());
    EXPECT_FALSE(world().popupActive);
    EXPECT_FALSE(world().dimScreen->activeSelf());
    EXPECT_EQ(Played("ClickBuy"), 1);

    ASSERT_EQ(Balls().size(), 2u);
    // Balls come in the order they were made: index 0 is the free ball, index 1 the bought one.
    ZuzuBall* bought = Balls()[1];
    ASSERT_TRUE(bought->animalData);
    EXPECT_GE(bought->animalData->type, 1);
    EXPECT_EQ(SavedData::GetInt("Shop_doll " + std::to_string(bought->animalData->type), 0), 1);
    // The default of -1 tells a missing key from a saved 0, which stands for a doll still in its
    // ball.
    EXPECT_EQ(SavedData::GetInt(DollTypesName(bought->animalData->type), -1), 0) << "saved as a ball";
    EXPECT_EQ(bought->transform()->parent(), world().gameParent.Get());
    // The place in the row follows from the ball's id and not from its doll type, which is random.
    EXPECT_FLOAT_EQ(bought->transform()->position().x, world().GetEggXPos(bought->animalData->id));
    EXPECT_TRUE(bought->timer->showing) << "it counts down";

    // With two owned the price moves to entry 1 of the ladder, 30, and the counter shows the one
    // purchase.
    OpenShop();
    EXPECT_EQ(shop().price->text, "30");
    EXPECT_EQ(shop().textCounter->text, "1/13");
}

TEST_F(ShopTest, FourteenCoinsForAFifteenCoinBallFlashTheCounterAndOfferCoins) {
    EnterRoom();
    // One coin short of the first price, the closest case that must still be refused.
    SetCoins(14);
    OpenShop();
    TapUi(kBuyButton);
    EXPECT_EQ(bar().value, 14);
    EXPECT_EQ(Balls().size(), 1u) << "no ball";
    EXPECT_EQ(ShopKeys(), 0);
    EXPECT_EQ(Played("NotEnough"), 1);
    // Checked right after the tap, while the flash still runs; once it ends the image is white
    // again.
    EXPECT_NE(bar().image->color, engine::Color::White()) << "the counter flashes";
    EXPECT_FALSE(ShopOpen());
    ASSERT_TRUE(world().watchAdGetCoinsPopup);
    EXPECT_TRUE(world().watchAdGetCoinsPopup->openedFromShop);
}

TEST_F(ShopTest, WithoutABallToSellNoCoinsAreTaken) {
    struct Case {
        const char* name;
        bool emptyPool;  // else: every entry left was handed out already (a stale pool)
    };
    // The empty pool has nothing to draw from. The stale pool still lists its entries, but their
    // save keys are set after the room built it, so the purchase has to compare each entry with
    // the save before it takes coins.
    for (const Case c : {Case{"empty pool", true}, Case{"stale pool", false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        SavedData::Clear();
        AllowLog("continuing from the preferences mirror");  // the save was cleared, its mirror not yet
        AllowLog("[error] Available ball items count is: 0");
        AllowLog("exist");  // each stale entry the purge takes out
        EnterRoom();
        SetCoins(100);
        if (c.emptyPool)
            BallShopController::availableBallItemsData.clear();
        else
            for (const SpawnData& entry : BallShopController::availableBallItemsData)
                SavedData::SetInt("Shop_" + entry.name, 1);
        OpenShop();
        // Earlier steps may have logged the same line, so the log is emptied here and the check
        // below can only be met by the tap.
        ClearLog();
        TapUi(kBuyButton);
        EXPECT_TRUE(LogContains("[error] Available ball items count is: 0"));
        EXPECT_EQ(bar().value, 100);
        // A purchase must find its ball before it charges: coins, their saved copy and the
        // purchase count all stay as they were.
        EXPECT_EQ(SavedData::GetInt("Coins", 0), 100);
        EXPECT_EQ(SavedData::GetInt("bought_dolls_count", 0), 0);
        EXPECT_EQ(Balls().size(), 1u);
    }
}

TEST_F(ShopTest, TwoFingersOnBuyBuyOneBall) {
    EnterRoom();
    SetCoins(100);
    OpenShop();
    // Brings the layout up to date, since the touch point is computed from the button's rectangle
    // before another frame runs.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector2 at =
        static_cast<engine::RectTransform*>(GameObject::Find(kBuyButton)->transform())->GetScreenRect().center();
    // Both fingers go down before the same Step and up before the next one, so the button gets two
    // presses within one frame. One purchase leaves 100 - 15 = 85; a second at the next price
    // would leave 55.
    for (int f = 0; f < 2; ++f) engine::Input::SyntheticTouchDown(f, at);
    Step();
    for (int f = 0; f < 2; ++f) engine::Input::SyntheticTouchUp(f, at);
    Step();
    EXPECT_EQ(bar().value, 85);
    EXPECT_EQ(Balls().size(), 2u);
}

TEST_F(ShopTest, AfterThirteenPurchasesTheShopButtonStaysHidden) {
    // The two sides of the limit: after 12 purchases one ball is left to sell, after 13 none.
    for (const int bought : {12, 13}) {
        SCOPED_TRACE(bought);
        Restart();
        SavedData::Clear();
        AllowLog("continuing from the preferences mirror");  // the save was cleared, its mirror not yet
        // The shop button needs this key to show at all; without it the case of 12 purchases would
        // find it hidden too.
        SavedData::SetInt("FirstGiftCoins", 1);
        SavedData::SetInt("Coins", 5);
        SavedData::SetInt("bought_dolls_count", bought);
        EnterRoom();
        EXPECT_EQ(world().uiShopButton->activeSelf(), bought <= 12);
    }
}

TEST_F(ShopTest, TheShopAndTheCapsuleShareOnePoolAndNoDollComesTwice) {
    EnterRoom();
    // A multiset keeps duplicates, so a doll handed out twice makes it differ from the set of 1 to
    // 19 below.
    std::multiset<int> types;
    for (int i = 0; i < BallShopController::DOLLS_COUNT_IN_CAPSULE; ++i) {
        const std::optional<AnimalData> data = BallShopController::RandomAnimal();
        ASSERT_TRUE(data);
        types.insert(data->type);
    }
    // The free ball and the six dolls drawn for the capsule. The shop's thirteen then use up the
    // rest: 6 + 13 = 19.
    EXPECT_EQ(BallShopController::ownedCount, 7);
    for (int i = 0; i < BallShopController::DOLLS_COUNT_IN_SHOP; ++i) {
        // Without data passed in, the ball takes its doll from the pool; the newest ball is the
        // last in the list.
        ASSERT_TRUE(BallShopController::SpawnBall(std::nullopt));
        types.insert(Balls().back()->animalData->type);
    }
    std::multiset<int> all;
    for (int t = 1; t <= 19; ++t) all.insert(t);
    EXPECT_EQ(types, all);
    // An empty pool must be refused in the same way on both paths: no data from RandomAnimal and
    // no ball from SpawnBall.
    EXPECT_FALSE(BallShopController::IsAvailableBallsLeft());
    EXPECT_FALSE(BallShopController::RandomAnimal());
    EXPECT_FALSE(BallShopController::SpawnBall(std::nullopt));

    // The next room load rebuilds the pool from the save: empty.
    engine::Application::NotifyQuit();
    // The save is not cleared here, so the room loads what the quit wrote. The count of 20 is the
    // nineteen pool dolls and the free one.
    Restart();
    EnterRoom();
    EXPECT_TRUE(BallShopController::availableBallItemsData.empty());
    EXPECT_EQ(BallShopController::ownedCount, 20);
}

// A save that lost a pool doll's "Shop_" key but holds the doll itself (hatched or as a ball): the
// doll counts as handed out, so neither the shop nor the capsule hands it out a second time (which
// would turn the hatched doll back into a ball in the save).
TEST_F(ShopTest, ADollInTheSaveWithoutItsShopKeyIsNotHandedOutAgain) {
    struct Case {
        const char* what;
        int life;  // saved under "Mimsel" (doll 1); -2: not saved
        bool handedOut;
    };
    // Only lives 1 (hatched) and 0 (a ball) count as a doll in the room. A value such as 7 is
    // treated like a missing doll, which stays in the pool.
    const Case cases[] = {{"hatched", 1, true}, {"a ball", 0, true}, {"not in the room", -2, false},
                          {"an unknown life", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        SavedData::Clear();
        AllowLog("continuing from the preferences mirror");  // the save was cleared, its mirror not yet
        SavedData::SetInt("Zarabel", 1);  // the free first doll, not of the pool
        if (c.life != -2) SavedData::SetInt("Mimsel", c.life);
        EnterRoom();
        // Loading the room writes the missing key back, so the repaired state shows in the save
        // itself.
        EXPECT_EQ(SavedData::GetInt("Shop_doll 1", 0), c.handedOut ? 1 : 0);
        EXPECT_EQ(BallShopController::ownedCount, c.handedOut ? 2 : 1) << "the free doll counts too";
        // Draws until the pool is empty: 18 dolls without type 1 when it was handed out, all 19
        // with it once when it was not.
        std::multiset<int> types;
        while (const std::optional<AnimalData> data = BallShopController::RandomAnimal()) types.insert(data->type);
        EXPECT_EQ(types.count(1), c.handedOut ? 0u : 1u);
        EXPECT_EQ(types.size(), c.handedOut ? 18u : 19u);
    }
}

TEST_F(ShopTest, TheBadgeShowsAnAffordableBallOnlyWhileADollStandsInTheRoom) {
    SavedData::SetInt("FirstGiftCoins", 1);  // the shop button shows
    EnterRoom();
    NewItemNotification& badge = *shop().newItemNotification.Get();
    // 20 coins cover the first price of 15, so only the missing doll can hold the badge back.
    SetCoins(20);
    world().CheckForItemsToBuy();
    EXPECT_NE(badge.state, NotificationState::Enabled) << "no doll yet";

    world().LoadAdult({2, 0, 0}, engine::Quaternion::Identity(), world().gameParent.Get(),
                      AnimalData(4, DollLifeTypes::Adult), false, false);
    world().CheckForItemsToBuy();
    EXPECT_EQ(badge.state, NotificationState::Enabled);
    StepSeconds(1);
    EXPECT_NEAR(badge.transform()->localScale().x, 1, 0.2f) << "grown in, pulsing";
    EXPECT_TRUE(badge.pulsing());
    // Together with the second above this makes 10.1 s, just past the badge's ten.
    StepSeconds(9.1f, 0.1f);
    EXPECT_EQ(badge.state, NotificationState::Disabled) << "shown ten seconds at most";
    // Nobody calls CheckForItemsToBuy during this wait; the badge has to come back by itself.
    StepSeconds(61, 0.1f);
    EXPECT_EQ(badge.state, NotificationState::Enabled) << "after the rest it checks again";

    // Leaves 10 coins, below the price of 15, and the check must hide the badge at once instead of
    // letting its ten seconds run out.
    bar().RemoveCoins(10);
    world().CheckForItemsToBuy();
    EXPECT_EQ(badge.state, NotificationState::Disabled) << "not affordable any more";

    // Opening the shop dismisses the badge for good.
    SetCoins(20);
    world().CheckForItemsToBuy();
    ASSERT_EQ(badge.state, NotificationState::Enabled);
    world().Shop();
    // The dismissal is kept in the save, so it outlasts this room.
    EXPECT_EQ(SavedData::GetInt("notif_NotificationBadge", 0), 1);
}

TEST_F(ShopTest, TheBadgeFitsItsSpriteIntoItsBoxAndSurvivesASpriteWithoutSize) {
    AllowLog("the badge sprite 'Empty' has no size");
    EnterRoom();
    NewItemNotification& badge = *shop().newItemNotification.Get();
    // The sprite is twice as wide as the 130 box, so both sides are halved and the shape is kept:
    // 260 x 130 becomes 130 x 65.
    badge.Show(NotificationType::NewShopItem, engine::Sprite::CreateSolid("Wide", 260, 130, engine::Color::Red()));
    auto* rt = static_cast<engine::RectTransform*>(badge.placeholder->transform());
    EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{130, 65}));
    auto empty = std::make_shared<engine::Sprite>();
    empty->name = "Empty";
    empty->width = 0;
    empty->height = 0;
    // A width and height of 0 give no scale to compute, so the badge must keep the size of the
    // sprite before.
    badge.Show(NotificationType::NewShopItem, empty);
    EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{130, 65})) << "kept";
    EXPECT_TRUE(LogContains("has no size"));
}

}  // namespace
}  // namespace game
