#include "progression/lock_area_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/games_manager.h"
#include "progression/house_room_fixture.h"
#include "progression/minigame_selection.h"
#include "progression/new_item_notification.h"
#include "world/manual_loading.h"
#include "world/world.h"

namespace game {
namespace {

using Kelvanto::SavedData;

class LockAreaTest : public testing::HouseRoomTest {
protected:
    LockedArea* Lock(LockAreaController::Area area) {
        engine::GameObject* go =
            engine::GameObject::Find(std::string("Lock_") + LockAreaController::AreaName(area));
        return go ? go->GetComponent<LockedArea>() : nullptr;
    }
    void SeedDoll(const char* name) {
        SavedData::SetInt(name, 1);
        SavedData::SetString(std::string(name) + "x", "-4.00");
        SavedData::SetString(std::string(name) + "z", "-1.00");
    }
};

TEST_F(LockAreaTest, WithThreeFurnitureGiftsTheAreasUpToTheSecondOpenAndTheNextShowsItsArc) {
    // As saved before the house loads: the locks read it when the scene starts.
    SeedDoll("Mimsel");
    SavedData::SetInt("ToyGiftIndex", 3);
    LoadHouse();
    StartRoom();
    EXPECT_EQ(SavedData::GetInt("GLAMN_AREA", 0), 1);
    EXPECT_EQ(SavedData::GetInt("KITCHEN_AREA", 0), 1);
    EXPECT_FALSE(SavedData::HasKey("BEDROOM_AREA"));
    LockAreaController* areas = LockAreaController::instance.Get();
    EXPECT_FLOAT_EQ(areas->roomWidthLeft, Lock(LockAreaController::Area::BEDROOM_AREA)->thisUnlockedAfter->roomWidthLeft)
        << "the open kitchen's width";
    // An open area's width is a lower bound of the room's.
    areas->IncreaseRoomWidth(50, 0);
    world().ExtendRoom();
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 50);
    areas->IncreaseRoomWidth(40, 0);
    EXPECT_FLOAT_EQ(areas->roomWidthLeft, 50) << "only ever raised";
    LockedArea* bedroom = Lock(LockAreaController::Area::BEDROOM_AREA);
    ASSERT_NE(bedroom, nullptr);
    // (3 - 1 - 2) / (4 - 2) of the way from the kitchen's threshold.
    EXPECT_FLOAT_EQ(bedroom->progressBar->material.GetFloat("_Arc1", -1), 0);
    EXPECT_TRUE(bedroom->lockLoading->gameObject()->activeSelf()) << "its previous area is open: the lock shows";
    EXPECT_FALSE(Lock(LockAreaController::Area::POOL_AREA)->lockLoading->gameObject()->activeSelf())
        << "the patio before it is locked: the pool's lock stays hidden";
}

TEST_F(LockAreaTest, AShownLockPressedOpensTheGamesListAndLightsTheGamesSign) {
    SeedDoll("Mimsel");
    SavedData::SetInt("ToyGiftIndex", 3);
    SavedData::SetInt("GamesUnlocked", 1);
    LoadHouse();
    StartRoom();
    engine::Transform* bedroom = Lock(LockAreaController::Area::BEDROOM_AREA)->transform()->Find("Look");
    ASSERT_TRUE(bedroom && bedroom->gameObject()->activeInHierarchy()) << "the bedroom's lock shows";
    engine::GameObject* look = bedroom->gameObject();
    EXPECT_FALSE(Lock(LockAreaController::Area::POOL_AREA)->transform()->Find("Look")->gameObject()->activeInHierarchy())
        << "a hidden lock takes no press";
    auto* button = look->GetComponent<LockedAreaButton>();
    engine::PointerEventData e;
    button->OnPointerDown(e);
    StepSeconds(0.3f);
    EXPECT_LT(look->transform()->localScale().x, 1.0f);
    button->OnPointerUp(e);
    EXPECT_TRUE(world().uiGamesList->activeSelf());
    EXPECT_TRUE(LockAreaController::instance->shineFX->enabled());
    StepSeconds(0.4f);
    EXPECT_NEAR(look->transform()->localScale().x, 1.0f, 1e-4);
}

TEST_F(LockAreaTest, TheArcIsTheShareOfTheWayFromThePreviousThresholdAndZeroForAnEqualOne) {
    struct Case {
        int threshold, previous, toyGiftIndex;
        float degrees;
    };
    AllowLog("is not above the previous area's; no arc");
    for (const Case c : {Case{3, -1, 3, 240}, Case{3, -1, 0, 0}, Case{4, 2, 3, 0}, Case{6, 2, 5, 180}, Case{2, 2, 3, 0}}) {
        engine::GameObject* go = engine::GameObject::Create("Lock");
        auto* lock = go->AddComponent<LockedArea>();
        lock->unlockFurnitureID = c.threshold;
        if (c.previous >= 0) {
            auto* before = engine::GameObject::Create("Before")->AddComponent<LockedArea>();
            before->unlockFurnitureID = c.previous;
            lock->thisUnlockedAfter = before;
        }
        EXPECT_FLOAT_EQ(lock->ArcDegrees(c.toyGiftIndex), c.degrees) << c.threshold << " after " << c.previous;
    }
    EXPECT_TRUE(LogContains("is not above the previous area's; no arc"));
}

TEST_F(LockAreaTest, AThresholdItemUnlockedByAGiftOpensItsAreaEarly) {
    SeedDoll("Mimsel");
    SavedData::SetInt("ToyGiftIndex", 1);
    SavedData::SetInt("SortedItemUnlocked6", 1);
    LoadHouse();
    StartRoom();
    EXPECT_EQ(SavedData::GetInt("PATIO_AREA", 0), 1);
    EXPECT_FALSE(SavedData::HasKey("KITCHEN_AREA"));
    EXPECT_FLOAT_EQ(LockAreaController::instance->roomWidthRight, 19);
}

TEST_F(LockAreaTest, AGiftThatReachesAThresholdOpensItsAreaAtOnce) {
    SeedDoll("Mimsel");
    SavedData::SetInt("ToyGiftIndex", 2);
    LoadHouse();
    StartRoom();
    EXPECT_EQ(SavedData::GetInt("GLAMN_AREA", 0), 1);
    EXPECT_FALSE(SavedData::HasKey("KITCHEN_AREA"));
    LockedArea* kitchen = Lock(LockAreaController::Area::KITCHEN_AREA);
    ASSERT_NE(kitchen, nullptr);
    SavedData::SetInt("ToyGiftIndex", 3);
    world().ExtendRoom();
    EXPECT_EQ(SavedData::GetInt("KITCHEN_AREA", 0), 1);
    EXPECT_FALSE(kitchen->gameObject()->activeSelf());
}

TEST_F(LockAreaTest, TheGamesListOpensGamesByHatchedDollsAndMarksThePlayableOnesShown) {
    LoadHouse();
    SeedDoll("Mimsel");
    SeedDoll("Zarabel");
    SavedData::SetInt("GamesUnlocked", 1);
    StartRoom();
    TapUi("Canvas/UIContainer/UIGame/NoDecorate/GamesButton");
    GamesManager* games = world().gamesManager.Get();
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->unlockedDollsCount(), 2);
    auto button = [](const char* name) {
        return engine::GameObject::Find(std::string("Canvas/UIContainer/GamesList/") + name + "Game")->GetComponent<GameListGame>();
    };
    EXPECT_TRUE(button("Coloring")->playable());
    EXPECT_TRUE(button("Dancing")->playable());
    EXPECT_FALSE(button("Zerizezaziduzira")->playable()) << "3 dolls needed, 2 hatched";
    EXPECT_EQ(SavedData::GetInt("notif_Coloring", 0), 1);
    EXPECT_EQ(SavedData::GetInt("notif_Dancing", 0), 1);
    EXPECT_FALSE(SavedData::HasKey("notif_Zerizezaziduzira"));
    // A locked game's click starts nothing.
    TapUi("Canvas/UIContainer/GamesList/ZerizezaziduziraGame");
    EXPECT_TRUE(world().sceneName.empty());
    // Seen in the list: the badge does not come back for them.
    world().GamesClose();
    games->TryShowNotification();
    EXPECT_NE(games->gamesNotification->state, NotificationState::Enabled);
}

