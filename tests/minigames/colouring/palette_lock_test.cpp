/*
 * Opens the colouring book, selects locked palettes and checks each way past the lock: a free key,
 * coins, a watched ad, or advertising being off. The first fixture sets the ad state by hand and
 * calls the lock directly, while the second runs simulated ads to their end. What lasts between
 * visits goes through SavedData, so loading the book again over the same data shows what was kept.
 * Ad state and saved values have to be in place before the book loads, because the lock takes them
 * up from there.
 */
#include "minigames/colouring/palette_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "ads/ads_test_support.h"
#include "coloring_test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/colouring/picture_draw_area.h"
#include "world/visual/lerp_color.h"

namespace game {
namespace {

using coloringtest::ColoringTest;
using Kelvanto::SavedData;

class PaletteLockTest : public ColoringTest {
protected:
    // A fresh visit of the book over the same saved data.
    void Visit() {
        LoadBook();
        Open(0);
    }
    // Selecting the palette is what brings up the lock; the frame after it lets the overlay settle
    // before its texts and buttons are read.
    void Glitter() {
        palettes().TurnOnGlitterColor();
        Step();
    }
    // Reads the button's own active flag, not that of its parents, and counts an empty handle as
    // not shown.
    static bool Shown(const engine::Handle<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
};

// With nothing saved the player has three keys. The first press takes the count from 3 to 2 and
// saves it, but writes no unlock flag, which is why the second visit finds the palette locked
// again.
TEST_F(PaletteLockTest, AFreeKeyOpensThePaletteForThisVisitOnly) {
    AdsOn();
    Visit();
    Glitter();
    ASSERT_TRUE(PaletteLock::IsLockActive());
    EXPECT_EQ(lock().freeKeysCount->text, "3x");
    EXPECT_TRUE(Shown(lock().btnUnlockFree));
    EXPECT_FALSE(Shown(lock().btnUnlockWithAd));
    lock().btnUnlockFree->Press();
    lock().btnUnlockFree->Press();  // the overlay is gone: a second tap spends nothing
    EXPECT_FALSE(PaletteLock::IsLockActive());
    EXPECT_EQ(SavedData::GetInt("keys_count", -1), 2);
    EXPECT_FALSE(SavedData::HasKey("glitter_palette_unlocked"));

    Visit();
    Glitter();
    EXPECT_TRUE(PaletteLock::IsLockActive()) << "locked again on the next visit";
    EXPECT_EQ(lock().freeKeysCount->text, "2x");
}

// The first price is 15, so 20 coins leave 5 and the price index moves from 0 to 1. The next
// palette then costs 50, which 5 coins cannot pay, so the refusal must leave both the lock and the
// coins as they were.
TEST_F(PaletteLockTest, CoinsBuyAPaletteForGoodAtRisingPrices) {
    AdsOn();
    // With no keys left the overlay offers coins and an ad in place of the free key.
    SavedData::SetInt("keys_count", 0);
    SavedData::SetInt("Coins", 20);
    Visit();
    Glitter();
    EXPECT_TRUE(Shown(lock().btnUnlockWithCoins));
    EXPECT_TRUE(Shown(lock().btnUnlockWithAd));
    EXPECT_EQ(lock().coinsPrice->text, "15");
    lock().btnUnlockWithCoins->Press();
    EXPECT_FALSE(PaletteLock::IsLockActive());
    EXPECT_EQ(SavedData::GetInt("Coins", -1), 5);
    EXPECT_EQ(SavedData::GetInt("palette_price_index", -1), 1);
    EXPECT_EQ(SavedData::GetInt("glitter_palette_unlocked", 0), 1);

    palettes().TurnOnHolographicColor();
    Step();
    EXPECT_EQ(lock().coinsPrice->text, "50");
    lock().btnUnlockWithCoins->Press();
    EXPECT_TRUE(LogContains("[info] not enough coins"));
    EXPECT_TRUE(PaletteLock::IsLockActive());
    EXPECT_EQ(SavedData::GetInt("Coins", -1), 5);
    // The coin display flashes towards red once and comes back to white.
    ASSERT_TRUE(lock().lerpColor);
    engine::Image* bar = lock().lerpColor->image.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(lock().lerpColor->lerpState, LerpState::Lerp);
    // Turning white towards red lowers green, so the lowest green seen over the 60 frames shows
    // how far the flash went, whichever frame its peak falls on.
    float leastGreen = 1;
    for (int i = 0; i < 60; ++i) {
        Step();
        leastGreen = std::min(leastGreen, bar->color.g);
    }
    EXPECT_LT(leastGreen, 0.2f);
    EXPECT_EQ(lock().lerpColor->lerpState, LerpState::Neutral);
    EXPECT_EQ(bar->color, engine::Color::White());

    Visit();
    Glitter();
    EXPECT_FALSE(PaletteLock::IsLockActive()) << "bought with coins: open on every visit";
}

// The overlay lies over the colour row: a tap on an unlock button reaches the button, not the
// colour swatch drawn under it.
TEST_F(PaletteLockTest, ATapOnAnUnlockButtonReachesItOverTheColourRow) {
    AdsOn();
    SavedData::SetInt("keys_count", 0);
    SavedData::SetInt("Coins", 20);
    Visit();
    Glitter();
    ASSERT_TRUE(PaletteLock::IsLockActive());
    const engine::Color before = book().drawColor;
    // Brings the canvas layout up to date first; the corners read below would otherwise depend on
    // whether a layout pass had already run.
    engine::Canvas::ForceUpdateCanvases();
    // Gives zeroed corners for a transform that is not a RectTransform. The null rt is not
    // dereferenced there, since decltype does not evaluate its operand.
    auto corners = [](engine::Transform* t) {
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        return rt ? rt->GetWorldCorners() : decltype(rt->GetWorldCorners()){};
    };
    const auto button = corners(lock().btnUnlockWithCoins->transform());
    // The middle of a swatch of the row in view that lies under the button.
    std::optional<engine::Vector2> at;
    // Corners 0 and 2 are opposite ends of a rectangle, so their average is its middle and they
    // also serve as the lower and upper bounds of the button. The first middle that falls inside
    // is kept: once at is set, the inner loop no longer runs for later rows.
    for (const auto& h : palettes().paletteContainers) {
        engine::GameObject* row = h.Get();
        if (!row || !row->activeInHierarchy()) continue;
        for (int i = 0; i < row->transform()->childCount() && !at; ++i) {
            const auto c = corners(row->transform()->GetChild(i));
            const engine::Vector2 m{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
            if (m.x > button[0].x && m.x < button[2].x && m.y > button[0].y && m.y < button[2].y) at = m;
        }
    }
    ASSERT_TRUE(at) << "a swatch lies under the unlock button";
    // The point goes to the mouse as it is. Screen() would be wrong here, as it converts world
    // points of the game camera, not canvas corners.
    engine::Input::SyntheticMouseMove(*at);
    engine::Input::SyntheticMouseButton(0, true);
    Step();
    engine::Input::SyntheticMouseButton(0, false);
    Step();
    EXPECT_FALSE(PaletteLock::IsLockActive()) << "the tap bought the palette";
    EXPECT_EQ(SavedData::GetInt("Coins", -1), 5);
    EXPECT_EQ(book().drawColor, before) << "no colour under the button was picked";
}

// The three palette numbers are asked for in turn and none brings up the lock. The missing keys
// show that defaults such as the three free keys are not written back just by being read.
TEST_F(PaletteLockTest, WithAdsOffEveryPaletteIsOpenAndNothingIsSaved) {
    Visit();  // the mediation starts disabled in tests
    for (int i = 1; i <= 3; ++i) {
        lock().TryShowLock(i);
        EXPECT_FALSE(PaletteLock::IsLockActive()) << i;
    }
    for (const char* key : {"keys_count", "palette_price_index", "glitter_palette_unlocked"})
        EXPECT_FALSE(SavedData::HasKey(key)) << key;
}

// A price index past the end becomes the last one (7 gives 2) and one below zero becomes the first
// (-1 gives 0). A key count that is no number falls back to the starting 3, whereas a negative
// number is taken as 0, which brings the coin offer up instead of the free key.
TEST_F(PaletteLockTest, DamagedSavedValuesAreReadTolerantly) {
    AllowLog("[warning] PaletteLock: saved \"keys_count\" is not a number");
    AdsOn();
    SavedData::SetInt("palette_price_index", 7);
    SavedData::SetString("keys_count", "lots");
    Visit();
    Glitter();
    EXPECT_EQ(lock().palettePriceIndex, 2);
    EXPECT_EQ(lock().keysCount, 3);
    Kelvanto::SavedData::SetInt("keys_count", -4);
    Kelvanto::SavedData::SetInt("palette_price_index", -1);
    Visit();
    Glitter();
    EXPECT_EQ(lock().keysCount, 0) << "a negative count is none";
    EXPECT_EQ(lock().palettePriceIndex, 0);
    EXPECT_TRUE(Shown(lock().btnUnlockWithCoins));
}

// Ads are on while the book loads so that the lock appears, and go off with the overlay already
// up. No frame runs after UnlockWithAd(), so the palette has to open inside the call without
// waiting for an ad callback.
TEST_F(PaletteLockTest, UnlockWithAdWhileAdsAreOffOpensAtOnce) {
    AdsOn();
    Visit();
    Glitter();
    Kelvanto::AdServices::state = Kelvanto::AdServices::STATE_DISABLED;
    lock().UnlockWithAd();
    EXPECT_FALSE(PaletteLock::IsLockActive());
}

// Ads stay off here, so no lock stands in the way of the switch. The light has to change inside
// TurnOnDefaultColor() itself, as no frame follows it.
TEST_F(PaletteLockTest, SwitchingToThePlainPaletteFromBlackLightReturnsToDaylight) {
    Visit();
    palettes().ChangeLight();
    Step();
    ASSERT_TRUE(ColoringController::IsBlackLightMode());
    palettes().TurnOnDefaultColor();
    EXPECT_FALSE(ColoringController::IsBlackLightMode());
    EXPECT_TRUE(palettes().lightOn);
}

// Ads from the simulated networks: an ad's outcome is taken from that ad's own callback only.
class PaletteAdTest : public adstest::AdsTest {
protected:
    // The simulated network must be running before the book loads, so that palettes and pictures
    // come up locked. Both placements are served by the same network, which lets
    // chartboost->defaultShow decide how any of these ads ends.
    void SetUp() override {
        AdsTest::SetUp();
        Kelvanto::SavedData::Init();
        RegisterScenes();
        Start(adstest::Config()
                  .Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}})
                  .Ad("drawing_color", 1, "placeholder-rewarded", "video")
                  .Ad("drawing_item", 1, "placeholder-rewarded", "video"));
        engine::SceneManager::LoadScene("Coloring");
        Step(2);
    }
    static ColoringController& book() { return *ColoringController::instance.Get(); }
    static PaletteLock& lock() { return *PaletteLock::instance.Get(); }
    // The first five frames give the ad time to start; without them the loop could see a state
    // other than STATE_SHOWING_AD and stop at once. The last two let the result reach the book.
    // The limit keeps a stuck ad from hanging the run, and the caller's own checks then fail.
    void UntilAdEnds(int limit = 600) {
        for (int i = 0; i < 5; ++i) Step();
        for (int i = 0; i < limit && Kelvanto::AdServices::state == Kelvanto::AdServices::STATE_SHOWING_AD;
             ++i)
            Step();
        Step(2);
    }
};

// The unlock must follow the palette the ad was asked for, not the one selected when it ends.
// Glitter is requested, holographic is selected during the ad, and afterwards glitter is open
// while the lock stays up for holographic.
TEST_F(PaletteAdTest, AnAdUnlocksThePaletteItWasAskedForAndAStaleResultNothing) {
    book().OpenPicture(0);
    Step();
    PaletteController::instance->TurnOnGlitterColor();
    Step();
    ASSERT_TRUE(PaletteLock::IsLockActive());
    lock().keysCount = 0;
    chartboost->defaultShow = {Kelvanto::SimulatedShow::ClosesEarly, 1};
    lock().UnlockWithAd();
    UntilAdEnds();
    EXPECT_TRUE(PaletteLock::IsLockActive()) << "an ad closed early opens nothing";
    EXPECT_FALSE(lock().glitterPaletteUnlocked);

    // Another palette selected while its ad runs: the ad's palette is the one opened.
    chartboost->defaultShow = {Kelvanto::SimulatedShow::Completes, 1};
    lock().UnlockWithAd();
    PaletteController::instance->TurnOnHolographicColor();
    UntilAdEnds();
    EXPECT_TRUE(lock().glitterPaletteUnlocked);
    EXPECT_FALSE(lock().holographicPaletteUnlocked);
    EXPECT_TRUE(PaletteLock::IsLockActive()) << "holographic is still locked";
}

// A closed ad must also drop the picture it was meant to open. If picture 3 were still remembered,
// the palette's completed ad would open it beside picture 0, and the count of PictureDrawArea
// objects would be 2.
TEST_F(PaletteAdTest, AnUnlockAdThatDidNotCompleteNeverOpensAPictureLater) {
    chartboost->defaultShow = {Kelvanto::SimulatedShow::ClosesEarly, 1};
    book().PictureUnlock(3);
    EXPECT_TRUE(book().watchingAd);
    UntilAdEnds();
    EXPECT_FALSE(book().watchingAd) << "the ad is over";
    EXPECT_FALSE(book().isGamePlay);
    book().OpenPicture(0);
    Step();
    // A later ad that completes (a palette's) opens no second picture.
    PaletteController::instance->TurnOnGlitterColor();
    Step();
    lock().keysCount = 0;
    chartboost->defaultShow = {Kelvanto::SimulatedShow::Completes, 1};
    lock().UnlockWithAd();
    UntilAdEnds();
    EXPECT_EQ(book().picture->name, "Coloring_Little_House");
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<PictureDrawArea>().size(), 1u) << "one picture open";
}

// The completed ad both clears the lock and starts play: OpenPicture() is not called here, yet
// picture 4 ends up open.
TEST_F(PaletteAdTest, ACompletedUnlockAdOpensItsPicture) {
    chartboost->defaultShow = {Kelvanto::SimulatedShow::Completes, 1};
    ASSERT_TRUE(book().pictureLocks[4]);
    book().PictureUnlock(4);
    UntilAdEnds();
    EXPECT_FALSE(book().pictureLocks[4]);
    EXPECT_TRUE(book().isGamePlay);
    EXPECT_EQ(book().picture->name, book().names[4]);
}

}  // namespace
}  // namespace game
