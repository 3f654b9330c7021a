/*
 * Checks how a coin dropped by a doll is recorded, appears, settles among other objects and is
 * picked up. The tests run a doll's CreateTrash, which is expected to write a record to the
 * world's list at once and to create the coin object about a second later. A test can therefore
 * look at the list first, then advance time and look at the scene. The list, the coin counter, the
 * stored JSON and the log are shared state, so loops call Fresh before each case to keep one
 * case's leftovers out of the next.
 */
#include "world/trash_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/input/input.h"
#include "foundation/saved_data.h"
#include "progression/coins_bar.h"
#include "world/black_light_toggle.h"
#include "world/room_input_fixture.h"
#include "world/talk_dolls.h"

namespace game {
namespace {

using Kelvanto::SavedData;
using testing::MakeTalkDoll;

engine::Prefab Marker(const std::string& name) {
    engine::Prefab prefab;
    prefab.name = name;
    prefab.build = [](engine::GameObject&) {};
    return prefab;
}

// A room with the coin template, a coin counter, the pick-up effects and the house input.
class TrashTest : public testing::RoomInputTest {
protected:
    void SetUp() override {
        RoomInputTest::SetUp();
        Build();
    }
    // Rebuilds the room in the middle of a test. The old room goes first, then the base set-up
    // makes a new one, and the log is emptied so that LogContains cannot match a line of the
    // previous case. Dolls and coins taken from the old room must not be used after this call.
    void Fresh() {
        TearDown();
        RoomInputTest::SetUp();
        ClearLog();
        Build();
    }
    void Build() {
        SavedData::Init();
        world->prefabTrash = TrashPrefab();
        world->coinPickUp = Marker("CoinPickUp");
        world->coinPickUpNight = Marker("CoinPickUpNight");
        world->gameParent = engine::GameObject::Create("GameParent")->transform();
        bar = engine::GameObject::Create("CoinsBar")->AddComponent<CoinsBar>();
        World::coinsBar = bar;
    }

    std::vector<TrashData>& list() { return world->listTrash.list; }
    // The `true` makes the search include inactive objects; the drop-target case needs this, as
    // its coin is hidden but must still be found.
    static std::vector<TrashBehaviour*> Coins() {
        return engine::GameObject::FindObjectsOfType<TrashBehaviour>(true);
    }

    // A doll at (x, floor height, z) drops a coin, and the coin appears a second later.
    TrashBehaviour* Drop(float x, float z) {
        // The height follows from the depth: z = -1.05 gives a y of about -0.382.
        DollBehaviour* doll = MakeTalkDoll("Doll", {x, z / 2.7475f, z});
        doll->CreateTrash(false, false);
        StepSeconds(1.05f);
        std::vector<TrashBehaviour*> coins = Coins();
        return coins.empty() ? nullptr : coins.back();
    }

