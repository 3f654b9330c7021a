/*
 * Looks at what the drawing modes leave in a region's paint: plain strokes, bucket fills, glitter
 * and holographic effects, and how they behave with unusable settings. Input goes either through
 * simulated drags and taps or straight to a mode's draw methods. The direct way needs the draw
 * camera aimed at a region first, because the modes paint into that camera's target texture.
 * Stamps are temporary scene objects, so the tests step a frame before checking that they are
 * gone.
 */
#include "minigames/colouring/coloring_mode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "coloring_test_support.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/colouring/glitter_effect.h"
#include "minigames/colouring/holographic_effect.h"

namespace game {
namespace {

using coloringtest::ColoringTest;
using engine::Color32;

// Each comparison adds 1 or 0, so the sum is the number of objects with that name.
int Stamps() {
    int n = 0;
    for (engine::GameObject* go : engine::GameObject::FindObjectsOfType<engine::GameObject>())
        n += go->name == "Stamp";
    return n;
}

class ColoringModeTest : public ColoringTest {
protected:
    void OpenHouse() {
        LoadBook();
        Open(0);
    }
    // The draw camera aimed at a region, as a press on it does.
    ColoringPart* Aim(const std::string& name) {
        ColoringPart* part = Region(name);
        // Sets the camera's target texture and position to the region, which a direct DrawBucket
        // call relies on.
        book().SetupCamera(part);
        return part;
    }
};

TEST_F(ColoringModeTest, APlainStrokeLeavesTheColourAllAlongItAndNoStamps) {
    OpenHouse();
    ColoringPart* wall = Region("Wall");  // 600 x 500 pixels, centred at (0, -2)
    Drag({-2.5f, -2}, {2.5f, -2}, 6);     // stamps 0.83 units (83 pixels) apart
    const Color32 colour(book().drawColor);
    // At 100 pixels a unit the stroke runs from pixel 50 to 550, and the loop leaves out ten at
    // each end. The pointer positions lie 83 pixels apart and the brush covers 40, so an unbroken
    // line shows that the gaps between them are filled.
    for (int x = 60; x <= 540; ++x) ASSERT_EQ(wall->rt->GetPixel32(x, 250), colour) << "pixel " << x;
    EXPECT_EQ(wall->rt->GetPixel32(300, 250 + 30), Color32(255, 255, 255, 255))
        << "the brush is 40 pixels across";
    Step();
    EXPECT_EQ(Stamps(), 0) << "stamps last one frame";
}

TEST_F(ColoringModeTest, TheStrokeSpacingWaitsForTheDrawLength) {
    OpenHouse();
    ColoringMode* plain = palettes().coloringModes.front().Get();
    Drag({-2.5f, -2}, {-2, -2}, 4);
    // Reset by hand, so that the next drag has to set it again if it draws.
    book().hasChanges = false;
    const int before = plain->stampsSpawned;
    // A new stroke within 5 pixels of where the last one ended: measured from its last stamp.
    Drag({-2, -2}, {-1.98f, -2}, 4);
    EXPECT_EQ(plain->stampsSpawned, before);
    EXPECT_FALSE(book().hasChanges);
    // From -2 to -1.9 is 10 pixels, beyond the spacing of 5. The drag before it covered only 2.
    Drag({-2, -2}, {-1.9f, -2}, 4);
    EXPECT_GT(plain->stampsSpawned, before) << "once beyond the spacing it draws";
}

TEST_F(ColoringModeTest, LightenColorRaisesValueAndLowersSaturation) {
    OpenHouse();
    auto* black = static_cast<BlackLightEffect*>(palettes().blackLightMode.Get());
    // Pure red has full value and full saturation, so only the saturation can move. A drop to 0.7
    // leaves 1 - 0.7 = 0.3 in green and blue.
    const engine::Color c = black->LightenColor(engine::Color::Red());
    EXPECT_NEAR(c.r, 1, 1e-5);
    EXPECT_NEAR(c.g, 0.3f, 1e-5);
    EXPECT_NEAR(c.b, 0.3f, 1e-5);
}

TEST_F(ColoringModeTest, TheBucketFillsTheRegionUnlessALockShows) {
    AdsOn();
    OpenHouse();
    ColoringPart* roof = Region("Roof");
    // Selects the tool only, and the tap after it does the filling.
    book().Bucket();
    Tap({0, 3});  // the roof
    const Color32 colour(book().drawColor);
    for (const Color32& p : roof->rt->pixels()) ASSERT_EQ(p, colour);
    EXPECT_TRUE(book().hasChanges);
    EXPECT_EQ(Paint(Region("Wall")), Color32(255, 255, 255, 255)) << "only the region hit";

    palettes().TurnOnGlitterColor();  // locked on a first visit
    Step();
    // Makes sure that the lock is really showing, since it is what must stop the second fill.
    ASSERT_TRUE(PaletteLock::IsLockActive());
    Tap({0, -2});  // the wall
    EXPECT_EQ(Paint(Region("Wall")), Color32(255, 255, 255, 255));
}

TEST_F(ColoringModeTest, TheBucketOutsideEveryRegionFillsNothing) {
    OpenHouse();
    book().Bucket();
    Tap({0, 3});
    book().hasChanges = false;
    // A copy of the pixels, taken after the first fill, to compare with the texture later.
    const std::vector<Color32> roof = Region("Roof")->rt->pixels();
    Tap({8, 0});  // beside the picture
    EXPECT_EQ(Region("Roof")->rt->pixels(), roof) << "the last region is not filled again";
    EXPECT_FALSE(book().hasChanges);
}

TEST_F(ColoringModeTest, AGlitterBucketSpawnsSparklesByThePixelCount) {
    OpenHouse();
    ColoringPart* wall = Aim("Wall");
    engine::RenderTexture big(1024, 1024);  // a 1024 x 1024 region's paint
    book().drawCamera->targetTexture = &big;
    // Half of 1024 pixels at 100 to the unit is 5.12, so the camera covers the larger texture
    // exactly.
    book().drawCamera->orthographicSize = 5.12f;
    (void)wall;
    auto* glitter = GlitterEffect::instance.Get();
    const int before = glitter->sparklesSpawned;
    glitter->SetDrawColor(engine::Color::Blue());
    ASSERT_TRUE(glitter->DrawBucket());
    // 1024 x 1024 is 1048576, and 0.0005 of that is 524.288. The difference is used because the
    // counter keeps running from earlier fills.
    EXPECT_EQ(glitter->sparklesSpawned - before, 524) << "0.0005 x 1024 x 1024, rounded down";
    // The texture is a local of this test, so the camera must let go of it before it is destroyed
    // and before the next frame.
    book().drawCamera->targetTexture = nullptr;
    Step();
    EXPECT_EQ(Stamps(), 0);
    EXPECT_FALSE(glitter->fillersContainer->activeSelf()) << "the tiles show for the fill's frame only";
}

// The draw camera draws a fill this large in bands on worker threads, except in a repeatable run:
// the paint is the same byte for byte either way.
TEST_F(ColoringModeTest, AGlitterBucketPaintsTheSameWithAndWithoutWorkerThreads) {
    OpenHouse();
    Aim("Wall");
    auto* glitter = GlitterEffect::instance.Get();
    glitter->SetDrawColor(engine::Color::Blue());
    auto fill = [&](bool repeatable) {
        engine::Application::SetRepeatable(repeatable);
        engine::RenderTexture big(1024, 1024);
        book().drawCamera->targetTexture = &big;
        book().drawCamera->orthographicSize = 5.12f;
        // The same seed before each fill gives both runs the same random tiles and sparkles,
        // leaving the threads as the only difference.
        engine::Random::InitState(5);
        EXPECT_TRUE(glitter->DrawBucket());
        Step();
        // Released before the lambda returns, because its texture ends there. The pixels are
        // handed back as a copy.
        book().drawCamera->targetTexture = nullptr;
        return big.pixels();
    };
    const std::vector<Color32> inLine = fill(true), banded = fill(false);
    EXPECT_TRUE(banded == inLine) << "the paint differs with worker threads";
    // If each pixel matched the first one, the picture would be a flat area and the equality above
    // would say little.
    EXPECT_NE(std::count(inLine.begin(), inLine.end(), inLine.front()), static_cast<long>(inLine.size()))
        << "tiles and sparkles were drawn";
}

TEST_F(ColoringModeTest, ALateTileLayoutKeepsTheDrawCameraOnItsRegion) {
    OpenHouse();
    auto* glitter = GlitterEffect::instance.Get();
    // Forces the tile layout to run again inside DrawBucket, after the camera was aimed. The
    // layout must leave the camera's target and position as Aim set them, or the fill would land
    // elsewhere.
    glitter->isInitialized = false;
    ColoringPart* roof = Aim("Roof");
    glitter->SetDrawColor(engine::Color::Green());
    ASSERT_TRUE(glitter->DrawBucket());
    EXPECT_EQ(book().drawCamera->targetTexture, roof->rt.get());
    EXPECT_FLOAT_EQ(book().drawCamera->transform()->position().x, roof->transform()->position().x);
}

struct BadGlitter {
    const char* what;
    float spawnAreaSize, fillerSize, overlapPercent;
};

class BadGlitterTest : public ColoringModeTest, public ::testing::WithParamInterface<BadGlitter> {};

TEST_P(BadGlitterTest, ValuesThatWouldLoopOrDivideByZeroSwitchTheFeatureOff) {
    const BadGlitter& c = GetParam();
    AllowLog("[error] GlitterEffect: ");
    LoadBook();
    auto* glitter = GlitterEffect::instance.Get();
    // A second component is added because the values are checked at its start. They are assigned
    // before the next frame, so the check sees the bad ones.
    auto* fresh = glitter->gameObject()->AddComponent<GlitterEffect>();  // checked when it starts
    fresh->prefabs = glitter->prefabs;
    fresh->spawnAreaSize = c.spawnAreaSize;
    fresh->fillerSize = c.fillerSize;
    fresh->overlapPercent = c.overlapPercent;
    fresh->fillersContainer = glitter->fillersContainer;
    Step();
    Open(0);
    book().SetupCamera(Region("Wall"));
    fresh->OnDrawStart(engine::Color::Red());
    // Both calls still report true: a bad value turns off the extra effect, not the drawing as a
    // whole.
    EXPECT_TRUE(fresh->DrawBrush({0, -2, 0}, {0, -2, 0}, 0.3f, false));
    EXPECT_TRUE(fresh->DrawBucket());
    // Gives the running brush some time, so that a loop with no step forward would show up as a
    // hang.
    StepSeconds(0.2f);
    EXPECT_TRUE(LogContains("[error] GlitterEffect: ")) << c.what;
}

// One value is wrong in each case and the others are usable. An overlap of 100 percent leaves no
// step from one tile to the next.
INSTANTIATE_TEST_SUITE_P(Coloring, BadGlitterTest,
                         ::testing::Values(BadGlitter{"spawn area 0", 0, 1, 10},
                                           BadGlitter{"filler size 0", 0.2f, 0, 10},
                                           BadGlitter{"overlap 100", 0.2f, 1, 100}));

TEST_F(ColoringModeTest, HolographicFillsWithZeroSpacingAreSkipped) {
    AllowLog("[error] HolographicEffect: ");
    OpenHouse();
    auto* holo = HolographicEffect::instance.Get();
    // Every entry is changed, so the spacing is 0 whichever one the colour selects.
    for (HolographicColor& e : holo->colorList) e.maxDistanceDelta = 0;
    Aim("Wall");
    holo->SetDrawColor(holo->colorList.front().baseColor);
    EXPECT_TRUE(holo->DrawBucket());
    EXPECT_TRUE(LogContains("[error] HolographicEffect: the fill's spacing is not above 0, no fill"));
    holo->colorList.clear();
    EXPECT_FALSE(holo->DrawBrush({0, -2, 0}, {0, -2, 0}, 0.3f, false)) << "no colours: nothing to paint";
    // Wipes what the earlier fill may have left, so the white found below proves that the last
    // call painted nothing.
    Region("Wall")->ClearPaint(engine::Color::White());
    EXPECT_FALSE(holo->DrawBucket());
    EXPECT_EQ(Paint(Region("Wall")), Color32(255, 255, 255, 255)) << "nor to fill";
}

TEST_F(ColoringModeTest, AHolographicColourOutsideTheListUsesTheFirstEntryAndKeepsItsValues) {
    OpenHouse();
    auto* holo = HolographicEffect::instance.Get();
    // Called for its side effect: it loads the second entry's spacing and size into the fields.
    holo->GetObjectByColor(holo->colorList[1].baseColor);
    const float spacing = holo->maxDistanceDelta, size = holo->defaultEffectSize;
    const HolographicColor* e = holo->GetObjectByColor(engine::Color::Black());
    EXPECT_EQ(e, &holo->colorList.front());
    EXPECT_FLOAT_EQ(holo->maxDistanceDelta, spacing);
    EXPECT_FLOAT_EQ(holo->defaultEffectSize, size);
}

}  // namespace
}  // namespace game
