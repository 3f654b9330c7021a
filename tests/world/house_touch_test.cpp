/*
 * Runs the registered house scene and pushes synthetic finger input through it, then reads the
 * camera position, the doll state and the manager singletons. SetUp stops at the title menu; a
 * test that needs the room calls EnterRoom first, which starts the game and waits for
 * World::inGame. Drag plays a whole gesture frame by frame, so the scene's components react to it
 * during ordinary frames.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/synthetic_input.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"
#include "world/camera_movement.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/input_manager.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

// Room touches in the house scene as its builder makes it.
class HouseTouchTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The scenes have to be registered before LoadScene can find "Game" by name, and saved
        // data is initialised before the scene's objects start.
        RegisterScenes();
        Kelvanto::SavedData::Init();
        engine::SceneManager::LoadScene("Game");
        Step();
    }
    void EnterRoom() {
        World::instance->StartGame();
        // The room opens some frames after StartGame, so this polls for at most 120 frames; a
        // start that hangs fails the assertion instead of looping forever.
        for (int i = 0; i < 120 && !World::inGame; ++i) Step();
        ASSERT_TRUE(World::inGame);
        StepSeconds(0.5f);
    }
    float CamX() const { return World::instance->gameCamera->transform()->position().x; }
    void Drag(Vector2 from, Vector2 to) {
        engine::SyntheticInput input([this] { Step(); });
        input.Drag(from, to, 10);
        Step();  // the lifted record is dropped a frame after its holder saw it
    }
};

TEST_F(HouseTouchTest, TheSceneWiresThePlayersTheCameraAndTheInput) {
    ASSERT_TRUE(SoundController::instance);
    ASSERT_TRUE(MusicController::instance);
    ASSERT_TRUE(InputManager::instance);
    ASSERT_TRUE(CameraMovement::instance);
    EXPECT_EQ(InputManager::instance->gameCamera.Get(), World::instance->gameCamera.Get());
    EXPECT_TRUE(InputManager::instance->uiRaycaster) << "the room canvas's raycaster";
    EXPECT_EQ(CameraMovement::instance->cam.Get(), World::instance->gameCamera.Get());
    EXPECT_EQ(World::instance->camMovement.Get(), CameraMovement::instance.Get());
    EXPECT_EQ(MusicController::track, Track::Intro) << "the title menu plays the intro";
}

TEST_F(HouseTouchTest, EmptyRoomPansAndAPopupStopsIt) {
    EnterRoom();
    float x = CamX();
    Drag({1200, 700}, {700, 700});
    EXPECT_GT(CamX(), x + 2) << "a finger on the room moves it";
    EXPECT_TRUE(InputManager::instance->touches.empty());

    x = CamX();
    World::instance->popupActive = true;
    // The finger goes back the way it came. The first drag moved the camera right by more than 2
    // units, so there is room to return, and an unchanged x comes from the popup and not from a
    // pan limit.
    Drag({700, 700}, {1200, 700});
    EXPECT_FLOAT_EQ(CamX(), x);
    EXPECT_TRUE(InputManager::instance->touches.empty()) << "nothing stays held after a blocked lift";
    EXPECT_FALSE(CameraMovement::instance->dragging);
}

TEST_F(HouseTouchTest, TheTitleMenuDoesNotPan) {
    float x = CamX();
    Drag({1200, 700}, {700, 700});
    EXPECT_FLOAT_EQ(CamX(), x);
}

// A doll a finger carries draws over the room, in the layer the game registers for it.
TEST_F(HouseTouchTest, ACarriedDollDrawsOverTheRoom) {
    const std::string name = DollTypesName(0);
    // The doll's save entries must exist before EnterRoom, after which the room is expected to
    // hold exactly this one doll.
    Kelvanto::SavedData::SetInt(name, 1);
    Kelvanto::SavedData::SetString(name + "x", "2.00");
    Kelvanto::SavedData::SetString(name + "z", "-1.00");
    Kelvanto::SavedData::SetInt("dollId 0_first_time_appear", 1);
    EnterRoom();
    ASSERT_EQ(World::instance->dolls.size(), 1u);
    DollBehaviour* doll = World::instance->dolls[0].Get();
    ASSERT_TRUE(doll && doll->sortingGroup);
    // Aims 0.7 units above the doll's origin, and converts through the game camera because touches
    // are given in screen pixels.
    const engine::Vector3 at = World::instance->gameCamera->WorldToScreenPoint(
        doll->transform()->position() + engine::Vector3{0, 0.7f, 0});
    engine::Input::SyntheticTouchDown(0, {at.x, at.y});
    Step();
    ASSERT_EQ(doll->State(), AnimalState::Dragging);
    EXPECT_GT(engine::SortingLayer::GetLayerValueFromName(doll->sortingGroup->sortingLayerName),
              engine::SortingLayer::GetLayerValueFromName("Default"));
    engine::Input::SyntheticTouchUp(0, {at.x, at.y});
    Step(2);
    EXPECT_NE(doll->State(), AnimalState::Dragging);
}

}  // namespace
}  // namespace game
