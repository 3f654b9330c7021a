/*
 * Follows earned coins to the counter. A Coin object carries its whole amount across the screen
 * for half a second, and only its arrival raises the value, the text and the save. If the counter
 * is hidden, the house is left or the app quits, the amount counts at once, so coins in flight are
 * not lost.
 */
#include "progression/coins_bar.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "progression/house_room_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kelvanto::SavedData;

class CoinsTest : public testing::HouseRoomTest {
protected:
    CoinsBar& bar() { return *World::coinsBar.Get(); }
    // Finds the coin objects that still exist. A coin that has arrived can remain until the next
    // frame, so tests step once before they expect an empty list.
    static std::vector<Coin*> Flying() { return GameObject::FindObjectsOfType<Coin>(); }
};

TEST_F(CoinsTest, ACoinFliesFromWhereItWasEarnedToTheCounterAndCountsWhenItArrives) {
    EnterRoom();
    const Vector3 earned{3, 0.5f, 1};
    bar().AddCoins(3, earned);
    // Three coins earned at once fly as a single object that is worth 3.
    ASSERT_EQ(Flying().size(), 1u);
    Coin* coin = Flying()[0];
    EXPECT_EQ(coin->transform()->parent(), World::uiContainer.Get());
    // The coin lives in the UI, so its start is the world point projected onto the screen.
    const engine::Vector2 start = ScreenOf(earned);
    EXPECT_NEAR(coin->origin.x, start.x, 0.5f);
    EXPECT_NEAR(coin->origin.y, start.y, 0.5f);
    EXPECT_EQ(bar().value, 0);

    StepSeconds(0.25f);
    const Vector3 end = bar().coinEndPoint->position();
    const Vector3 half = (coin->origin + end) * 0.5f;
    // The tolerance leaves room for a frame more or less of movement around the middle of the
    // path.
    EXPECT_NEAR(coin->transform()->position().x, half.x, 25) << "half way after a quarter second";
    EXPECT_NEAR(coin->transform()->position().y, half.y, 25);
    EXPECT_EQ(bar().value, 0);
    EXPECT_EQ(Played("DiamondCollected"), 0);

    // Together 0.52 s, just past the half second of flight.
    StepSeconds(0.27f);
    EXPECT_EQ(bar().value, 3);
    EXPECT_EQ(bar().text->text, "3");
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 3);
    EXPECT_EQ(Played("DiamondCollected"), 1);
    Step();
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(bar().coins.empty());
}

TEST_F(CoinsTest, WhileTheCounterIsHiddenCoinsCountAtOnceWithoutASound) {
    EnterRoom();
    World::ToggleUI(false);  // the close-up of an opening ball hides it
    bar().AddCoins(5, {0, 0, 0});
    EXPECT_EQ(bar().value, 5);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 5);
    EXPECT_TRUE(Flying().empty());
    Step();
    EXPECT_EQ(Played("DiamondCollected"), 0);
}

TEST_F(CoinsTest, CoinsStillFlyingCountWhenTheCounterGoesOrTheGameQuits) {
    struct Case {
        const char* name;
        bool quit;
    };
    for (const Case c : {Case{"hidden for a close-up", false}, Case{"the app quits", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        SavedData::Clear();
        AllowLog("continuing from the preferences mirror");  // the save was cleared, its mirror not yet
        EnterRoom();
        bar().AddCoins(4, {0, 0, 0});
        bar().AddCoins(3, {2, 0, 0});
        // Three frames are far less than the flight, so both coins are still in the air when the
        // counter goes.
        Step(3);
        ASSERT_EQ(Flying().size(), 2u);
        if (!c.quit) {
            World::ToggleUI(false);
            // Read without a frame in between: hiding the counter has to add 4 + 3 = 7 by itself,
            // before the coins are removed.
            EXPECT_EQ(bar().value, 7);
            Step();
            EXPECT_TRUE(Flying().empty());
            continue;
        }
        engine::Application::NotifyQuit();
        Restart();  // the next start reads the file on disk
        EXPECT_EQ(SavedData::GetInt("Coins", 0), 7);
    }
}

TEST_F(CoinsTest, LeavingTheHouseWhileCoinsFlyCountsThemAll) {
    EnterRoom();
    bar().AddCoins(2, {0, 0, 0});
    world().PlayDrawing();  // to the colouring book: the house scene goes
    StepSeconds(1);
    // The counter went with the house, so the save is the only place left to read the coins from.
    EXPECT_EQ(World::instance.Get(), nullptr);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 2);
}

TEST_F(CoinsTest, NotEnoughCoinsFlashAndSwellTheCounterOnce) {
    EnterRoom();
    engine::Image* image = bar().image.Get();
    ASSERT_NE(image, nullptr);
    const Vector3 scale = bar().transform()->localScale();
    bar().CoinsNotEnough();
    StepSeconds(bar().flashSeconds / 2);
    // White has a green of 1 and red a green of 0, so a low value shows the colour well on its way
    // to red.
    EXPECT_LT(image->color.g, 0.5f) << "red half way";
    EXPECT_GT(bar().transform()->localScale().x, scale.x);
    // A little more than the other half, so the flash has surely ended; colour and scale must be
    // back where they began, or repeated flashes would add up.
    StepSeconds(bar().flashSeconds / 2 + 0.05f);
    EXPECT_EQ(image->color, engine::Color::White());
    EXPECT_FLOAT_EQ(bar().transform()->localScale().x, scale.x);
}

TEST_F(CoinsTest, WithAdvertisingOffTheCounterIsNoButton) {
    EnterRoom();
    EXPECT_FALSE(bar().trigger->activeSelf());
    EXPECT_FALSE(bar().GetComponent<engine::Button>()->enabled());
    // Sets the other state by hand, to show that the trigger and the advertising sprite exist and
    // are only switched off.
    bar().SetCoinbar(false);
    EXPECT_TRUE(bar().trigger->activeSelf());
    EXPECT_EQ(bar().image->sprite, bar().adsSprite);
}

}  // namespace
}  // namespace game
