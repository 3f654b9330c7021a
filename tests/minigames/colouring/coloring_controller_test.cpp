/*
 * Follows a picture from the selection screen through painting to the saved files and the way back
 * to the house. The tests set up screen, saved data and locks, load the book, open a picture and
 * draw with simulated drags, then leave by Done or BackSelection. Whether anything is written
 * depends on the change flags that strokes set. The results are read from the data folder, the log
 * and World::newPainting, where -1 stands for no new painting.
 */
#include "minigames/colouring/coloring_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "coloring_test_support.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "foundation/saved_data.h"
#include "world/world.h"

namespace game {
namespace {

using coloringtest::ColoringTest;
using engine::Vector2;

// Reads in binary mode so that the bytes compare exactly on every platform. A file that cannot be
// opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The wall of the first picture ("Coloring_Little_House"): world x -3..3, y -4.5..0.5.
constexpr Vector2 kWallLeft{-2, -2}, kWallRight{2, -2};

struct AspectCase {
    int width, height;
    const char* logLine;  // nullptr: none
    float size, x;
};

class LayoutTest : public ColoringTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(LayoutTest, TheCameraAspectPlacesThePicture) {
    const AspectCase& c = GetParam();
    // The screen is set before the book loads, so that the layout finds the wanted aspect from the
    // start.
    engine::Device::SetScreenSize(c.width, c.height);
    LoadBook();
    Open(0);
    EXPECT_FLOAT_EQ(book().gameCamera->orthographicSize, c.size);
    EXPECT_FLOAT_EQ(book().picture->transform()->position().x, c.x);
    // Both log lines are counted in every case, so a wide screen must give neither and a narrow
    // one only its own. The null test comes first because a std::string cannot be built from a
    // null pointer.
    EXPECT_EQ(CountLog("[info] 3:2"), c.logLine && std::string(c.logLine) == "3:2" ? 1 : 0);
    EXPECT_EQ(CountLog("[info] 4:3"), c.logLine && std::string(c.logLine) == "4:3" ? 1 : 0);
}

// The three screens have aspects of about 1.78, 1.5 and 1.33. The narrower the screen, the larger
// the camera size and the further left the picture.
INSTANTIATE_TEST_SUITE_P(Coloring, LayoutTest,
                         ::testing::Values(AspectCase{1280, 720, nullptr, 7, 0},
                                           AspectCase{1440, 960, "3:2", 10, -1.5f},
                                           AspectCase{1024, 768, "4:3", 11.8f, -1.8f}));

TEST_F(ColoringTest, DoneOnAnUntouchedPictureSavesNothingAndGoesHome) {
    LoadBook();
    Open(0);
    book().Done();
    // The list is compared whole, so order and number count too: the picture's name comes first,
    // then one entry for each special palette.
    EXPECT_EQ(Events("Coloring"),
              (std::vector<std::string>{
                  " \"Drawing Selection\" \"Little House\"", " \"Black Light Palette\" \"Not Used\"",
                  " \"Holographic Color Palette\" \"Not Used\"", " \"Glitter Color Palette\" \"Not Used\""}));
    StepUntilHouse();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    // Not even the folder is made when there is nothing to save.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Drawings"));
    EXPECT_EQ(World::newPainting, -1);
}

TEST_F(ColoringTest, DoneAfterAStrokeSavesBothImagesAndAnnouncesThePainting) {
    LoadBook();
    Open(0);
    Drag(kWallLeft, kWallRight);
    EXPECT_TRUE(book().hasChanges);
    // 216 pixels at 100 to the unit are 2.16, half of that is 1.08, and 1.08 / 0.18 = 6. The save
    // camera thus sees 12 units over 216 pixels, or 18 pixels a unit, and the 180 pixels across
    // cover 10 units.
    EXPECT_FLOAT_EQ(book().save->cam->orthographicSize, 6.0f) << "216 / 100 * 0.5 / 0.18";
    book().Done();
    Step();
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(dataDir() + "/Drawings/Image0.png", w, h));
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 216);
    ASSERT_TRUE(PngSize(dataDir() + "/Drawings/Image0_blackLight.png", w, h));
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 216);
    // One line for the pair: both images come from a single save.
    EXPECT_EQ(CountLog("[info] Render time: "), 1);
    EXPECT_EQ(World::newPainting, 0);
    // The save also renders the black light image, so it has to put the light back afterwards.
    EXPECT_TRUE(palettes().lightOn) << "the light is back as it was";
    StepUntilHouse();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
}

