#include "minigames/colouring/coloring_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "coloring_test_support.h"
#include "engine/core/application.h"
#include "world/world.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using coloringtest::ColoringTest;

// The first image of a pair (the current light's, Image0.png in daylight) is written on a worker
// thread, in line in repeatable runs; both ways must keep the same promises.
class ColoringSaveTest : public ColoringTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ColoringTest::SetUp();
        engine::Application::SetRepeatable(GetParam());
    }
    std::string Drawing(const char* name) const { return dataDir() + "/Drawings/" + name; }
    // A painted picture with Done pressed: the first image is on its way, the second not yet taken.
    void PaintAndPressDone() {
        LoadBook();
        Open(0);
        Drag({-2, -2}, {2, -2});
        book().Done();
        ASSERT_TRUE(book().save->shouldRender);
    }
    void ExpectDrawing(const char* name) const {
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(Drawing(name), w, h)) << name;
        EXPECT_EQ(w, 180);
        EXPECT_EQ(h, 216);
    }
    std::vector<std::string> DrawingFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dataDir() + "/Drawings"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(ColoringSaveTest, LeavingTheBookMidSaveKeepsTheFirstImageAndAnnouncesNothing) {
    PaintAndPressDone();
    // The saver goes first, at once (quicker than the worker's encode and write): its destroy
    // waits for the first image.
    engine::Object::DestroyImmediate(book().save->gameObject());
    ExpectDrawing("Image0.png");
    engine::SceneManager::LoadScene("Game");  // outside a frame: the book is destroyed at once
    ASSERT_FALSE(ColoringController::instance.Get());
    EXPECT_EQ(DrawingFiles(), std::vector<std::string>{"Image0.png"}) << "no second image, no temporary";
    EXPECT_EQ(World::newPainting, -1);
    EXPECT_EQ(CountLog("Render time: "), 0);
    Step(3);  // the house runs on without the book
    EXPECT_EQ(World::newPainting, -1);
}

TEST_P(ColoringSaveTest, AFailedWriteOfTheFirstImageAnnouncesNothing) {
    AllowLog("Image0.png");
    // A folder where the first file should go: its rename cannot replace it.
    fs::create_directories(Drawing("Image0.png") + "/taken");
    PaintAndPressDone();
    Step();
    EXPECT_TRUE(LogContains("[error] Png: cannot write " + Drawing("Image0.png") + ": "));
    EXPECT_TRUE(LogContains("[error] ColoringSave: could not write " + Drawing("Image0.png")));
    EXPECT_EQ(CountLog("[error]"), 2);
    ExpectDrawing("Image0_blackLight.png");
    EXPECT_EQ(DrawingFiles(), (std::vector<std::string>{"Image0.png", "Image0_blackLight.png"}))
        << "no temporary left behind";
    EXPECT_TRUE(fs::is_directory(Drawing("Image0.png")));
    EXPECT_EQ(CountLog("Render time: "), 1);
    EXPECT_EQ(World::newPainting, -1);
    StepUntilHouse();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(World::newPainting, -1);
}

TEST_P(ColoringSaveTest, AFailedFirstWriteSeenOnlyWhenLeavingIsLoggedNamingTheFile) {
    AllowLog("Image0.png");
    fs::create_directories(Drawing("Image0.png") + "/taken");
    PaintAndPressDone();
    engine::SceneManager::LoadScene("Game");
    EXPECT_TRUE(LogContains("[error] ColoringSave: could not write " + Drawing("Image0.png")));
    EXPECT_EQ(DrawingFiles(), std::vector<std::string>{"Image0.png"}) << "no temporary left behind";
    EXPECT_EQ(World::newPainting, -1);
}

INSTANTIATE_TEST_SUITE_P(Coloring, ColoringSaveTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "InLine" : "OnAWorker";
                         });

}  // namespace
}  // namespace game