    CoinsBar* bar = nullptr;
};

TEST_F(TrashTest, DroppedCoinLiesInFrontOfTheDollAndIsSavedAtOnce) {
    struct Case {
        float z, height, depth;
    };
    // The coin's depth is the doll's plus 1.05: 2 gives 3.05 and -3 gives -1.95. The heights are
    // listed separately because no single offset from the doll's depth yields them: before the
    // division, 2 becomes 0.9 but -3 becomes -2.95.
    for (const Case c : {Case{2, 0.9f / 2.7475f, 3.05f}, Case{-3, -2.95f / 2.7475f, -1.95f}}) {
        SCOPED_TRACE(c.z);
        Fresh();
        DollBehaviour* doll = MakeTalkDoll("Doll", {4, c.z / 2.7475f, c.z});
        doll->trashTimer = -1;
        doll->CreateTrash(false, false);
        ASSERT_EQ(list().size(), 1u) << "recorded at once";
        EXPECT_FLOAT_EQ(list()[0].x, 4);
        EXPECT_NEAR(list()[0].z, c.depth, 1e-5f);
        EXPECT_EQ(list()[0].coinAmount, 1);
        EXPECT_GE(doll->trashTimer, doll->trashTimeMin);
        EXPECT_LE(doll->trashTimer, doll->trashTimeMax);
        EXPECT_NE(SavedData::GetJSON("TrashList", ""), "");
        EXPECT_TRUE(Coins().empty()) << "the coin appears a second later";

        StepSeconds(1.05f);
        std::vector<TrashBehaviour*> coins = Coins();
        ASSERT_EQ(coins.size(), 1u);
        const engine::Vector3 p = coins[0]->transform()->position();
        EXPECT_NEAR(p.x, 4, 1e-5f);
        EXPECT_NEAR(p.y, c.height, 1e-5f);
        EXPECT_NEAR(p.z, c.depth, 1e-5f);
        EXPECT_EQ(coins[0]->transform()->parent(), world->gameParent.Get());
        // Once the coin exists, the list's record and the coin's own trashData both have to point
        // to the coin object.
        EXPECT_EQ(list()[0].go.Get(), coins[0]->gameObject());
        EXPECT_EQ(coins[0]->trashData.coinAmount, 1);
        EXPECT_EQ(coins[0]->trashData.go.Get(), coins[0]->gameObject());
    }
}

TEST_F(TrashTest, RoomHoldsAtMostFiftyOneCoins) {
    struct Case {
        int saved, after;
        size_t newCoins;
    };
    for (const Case c : {Case{50, 51, 1}, Case{51, 51, 0}}) {
        SCOPED_TRACE(c.saved);
        Fresh();
        // These are bare records without objects in the scene, so Coins() later counts just the
        // new drop.
        for (int i = 0; i < c.saved; ++i) list().emplace_back(static_cast<float>(i), 0.0f, uint8_t{1});
        DollBehaviour* doll = MakeTalkDoll("Doll", {0, 0, 0});
        doll->trashTimer = -1;
        doll->CreateTrash(false, false);
        EXPECT_EQ(static_cast<int>(list().size()), c.after);
        EXPECT_GE(doll->trashTimer, doll->trashTimeMin) << "re-armed either way";
        EXPECT_LE(doll->trashTimer, doll->trashTimeMax);
        StepSeconds(1.05f);
        EXPECT_EQ(Coins().size(), c.newCoins);
    }
}

// The JSON mapping writes floats with a decimal point ("0.0").
TEST_F(TrashTest, SavedListIsExactJson) {
    // This record is put in the list without being stored; it reaches the JSON because the drop
    // saves the whole list, in list order.
    list().emplace_back(-2.25f, 3.5f, uint8_t{1});
    Drop(1.5f, -1.05f);  // depth -1.05 + 1.05 = 0
    EXPECT_EQ(
        SavedData::GetJSON("TrashList", ""),
        R"({"list":[{"x":-2.25,"z":3.5,"y":0.0,"coinAmount":1},{"x":1.5,"z":0.0,"y":0.0,"coinAmount":1}]})");
}

TEST_F(TrashTest, WithoutRoomOrTemplateNothingDrops) {
    for (const bool noRoom : {true, false}) {
        SCOPED_TRACE(noRoom);
        Fresh();
        if (noRoom)
            World::instance.Reset();
        else
            world->prefabTrash = {};
        DollBehaviour* doll = MakeTalkDoll("Doll", {0, 0, 0});
        doll->trashTimer = -1;
        doll->CreateTrash(false, false);
        // Still works after World::instance was reset, because list() goes through the fixture's
        // own `world` pointer.
        EXPECT_TRUE(list().empty());
        EXPECT_GE(doll->trashTimer, doll->trashTimeMin);
        EXPECT_TRUE(LogContains("drops no coin"));
        StepSeconds(1.05f);
        EXPECT_TRUE(Coins().empty());
    }
}

TEST_F(TrashTest, CoinOfADollDestroyedWithinTheSecondStaysSavedOnly) {
    DollBehaviour* doll = MakeTalkDoll("Doll", {0, 0, 0});
    doll->CreateTrash(false, false);
    engine::Object::Destroy(doll->gameObject());
    StepSeconds(1.05f);
    EXPECT_TRUE(Coins().empty()) << "the drop ends with the doll";
    EXPECT_EQ(list().size(), 1u) << "the room load shows it next time";
}

// Both fingers land on the coin in the same frame: one coin is counted, one record goes, one
// pick-up effect (the night one under the black light).
TEST_F(TrashTest, CoinIsCollectedOnceEvenByTwoFingers) {
    struct Case {
        int fingers;
        bool blackLight;
        const char* effect;
    };
    for (const Case c : {Case{1, false, "CoinPickUp(Clone)"}, Case{2, true, "CoinPickUpNight(Clone)"}}) {
        SCOPED_TRACE(c.fingers);
        Fresh();
        if (c.blackLight)
            engine::GameObject::Create("Disco")->AddComponent<BlackLightToggle>()->blackLightOn = true;
        list().emplace_back(-5.0f, 1.0f, uint8_t{1});  // another coin's record stays
        TrashBehaviour* coin = Drop(0, -1.05f);
        ASSERT_NE(coin, nullptr);
        // The handle turns false once its object is destroyed, whereas the plain `coin` pointer
        // must not be read after the pick-up.
        engine::Handle<engine::GameObject> coinObject = coin->gameObject();
        const engine::Vector2 at = ScreenOf(coin->transform()->position().XY());
        // Both touches go down before the next frame runs, so they reach the coin together; a
        // pick-up counted per touch would bring the counter to 2.
        for (int f = 0; f < c.fingers; ++f) engine::Input::SyntheticTouchDown(f, at);
        Step();  // the touches arrive
        Step();  // the input dispatches them
        EXPECT_EQ(bar->value, 1);
        EXPECT_FALSE(coinObject) << "the coin is gone";
        ASSERT_EQ(list().size(), 1u);
        EXPECT_FLOAT_EQ(list()[0].x, -5);
        EXPECT_EQ(SavedData::GetJSON("TrashList", ""),
                  R"({"list":[{"x":-5.0,"z":1.0,"y":0.0,"coinAmount":1}]})");
        int effects = 0;
        for (engine::GameObject* go : engine::GameObject::AllObjects()) effects += go->name == c.effect;
        EXPECT_EQ(effects, 1);
    }
}

// A fresh coin over a ball or a gift goes just in front of or behind it; over a drop target it
// hides but stays in the saved list.
TEST_F(TrashTest, FreshCoinPlacesItselfAmongWhatItOverlaps) {
    struct Case {
        const char* tag;
        float itemY;  // the item box is 1 x 1 at depth 0.5; the coin's box is y -0.61..-0.11
        bool active;
        float depth;
    };
    // An item at y 0 covers -0.5 to 0.5 and one at -0.6 covers -1.1 to -0.1, so both overlap the
    // coin's box. The coin then moves to 0.01 from the item's depth of 0.5: 0.49 is in front, 0.51
    // behind. The untagged item overlaps as well but leaves the coin at 0.
    for (const Case c : {Case{"AnimalBaby", 0, true, 0.49f}, Case{"Gift", -0.6f, true, 0.51f},
                         Case{"Collideable", 0, false, 0}, Case{"Untagged", 0, true, 0}}) {
        SCOPED_TRACE(c.tag);
        Fresh();
        // Has to exist before the drop, so that the new coin's renderer can be added to its list;
        // a hidden coin must stay out of it.
        auto* light = engine::GameObject::Create("DiscoBall")->AddComponent<BlackLightToggle>();
        engine::GameObject* item = AddBox("Item", {0, c.itemY, 0.5f}, {1, 1});
        item->tag = c.tag;
        TrashBehaviour* coin = Drop(0, -1.05f);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->gameObject()->activeSelf(), c.active);
        EXPECT_NEAR(coin->transform()->position().z, c.depth, 1e-5f);
        EXPECT_EQ(LogContains("Coin(Clone) is Overlaping with: Item"), std::string(c.tag) != "Untagged");
        EXPECT_EQ(list().size(), 1u);
        // The record keeps the depth of the drop, 0, even where the coin object itself moved to
        // 0.49 or 0.51.
        EXPECT_EQ(SavedData::GetJSON("TrashList", ""),
                  R"({"list":[{"x":0.0,"z":0.0,"y":0.0,"coinAmount":1}]})");
        const auto& lit = light->spriteRenderers;
        const bool registered = std::any_of(lit.begin(), lit.end(), [coin](const auto& h) {
            return h.Get() == coin->GetComponent<engine::SpriteRenderer>();
        });
        EXPECT_EQ(registered, c.active);
    }
}

}  // namespace
}  // namespace game
