#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/synthetic_input.h"
#include "engine/render/camera.h"
#include "engine/storage/json_mapping.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "progression/gift_data.h"
#include "progression/timer.h"
#include "progression/zuzu_ball.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"
#include "world/world.h"

namespace game::testing {

// The real house scene on its title menu, with the save store started as the service root would;
// StartRoom runs the room start as the Play button's fade does. Taps go through the engine's
// input (the event system and the house input) at 1/60 s frames.
class HouseRoomTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterScenes();
        Kelvanto::SavedData::Init();
    }

    // A fresh process over the same data folder (the save file stays on disk).
    void Restart() { HouseRoomTest::SetUp(); }

    void LoadHouse() {
        engine::SceneManager::LoadScene("Game");
        Step();
    }
    World& world() { return *World::instance.Get(); }
    void StartRoom() {
        World::inGame = true;
        world().GameStarted();
        Step();
    }
    // Into the room of a fresh (or the saved) game.
    void EnterRoom() {
        LoadHouse();
        StartRoom();
    }

    std::vector<ZuzuBall*> Balls() {
        std::vector<ZuzuBall*> out;
        for (const auto& b : world().zuzuBalls)
            if (b) out.push_back(b.Get());
        return out;
    }
    engine::Vector2 ScreenOf(engine::Vector3 worldPoint) {
        return world().gameCamera->WorldToScreenPoint(worldPoint).XY();
    }
    // A tap on the ball's middle (its touch circle stands 0.6 above its position).
    void TapBall(const ZuzuBall* ball, int finger = 0) {
        const engine::Vector3 p = ball->transform()->position();
        engine::SyntheticInput input([this] { Step(); });
        input.Tap(ScreenOf({p.x, p.y + 0.6f, p.z}), finger);
    }
    // A tap in the middle of an interface element.
    void TapUi(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        engine::SyntheticInput input([this] { Step(); });
        input.Tap(rt->GetScreenRect().center());
    }

    static GiftList SavedGifts() {
        GiftList list;
        const std::string text = Kelvanto::SavedData::GetJSON("GiftList", "");
        if (!text.empty()) {
            EXPECT_TRUE(engine::Json::FromJson(text, list));
        }
        return list;
    }
    // How often an effect started playing since the test began.
    static int Played(const std::string& effect) {
        int n = 0;
        for (const engine::AudioEvent& e : engine::Audio::recording()->EventsOf(engine::AudioEvent::Kind::Start))
            n += e.clip.rfind(effect + "_", 0) == 0;
        return n;
    }
};

}  // namespace game::testing
