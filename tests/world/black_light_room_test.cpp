// The black light in the real house room: the disco ball as the scene builds it, tapped through the
// house input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/joint2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"
#include "world/black_light_toggle.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/lights/spotlight_rotator.h"
#include "world/music_controller.h"
#include "world/world.h"

namespace game {
namespace {

using Kelvanto::SavedData;

class BlackLightRoomTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterScenes();
        SavedData::Init();
    }

    World& world() { return *World::instance.Get(); }
    static BlackLightToggle* Light() { return BlackLightToggle::instance.Get(); }

    // The room with `dolls` saved dolls standing on the dance floor, each told to wait.
    void EnterRoom(int dolls) {
        for (int t = 0; t < dolls; ++t) {
            const std::string name = DollTypesName(t);
            SavedData::SetInt(name, 1);
            SavedData::SetInt(name + "Number", t);
            SavedData::SetInt("dollId " + std::to_string(t) + "_first_time_appear", 1);
            SavedData::SetString(name + "x", std::to_string(-11 + 1.5f * static_cast<float>(t)));
            SavedData::SetString(name + "z", "-1.00");
        }
        SavedData::SetInt("DollID", dolls);
        engine::SceneManager::LoadScene("Game");
        Step();
        World::inGame = true;
        world().GameStarted();
        Step();
        for (const auto& h : world().dolls) {
            h->SetState(AnimalState::Waiting);
            h->waitTime = 1e9f;
        }
    }

    // A finger down on the ball where it is now, dispatched, and lifted.
    void TapBall(engine::Vector2 offset = {0, 0}) {
        engine::Camera* cam = world().gameCamera.Get();
        const engine::Vector2 at = Light()->transform()->position().XY() + offset;
        const engine::Vector2 screen = cam->WorldToScreenPoint({at.x, at.y, 0}).XY();
        engine::Input::SyntheticTouchDown(0, screen);
        Step(2);  // the touch arrives, the house input dispatches it
        engine::Input::SyntheticTouchUp(0, screen);
        Step(2);
    }

    int Dancing() {
        int n = 0;
        for (const auto& h : world().dolls) n += h && h->State() == AnimalState::Dancing;
        return n;
    }
    static int DiscoHits() {
        int n = 0;
        for (const auto& hit : Kelvanto::GoogleAnalytics::recorded)
            if (hit.type == "event" && hit.name == "Furniture" && hit.action == std::string("Use Count") &&
                hit.label == std::string("Disco Ball")) {
                EXPECT_EQ(hit.value, Kelvanto::GoogleAnalytics::NO_VALUE);
                ++n;
            }
        return n;
    }
    static float Disco() { return MusicController::instance->discoMusic->volume; }
};

struct DancersCase {
    int dolls, dancers;
};

class BlackLightDancersTest : public BlackLightRoomTest, public ::testing::WithParamInterface<DancersCase> {};

// A tap on the ball sends one hit, raises the disco layer to 0.7 and sends at most ten dolls to
// dance; a second tap lowers it to 0, stops every dancer and gives every registered sprite its
// white back.
TEST_P(BlackLightDancersTest, TapsSwitchTheRoomIntoADiscoAndBack) {
    const DancersCase& c = GetParam();
    EnterRoom(c.dolls);
    ASSERT_EQ(static_cast<int>(world().dolls.size()), c.dolls);
    BlackLightToggle* light = Light();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->blackLightOn) << "every room starts with the light off";

    TapBall();
    ASSERT_TRUE(light->blackLightOn);
    EXPECT_EQ(DiscoHits(), 1);
    EXPECT_FLOAT_EQ(Disco(), 0.7f);
    EXPECT_EQ(Dancing(), c.dancers);
    StepSeconds(1);
    EXPECT_EQ(Dancing(), c.dancers) << "the others keep waiting";
    engine::GameObject* wall = engine::GameObject::Find("Room/BackWall");
    ASSERT_NE(wall, nullptr);
    EXPECT_LT(wall->GetComponent<engine::SpriteRenderer>()->color.g, 0.9f) << "the room is tinted";
    for (const auto& h : world().dolls)
        EXPECT_LT(h->skeletonAnimation->skeleton()->color.g, 0.95f) << "and so are the dolls";

    TapBall();
    EXPECT_FALSE(light->blackLightOn);
    EXPECT_EQ(DiscoHits(), 1);
    EXPECT_FLOAT_EQ(Disco(), 0);
    for (const auto& h : world().dolls) EXPECT_FALSE(h->isDancing);
    int white = 0;
    for (const auto& h : light->spriteRenderers) {
        if (!h || h->CompareTag("Light") || h->gameObject()->layer == 5) continue;
        EXPECT_EQ(h->color.r + h->color.g + h->color.b, 3) << h->gameObject()->name;
        ++white;
    }
    EXPECT_GT(white, 20) << "the room's sprites are in the registry";
    StepSeconds(6);
    EXPECT_EQ(Dancing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dolls, BlackLightDancersTest,
                         ::testing::Values(DancersCase{3, 3}, DancersCase{12, 10}),
                         [](const auto& p) { return std::to_string(p.param.dolls) + "Dolls"; });

// The ball hangs on its rope, swings away from the finger and the rope follows it; the party lights,
// sparkles and spotlights show exactly while the light is on.
TEST_F(BlackLightRoomTest, BallSwingsOnItsRopeAndThePartyLightsFollowTheSwitch) {
    EnterRoom(1);
    BlackLightToggle* light = Light();
    auto* rope = light->GetComponent<engine::DistanceJoint2D>();
    ASSERT_NE(rope, nullptr);
    const engine::Vector2 hook = rope->connectedAnchor();
    const engine::Vector3 rest = light->transform()->position();
    EXPECT_NEAR(hook.y - rest.y, rope->distance(), 1e-3f);
    ASSERT_EQ(light->lights.size(), 6u);
    ASSERT_EQ(light->rotators.size(), 2u);
    ASSERT_TRUE(light->discoModeFX);
    for (const auto& l : light->lights) EXPECT_FALSE(l->activeSelf());

    TapBall({0.3f, 0});  // right of its centre: it swings left
    float minX = rest.x, maxDistance = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        const engine::Vector3 p = light->transform()->position();
        minX = std::min(minX, p.x);
        maxDistance = std::max(maxDistance, (p.XY() - hook).Magnitude());
    }
    EXPECT_LT(minX, rest.x - 0.1f);
    EXPECT_LT(maxDistance, rope->distance() + 0.02f) << "on its rope";
    const auto* line = engine::GameObject::Find("Room/Rope")->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(1).x, light->transform()->position().x, 0.05f);
    for (const auto& l : light->lights) EXPECT_TRUE(l->activeSelf());
    for (const auto& r : light->rotators) EXPECT_TRUE(r->enabled());
    EXPECT_TRUE(light->discoModeFX->activeSelf());

    StepSeconds(4);
    TapBall();
    EXPECT_FALSE(light->blackLightOn);
    for (const auto& l : light->lights) EXPECT_FALSE(l->activeSelf());
    for (const auto& r : light->rotators) EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(light->discoModeFX->activeSelf());
}

}  // namespace
}  // namespace game
