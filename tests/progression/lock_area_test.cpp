/*
 * Drives the house's locked areas from saved progress and checks which areas open, how wide the
 * room becomes and which locks show. Progress comes from "ToyGiftIndex" and the
 * "SortedItemUnlocked" keys, which are written before LoadHouse because the locks read them as the
 * scene starts; a later change is picked up through ExtendRoom. The last tests cover the games
 * list that a pressed lock opens, with its saved "notif_" marks and the badge that gives way to
 * the shop's.
 */
#include "progression/lock_area_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
#include "world/camera_movement.h"
#include "world/manual_loading.h"
#include "world/world.h"

namespace game {
namespace {

using Kelvanto::SavedData;

class LockAreaTest : public testing::HouseRoomTest {
protected:
    // Returns null when no such object is found, which is what happens once an area was open at
    // the start. Callers that may ask for an open area have to check.
    LockedArea* Lock(LockAreaController::Area area) {
        engine::GameObject* go =
            engine::GameObject::Find(std::string("Lock_") + LockAreaController::AreaName(area));
        return go ? go->GetComponent<LockedArea>() : nullptr;
    }
    // Writes a hatched doll with its place as text. The tests call it before StartRoom so that the
    // room starts with the doll already saved.
    void SeedDoll(const char* name) {
        SavedData::SetInt(name, 1);
        SavedData::SetString(std::string(name) + "x", "-4.00");
        SavedData::SetString(std::string(name) + "z", "-1.00");
    }
};

TEST_F(LockAreaTest, WithThreeFurnitureGiftsTheAreasUpToTheSecondOpenAndTheNextShowsItsArc) {
    // As saved before the house loads: the locks read it when the scene starts.
    SeedDoll("Mimsel");
    // An area opens once the index minus one reaches its threshold. At 3 that is 2, which opens
    // the kitchen with threshold 2 but not the bedroom with threshold 4.
    SavedData::SetInt("ToyGiftIndex", 3);
    LoadHouse();
    StartRoom();
    EXPECT_EQ(SavedData::GetInt("GLAMN_AREA", 0), 1);
    EXPECT_EQ(SavedData::GetInt("KITCHEN_AREA", 0), 1);
    // A locked area has no key at all, as opposed to a key holding 0.
    EXPECT_FALSE(SavedData::HasKey("BEDROOM_AREA"));
    LockAreaController* areas = LockAreaController::instance.Get();
    EXPECT_FLOAT_EQ(areas->roomWidthLeft, Lock(LockAreaController::Area::BEDROOM_AREA)->thisUnlockedAfter->roomWidthLeft)
        << "the open kitchen's width";
    // An open area's width is a lower bound of the room's.
    areas->IncreaseRoomWidth(50, 0);
    // Raising the width on the controller does not move the room by itself; ExtendRoom carries it
    // over to the world.
    world().ExtendRoom();
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 50);
    // 40 is less than the 50 already reached, so the larger value stays.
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

// The furniture handed out so far opens the areas up to it: the room reaches as far as the widest
// open area on each side, the camera pans out to that edge, and every lock that shows stands inside
// the walls with its bar at "ToyGiftIndex" over its threshold.
TEST_F(LockAreaTest, EachOpenAreaWidensTheRoomAndTheNextLockShowsInsideIt) {
    using A = LockAreaController::Area;
    const A all[] = {A::GLAMN_AREA, A::BEDROOM_AREA, A::KITCHEN_AREA, A::PATIO_AREA, A::POOL_AREA, A::EGG_CHAIR_AREA};
    struct Case {
        int toyGiftIndex;
        float left, right;
        std::vector<A> shown;
    };
    // The areas form two chains: GLAMN, KITCHEN, BEDROOM widen the left and PATIO, POOL, EGG_CHAIR
    // the right. In each chain the first area still locked shows its lock. At index 3 the kitchen
    // has opened, so the left is 45 and the bedroom is next, while the right is still at 19 with
    // the patio waiting.
    const Case cases[] = {
        {1, 29, 19, {A::GLAMN_AREA, A::PATIO_AREA}},
        {2, 35, 19, {A::KITCHEN_AREA, A::PATIO_AREA}},
        {3, 45, 19, {A::BEDROOM_AREA, A::PATIO_AREA}},
        {5, 50, 19, {A::PATIO_AREA}},
        {7, 50, 37, {A::POOL_AREA}},
        {9, 50, 45, {A::EGG_CHAIR_AREA}},
        {11, 50, 50, {}},
    };
    SeedDoll("Mimsel");
    for (const Case& c : cases) {
        SCOPED_TRACE("ToyGiftIndex " + std::to_string(c.toyGiftIndex));
        // The save carries over between cases, so the areas opened by the previous one are closed
        // again before the house is reloaded.
        for (A area : all) SavedData::SetInt(LockAreaController::AreaName(area), 0);
        SavedData::SetInt("ToyGiftIndex", c.toyGiftIndex);
        World::inGame = false;  // each case from the title menu
        LoadHouse();
        StartRoom();
        EXPECT_FLOAT_EQ(world().roomWidthLeft, c.left);
        EXPECT_FLOAT_EQ(world().roomWidthRight, c.right);
        // The walls stand one unit inside the width on either side: 29 on the left puts the wall
        // at -28, and 19 on the right puts it at 18.
        EXPECT_FLOAT_EQ(world().leftWall->position().x, 1 - c.left);
        EXPECT_FLOAT_EQ(world().rightWall->position().x, c.right - 1);
        const float h = world().gameCamera->halfWidth();
        // A move far beyond the room is cut off where the view's edge meets the room's. With a
        // half width of 9 and 29 on the left, the camera's centre would stop at -20.
        world().camMovement->MovePosition(-200);
        EXPECT_FLOAT_EQ(world().gameCamera->transform()->position().x, h - c.left);
        world().camMovement->MovePosition(400);
        EXPECT_FLOAT_EQ(world().gameCamera->transform()->position().x, c.right - h);
        for (A area : all) {
            const bool wanted = std::find(c.shown.begin(), c.shown.end(), area) != c.shown.end();
            LockedArea* lock = Lock(area);
            if (!lock) {  // an open area's lock is gone
                EXPECT_FALSE(wanted) << LockAreaController::AreaName(area);
                EXPECT_EQ(SavedData::GetInt(LockAreaController::AreaName(area), 0), 1);
                continue;
            }
            engine::Transform* look = lock->transform()->Find("Look");
            const bool shows = look->gameObject()->activeInHierarchy();
            EXPECT_EQ(shows, wanted) << LockAreaController::AreaName(area);
            if (!shows) continue;
            const float x = lock->transform()->position().x;
            // One unit is kept free on both sides of the lock's centre, so its picture doesn't
            // reach into a wall.
            EXPECT_GT(x - 1, 1 - c.left) << LockAreaController::AreaName(area);
            EXPECT_LT(x + 1, c.right - 1) << LockAreaController::AreaName(area);
            engine::Transform* fill = look->Find("ProgressBar/Fill");
            ASSERT_NE(fill, nullptr);
            // The bar's fill is the plain quotient of index and threshold, without the previous
            // area that the arc counts from. The bedroom's lock at index 3 with threshold 4 shows
            // 0.75.
            EXPECT_FLOAT_EQ(fill->localScale().x,
                            static_cast<float>(c.toyGiftIndex) / static_cast<float>(lock->unlockFurnitureID))
                << LockAreaController::AreaName(area);
        }
    }
}

// Back from a minigame that handed out two gifts at once, the house starts straight into the room;
// the areas it passed open as their locks start, and the room takes their width at once.
TEST_F(LockAreaTest, AreasOpenedAsTheRoomStartsFromAMinigameWidenItAtOnce) {
    SeedDoll("Mimsel");
    SavedData::SetInt("ToyGiftIndex", 4);
    // The flag is set before the load, so the room starts on its own and StartRoom isn't called.
    // An index of 4 has passed the thresholds of GLAMN and the kitchen but not the bedroom's,
    // hence a width of 45 and a wall at 1 - 45 = -44.
    World::inGame = true;
    LoadHouse();
    Step();
    EXPECT_EQ(SavedData::GetInt("KITCHEN_AREA", 0), 1);
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 45);
    EXPECT_FLOAT_EQ(world().leftWall->position().x, -44);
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
    // The handlers are called directly with empty event data, so the test doesn't depend on where
    // the lock lies on screen.
    button->OnPointerDown(e);
    StepSeconds(0.3f);
    EXPECT_LT(look->transform()->localScale().x, 1.0f);
    // The list is open and the sign lit as soon as the finger lifts, while the picture needs a
    // moment longer to return to full size.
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
    // The arc is 360 * (index - 1 - previous) / (threshold - previous), with 0 as the previous
    // value when there is none. Threshold 3 at index 3 gives 2/3 or 240 degrees, and threshold 6
    // after 2 at index 5 gives 2/4 or 180. Index 0 would come out negative and is held at 0; equal
    // thresholds would divide by zero and give 0 with a log line.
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
    // Index 1 opens no area by itself. Item 6 is the patio's threshold, so having it unlocked is
    // enough to open the patio, while the kitchen on the other side stays locked.
    SavedData::SetInt("SortedItemUnlocked6", 1);
    LoadHouse();
    StartRoom();
    EXPECT_EQ(SavedData::GetInt("PATIO_AREA", 0), 1);
    EXPECT_FALSE(SavedData::HasKey("KITCHEN_AREA"));
    EXPECT_FLOAT_EQ(LockAreaController::instance->roomWidthRight, 37);
    EXPECT_FLOAT_EQ(world().roomWidthRight, 37);
}

TEST_F(LockAreaTest, AGiftThatReachesAThresholdOpensItsAreaAtOnce) {
    SeedDoll("Mimsel");
    SavedData::SetInt("ToyGiftIndex", 2);
    LoadHouse();
    StartRoom();
    EXPECT_EQ(SavedData::GetInt("GLAMN_AREA", 0), 1);
    EXPECT_FALSE(SavedData::HasKey("KITCHEN_AREA"));
    // The pointer is fetched while the kitchen is still locked, because its object is switched off
    // when the area opens and is inspected after that.
    LockedArea* kitchen = Lock(LockAreaController::Area::KITCHEN_AREA);
    ASSERT_NE(kitchen, nullptr);
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 35);
    SavedData::SetInt("ToyGiftIndex", 3);
    // Writing the index changes nothing yet; this call makes the locks look at it again and then
    // sizes the room, so 35 becomes 45 in one go.
    world().ExtendRoom();
    EXPECT_EQ(SavedData::GetInt("KITCHEN_AREA", 0), 1);
    EXPECT_FALSE(kitchen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(world().roomWidthLeft, 45) << "the room grows as the area opens";
}

TEST_F(LockAreaTest, TheGamesListOpensGamesByHatchedDollsAndMarksThePlayableOnesShown) {
    LoadHouse();
    // The dolls are saved after the load but before the room starts, and still count as hatched
    // when the list is opened.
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
    // Opening the list marks the playable games as seen. The game that is still locked gets no
    // key, so it can be announced once it becomes playable.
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
    // The games badge is hidden and put back to CanBeEnabled, so the shop's badge is what has to
    // hold it back. Without this, a state left over from the room's start could make the check
    // pass for another reason.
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
    // The entry goes in front of the others, so stopping at it would leave "notif_Coloring" unset
    // and fail the last check.
    games->lockData.insert(games->lockData.begin(), broken);
    AllowLog("has no game button; it is skipped");
    games->ActivateGameList();
    EXPECT_TRUE(LogContains("has no game button; it is skipped"));
    EXPECT_EQ(SavedData::GetInt("notif_Coloring", 0), 1) << "the entries after it still run";
}

}  // namespace
}  // namespace game