TEST_F(ColoringTest, TheSavedImageHoldsThePaintOfTheStroke) {
    LoadBook();
    Open(0);
    Drag(kWallLeft, kWallRight);
    book().Done();
    Step();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(engine::Png::ReadFile(dataDir() + "/Drawings/Image0.png", w, h, rgba));
    // (-1.5, -2) in the world, on the stroke left of the door: 18 pixels a unit from the area's
    // centre (0, 0), top row first.
    const size_t i =
        (static_cast<size_t>(h / 2 + 35) * static_cast<size_t>(w) + static_cast<size_t>(w / 2 - 27)) * 4;
    // With 180 x 216 pixels the index points at row 108 + 35 = 143 and column 90 - 27 = 63, so it
    // is (143 * 180 + 63) * 4 = 103212, at four bytes a pixel.
    const engine::Color32 red(book().drawColor);
    EXPECT_EQ(rgba[i], red.r);
    EXPECT_EQ(rgba[i + 1], red.g);
    EXPECT_EQ(rgba[i + 2], red.b);
}

TEST_F(ColoringTest, BackingOutOfAnUntouchedPictureKeepsTheSavedDrawing) {
    std::filesystem::create_directories(dataDir() + "/Drawings");
    // A 2 x 2 image stands in for the earlier drawing. A real save is 180 x 216, so any rewrite
    // would change the bytes.
    ASSERT_TRUE(
        engine::Png::WriteFile(dataDir() + "/Drawings/Image0.png", 2, 2, std::vector<uint8_t>(16, 200)));
    const std::string before = FileText(dataDir() + "/Drawings/Image0.png");
    LoadBook();
    book().BackSelection();  // no picture open: nothing happens
    Step();
    EXPECT_FALSE(book().isLoadingScene);
    Open(0);
    book().BackSelection();
    StepUntilHouse();
    // The whole file is compared, since a check for existence alone would miss an overwrite with
    // an empty picture.
    EXPECT_EQ(FileText(dataDir() + "/Drawings/Image0.png"), before);
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Drawings/Image0_blackLight.png"));
    EXPECT_EQ(World::newPainting, -1);
}

TEST_F(ColoringTest, BackingOutOfAPaintedPictureWritesBothImages) {
    LoadBook();
    Open(1);
    Drag({-2, -1}, {2, -1});
    book().BackSelection();
    // A second save would log another render time, which the count of one below rules out.
    book().BackSelection();  // a second press while the save runs changes nothing
    Step();
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Drawings/Image1.png"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Drawings/Image1_blackLight.png"));
    EXPECT_EQ(CountLog("Render time: "), 1);
    EXPECT_EQ(World::newPainting, 1);
}

TEST_F(ColoringTest, AFailedWriteIsLoggedAndThePaintingNotAnnounced) {
    AllowLog("[error] ColoringSave: could not write ");
    AllowLog("Drawings");
    // A plain file with the folder's name keeps the folder from being made, so both writes fail.
    // The temporary stream closes at the end of the statement, before the book runs.
    std::ofstream(dataDir() + "/Drawings") << "a file where the folder should be";
    LoadBook();
    Open(0);
    Drag(kWallLeft, kWallRight);
    book().Done();
    Step();
    EXPECT_TRUE(LogContains("[error] ColoringSave: could not write " + dataDir() + "/Drawings/Image0.png"));
    EXPECT_TRUE(LogContains("[error] ColoringSave: could not write " + dataDir() +
                            "/Drawings/Image0_blackLight.png"));
    // The announcement depends on the write, not on the stroke: the picture was painted, yet the
    // house must not be told of an image that is not there.
    EXPECT_EQ(World::newPainting, -1);
    StepUntilHouse();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game") << "the book still goes home";
}

TEST_F(ColoringTest, ALockedPictureOpensAtOnceWhileAdsAreOffAndStaysLockedWithoutAnAd) {
    LoadBook();
    ASSERT_TRUE(book().pictureLocks[3]);
    AdsOn();  // enabled, but no ad can be shown: the notice toast, the picture stays locked
    book().pictureButtons[3]->Press();
    Step();
    EXPECT_FALSE(book().isGamePlay);
    EXPECT_TRUE(book().pictureLocks[3]);
    // Changed with the book already open and the lock in place, so this works only if the tap
    // reads the state anew.
    Kelvanto::AdServices::state = Kelvanto::AdServices::STATE_DISABLED;  // read at the tap
    book().pictureButtons[3]->Press();
    // Pressed before a frame passes. The first tap has already claimed the opening, so this one
    // must neither replace the picture nor release its lock.
    book().pictureButtons[4]->Press();  // a second tap opens nothing more
    Step();
    EXPECT_TRUE(book().isGamePlay);
    EXPECT_FALSE(book().pictureLocks[3]);
    EXPECT_TRUE(book().pictureLocks[4]);
    EXPECT_EQ(book().picture->name, book().names[3]);
}

