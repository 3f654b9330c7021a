#include "scenes/canvas_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/canvas_helper.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;
using Kelvanto::CanvasHelper;

class CanvasHelpersTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterScenes();
    }
};

// The house and every minigame as built: each canvas at the top of the scene carries a helper,
// only live helpers are listed (the last scene's went with it), and the canvas size comes from the
// first of them rather than the bare screen.
TEST_F(CanvasHelpersTest, EverySceneCanvasCarriesItsHelper) {
    for (const char* name : {"Game", "Coloring", "DanceMiniGame", "ClothesMiniGame", "JaxWoodSquares",
                             "SequenceMiniGame", "Game"}) {
        SCOPED_TRACE(name);
        SceneManager::LoadScene(name);
        Step();
        const engine::Scene scene = SceneManager::GetActiveScene();
        ASSERT_EQ(scene.name, name);
        int canvases = 0;
        for (GameObject* root : scene.GetRootGameObjects()) {
            if (!root->GetComponent<engine::Canvas>()) continue;
            ++canvases;
            EXPECT_TRUE(root->GetComponent<CanvasHelper>()) << root->name;
        }
        EXPECT_GE(canvases, 1);
        ASSERT_GE(CanvasHelper::helpers.size(), static_cast<size_t>(canvases));
        for (CanvasHelper* h : CanvasHelper::helpers) {
            const std::string where = h->gameObject()->scene().name;
            EXPECT_TRUE(where == name || where == "DontDestroyOnLoad")
                << h->gameObject()->name << " in " << where;
        }
        CanvasHelper* first = CanvasHelper::helpers.front();
        ASSERT_TRUE(first->rectTransform);
        EXPECT_EQ(CanvasHelper::GetCanvasSize(), first->rectTransform->size());
        EXPECT_GT(CanvasHelper::GetCanvasSize().x, 0);
    }
}

// In the running house the first helper follows the window: a new size is announced once, with
// the orientation it gives.
TEST_F(CanvasHelpersTest, TheHouseAnnouncesAWindowResize) {
    SceneManager::LoadScene("Game");
    Step();
    int announced = 0;
    CanvasHelper::onResolutionChange.AddListener([&] { ++announced; });
    engine::Device::SetScreenSize(720, 1280);
    Step();
    Step();
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(CanvasHelper::isLandscape);
    engine::Device::SetScreenSize(1280, 720);
    Step();
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(CanvasHelper::isLandscape);
}

}  // namespace
}  // namespace game
