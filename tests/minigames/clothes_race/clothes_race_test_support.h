#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "engine/render/camera.h"
#include "foundation/saved_data.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"
#include "minigames/clothes_race/zerizez_aziduzira_timer.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"

namespace game {

// The race's scene as the house opens it; the gesture lesson is marked done unless a test wants it.
class ClothesRaceSceneTest : public testsupport::SceneTest {
protected:
    using Mode = ZerizezAziduziraModeTimerSingleItem;

    void SetUp() override {
        SceneTest::SetUp();
        Kelvanto::SavedData::Init();
        RegisterScenes();
    }
    void Open(bool lessonDone = true) {
        if (lessonDone) Kelvanto::SavedData::SetInt("gestures_tutorial_finished", 1);
        engine::SceneManager::LoadScene("ClothesMiniGame");
        Step(2);
        mode = Mode::instance.Get();
        ASSERT_TRUE(mode);
        mode->noAds = false;  // the tests' ad services are off; the cases that want that set it
    }
    engine::SyntheticInput input{[this] { Step(); }};
    // A tap on the play field away from the buttons, then the start: camera zoom, card, clock.
    void StartPlay() {
        input.Tap({640, 250});
        StepSeconds(2.6f);
        ASSERT_EQ(Mode::state, Mode::GameState::PLAYING);
    }
    // Screen point of a world point through the play camera.
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 s = mode->cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    engine::Vector2 TargetOnScreen() const { return ScreenOf(mode->targetItem->transform()->position()); }
    // A screen point at least 3 units from the target.
    engine::Vector2 AwayFromTarget() const {
        const engine::Vector3 t = mode->targetItem->transform()->position();
        return ScreenOf({t.x > 0 ? t.x - 4 : t.x + 4, t.y, 0});
    }
    float TimeLeft() const { return mode->timer->TimeLeft(); }

    Mode* mode = nullptr;
};

}  // namespace game