struct SlotCase {
    int sorted3;  // saved "SortedItemUnlocked3"
    int picture, slot;
};

class SlotTest : public ColoringTest, public ::testing::WithParamInterface<SlotCase> {};

// While the saved flag is 0, pictures 3 to 5 map to their number minus 3, so picture 5 lands in
// slot 2 along with picture 2. With the flag at 1 the slot is the picture's own number.
TEST_P(SlotTest, PicturesThreeToFiveShareTheFirstSlotsUntilTheThirdItemIsUnlocked) {
    const SlotCase& c = GetParam();
    Kelvanto::SavedData::SetInt("SortedItemUnlocked3", c.sorted3);
    LoadBook();
    Open(c.picture);
    EXPECT_EQ(book().pictureIndex, c.slot);
}

INSTANTIATE_TEST_SUITE_P(Coloring, SlotTest,
                         ::testing::Values(SlotCase{0, 3, 0}, SlotCase{0, 4, 1}, SlotCase{0, 5, 2},
                                           SlotCase{0, 2, 2}, SlotCase{1, 3, 3}, SlotCase{1, 5, 5}));

TEST_F(ColoringTest, AMissingPictureOrIndexStaysOnTheSelectionScreen) {
    AllowLog("[error] ColoringController: ");
    LoadBook();
    // Three separate causes follow: an index beyond the lists, a name with no picture behind it,
    // and a list of camera sizes too short for the index. Each must log one error and leave the
    // selection screen up, which the count of 3 confirms.
    book().OpenPicture(99);
    book().names[0] = "Coloring_Nothing";
    book().OpenPicture(0);
    book().pictureCamSizes.resize(1);
    book().OpenPicture(3);
    Step();
    EXPECT_FALSE(book().isGamePlay);
    EXPECT_TRUE(book().uiSelection->activeSelf());
    EXPECT_EQ(CountLog("[error] ColoringController: "), 3);
}

TEST_F(ColoringTest, AStrokeUnderAPaletteLockDrawsNothingAndCountsNoChange) {
    AdsOn();
    LoadBook();
    Open(0);
    palettes().TurnOnGlitterColor();  // glitter is locked on a first visit
    Step();
    // Without this the test could pass for the wrong reason, as an unlocked palette would simply
    // paint.
    ASSERT_TRUE(game::PaletteLock::IsLockActive());
    Drag(kWallLeft, kWallRight);
    EXPECT_FALSE(book().hasChanges);
    EXPECT_EQ(Paint(Region("Wall")), engine::Color32(255, 255, 255, 255));
    // Leaving by Done confirms that the blocked stroke did not mark the picture as changed,
    // because a marked picture would be saved.
    book().Done();
    StepUntilHouse();
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Drawings/Image0.png"));
}

TEST_F(ColoringTest, TheTapThatOpensAPicturePaintsNothing) {
    LoadBook();
    // Press over the middle of where the picture will be, open it in that frame, hold and move.
    engine::Input::SyntheticMouseMove({960, 400});
    engine::Input::SyntheticMouseButton(0, true);
    // The button is already down when the picture opens. That press belongs to the selection
    // screen, so the move that follows must not become a stroke.
    book().OpenPicture(0);
    Step();
    engine::Input::SyntheticMouseMove({1000, 420});
    Step();
    engine::Input::SyntheticMouseButton(0, false);
    Step();
    EXPECT_FALSE(book().hasChanges);
}

TEST_F(ColoringTest, ClearInBlackLightResetsOnlyTheBlackLightLayer) {
    LoadBook();
    Open(0);
    // Both layers are painted first, each under its own light, so that Clear has something to
    // spare as well as something to remove.
    Drag(kWallLeft, kWallRight);
    palettes().ChangeLight();
    Step();
    ASSERT_TRUE(ColoringController::IsBlackLightMode());
    Drag(kWallLeft, kWallRight);
    EXPECT_TRUE(book().hasChangesInBlackLight);
    book().Clear();
    EXPECT_FALSE(book().hasChangesInBlackLight);
    EXPECT_TRUE(book().hasChanges);
    // A cleared black light layer goes back to the night colour, not to the white of the daylight
    // layer.
    EXPECT_EQ(Paint(Region("Wall", true)), engine::Color32(book().nightLayerColor));
}

}  // namespace
}  // namespace game