TEST_F(LockAreaTest, TheGamesBadgeNeverShowsWhileTheShopBadgeDoes) {
    LoadHouse();
    SeedDoll("Mimsel");
    SavedData::SetInt("GamesUnlocked", 1);
    StartRoom();
    GamesManager* games = world().gamesManager.Get();
    NewItemNotification* shop = games->shopNotification.Get();
    ASSERT_TRUE(shop);
    shop->Show(NotificationType::NewShopItem, nullptr);
    ASSERT_EQ(shop->state, NotificationState::Enabled);
    games->gamesNotification->Hide();
    games->gamesNotification->state = NotificationState::CanBeEnabled;
    games->TryShowNotification();
    EXPECT_NE(games->gamesNotification->state, NotificationState::Enabled);
    // Shown anyway (another path): the next frame hides it.
    games->gamesNotification->Show(NotificationType::NewGame, nullptr);
    Step();
    EXPECT_NE(games->gamesNotification->state, NotificationState::Enabled);
}

TEST_F(LockAreaTest, AnEntryWithoutItsButtonIsSkipped) {
    LoadHouse();
    SeedDoll("Mimsel");
    StartRoom();
    GamesManager* games = world().gamesManager.Get();
    LockedGames broken;
    broken.game = GamesList::Dancing;
    games->lockData.insert(games->lockData.begin(), broken);
    AllowLog("has no game button; it is skipped");
    games->ActivateGameList();
    EXPECT_TRUE(LogContains("has no game button; it is skipped"));
    EXPECT_EQ(SavedData::GetInt("notif_Coloring", 0), 1) << "the entries after it still run";
}

}  // namespace
}  // namespace game
