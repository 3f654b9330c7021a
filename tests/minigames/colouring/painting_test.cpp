/*
 * Puts image files into the drawings folder and lets a picture frame of the house load them, then
 * checks what the frame shows or that it removes itself. Frame() builds the object pair by hand,
 * so no scene is loaded. InitPainting() reads the files, so Write() has to come first;
 * SwitchTexture() then chooses between the two loaded images.
 */
#include "minigames/colouring/painting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/png.h"
#include "support/scene_test.h"

namespace game {
namespace {

class PaintingTest : public testsupport::SceneTest {
protected:
    // The renderer sits on a child object, so the scale set from the image size lands on the
    // picture and not on the frame. pictureIndex has to be set before InitPainting().
    Painting* Frame(int index) {
        engine::GameObject* frame = engine::GameObject::Create("Painting" + std::to_string(index));
        engine::GameObject* picture = engine::GameObject::Create("Picture", frame->transform());
        auto* p = frame->AddComponent<Painting>();
        p->rend = picture->AddComponent<engine::RegionRenderer>();
        p->pictureIndex = index;
        return p;
    }
    // All four channels get the same value, so reading red from one pixel is enough to tell which
    // file is on show.
    void Write(const std::string& path, int w, int h, uint8_t value) {
        std::filesystem::create_directories(dataDir() + "/Drawings");
        ASSERT_TRUE(
            engine::Png::WriteFile(path, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), value)));
    }
};

TEST_F(PaintingTest, AFrameShowsItsDrawingAtItsSizeAndTheBlackLightImageUnderTheLight) {
    Write(Painting::DayPath(2), 180, 216, 200);
    Write(Painting::BlackLightPath(2), 180, 216, 40);
    Painting* p = Frame(2);
    p->InitPainting();
    ASSERT_FALSE(p->willDestroy);
    // 180 by 216 pixels give 1.8 by 2.16, one unit for 100 pixels.
    const engine::Vector3 scale = p->rend->transform()->localScale();
    EXPECT_FLOAT_EQ(scale.x, 1.8f);
    EXPECT_FLOAT_EQ(scale.y, 2.16f);
    EXPECT_FLOAT_EQ(scale.z, 1);
    EXPECT_EQ(p->rend->sortingOrder, -2);
    EXPECT_EQ(p->rend->Composed().pixels[0].r, 200);
    p->SwitchTexture(true);
    EXPECT_EQ(p->rend->Composed().pixels[0].r, 40);
    p->SwitchTexture(false);
    EXPECT_EQ(p->rend->Composed().pixels[0].r, 200);
}

struct MissingCase {
    bool day, night, nightBroken;
};

class PaintingMissingTest : public PaintingTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(PaintingMissingTest, AFrameWithoutBothReadableImagesRemovesItself) {
    const MissingCase& c = GetParam();
    AllowLog("is not a readable PNG");
    if (c.day) Write(Painting::DayPath(0), 4, 4, 255);
    if (c.night) Write(Painting::BlackLightPath(0), 4, 4, 255);
    if (c.nightBroken) {
        std::filesystem::create_directories(dataDir() + "/Drawings");
        std::ofstream(Painting::BlackLightPath(0)) << "broken";
    }
    // A handle reads as empty once its object is destroyed, so it can still be tested after the
    // Step() in which the frame goes; a plain pointer would dangle.
    engine::Handle<Painting> p(Frame(0));
    p->InitPainting();
    EXPECT_TRUE(p->willDestroy);
    p->SwitchTexture(true);  // the house's light still reaches it this frame: nothing to show
    Step();
    EXPECT_FALSE(p);
}

// In order: no files, day alone, black light alone, and a good day image beside an unreadable
// black light one.
INSTANTIATE_TEST_SUITE_P(Coloring, PaintingMissingTest,
                         ::testing::Values(MissingCase{false, false, false}, MissingCase{true, false, false},
                                           MissingCase{false, true, false}, MissingCase{true, false, true}));

}  // namespace
}  // namespace game
