#include "world/black_light_toggle.h"

#include <gtest/gtest.h>
#include "engine/render/texture2d.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/region_renderer.h"
#include "engine/skeleton/skeleton_data.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "minigames/colouring/painting.h"
#include "minigames/colouring/palette_controller.h"
#include "world/doll_behaviour.h"
#include "world/doll_prefab.h"
#include "world/lights/spotlight_rotator.h"
#include "world/music_controller.h"
#include "world/room_input_fixture.h"
#include "world/skelly_animation_toggle.h"

namespace game {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr int kFloorLayer = 9;
const Color kStart(Color32{176, 104, 241, 255});
const Color kBlackLight(Color32{134, 124, 157, 255});
const Color kForeground(Color32{79, 198, 233, 255});

void ExpectRgb(Color got, Color want, float alpha, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
    EXPECT_FLOAT_EQ(got.a, alpha) << what << ": the renderer keeps its alpha";
}

// The black light in a room without the house scene: the camera of RoomInputTest (x 0, half width
// 8.89, so tints reach 35.6 either side), a floor for real dolls, and a disco ball built by the test.
class BlackLightTest : public testing::RoomInputTest {
protected:
    void SetUp() override {
        RoomInputTest::SetUp();
        Kelvanto::SavedData::Init();
        world->gameParent = GameObject::Create("GameParent")->transform();
        world->groundMask = 1 << kFloorLayer;
        for (int i = 0; i < 20; ++i) world->animalIds.push_back(i);
        GameObject* floor = GameObject::Create("Bottom");
        floor->tag = "Bottom";
        floor->layer = kFloorLayer;
        floor->transform()->SetEulerAngles({-20, 0, 0});
        auto* box = floor->AddComponent<engine::BoxCollider>();
        box->size = {400, 1, 100};
        box->center = {0, -0.5f, 0};
    }

    // The disco ball at (0, 6, 4) with four room colours and four doll colours.
    BlackLightToggle* MakeLight() {
        ball = GameObject::Create("DiscoBall");
        ball->transform()->SetPosition({0, 6, 4});
        auto* light = ball->AddComponent<BlackLightToggle>();
        light->colors = {Color::Red(), Color::Green(), Color::Blue(), Color(1, 1, 0, 1)};
        light->dollColors = {Color(1, 0.5f, 0.5f, 1), Color(0.5f, 1, 0.5f, 1), Color(0.5f, 0.5f, 1, 1),
                             Color(1, 1, 0.5f, 1)};
        Step();  // Start checks the colours
        return light;
    }
    engine::SpriteRenderer* Sprite(const std::string& name, Vector3 at, const std::string& tag = "Untagged",
                                   int layer = 0, Color color = Color::White()) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->layer = layer;
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::CreateSolid(name, 50, 50, Color::White());
        r->color = color;
        return r;
    }
    engine::SkeletonAnimation* Skeleton(const std::string& name, const std::string& tag, int layer = 0,
                                        GameObject* on = nullptr) {
        GameObject* go = on ? on : GameObject::Create(name);
        go->tag = tag;
        go->layer = layer;
        auto* s = go->AddComponent<engine::SkeletonAnimation>();
        s->SetSkeletonData(
            engine::SkeletonData::FromJsonText(R"({"animations": {"idle": {"duration": 1}}})", name));
        return s;
    }
    // A doll of the room from the game's template, registered in World.dolls.
    DollBehaviour* Doll(int type, float x, float z) {
        Kelvanto::SavedData::SetInt("dollId " + std::to_string(type) + "_first_time_appear", 1);
        GameObject* go = engine::Instantiate(DollPrefab(), {x, 0, z}, engine::Quaternion::Identity(),
                                             world->gameParent.Get());
        auto* doll = go->GetComponent<DollBehaviour>();
        doll->Init(AnimalData(type, DollLifeTypes::Adult));
        doll->InitStart();
        world->dolls.emplace_back(doll);
        return doll;
    }
    static engine::Slot* Water(DollBehaviour* doll) {
        return doll->skeletonAnimation->skeleton()->FindSlot(doll->waterSlotName);
    }
    void Toggle(BlackLightToggle* light) { light->ToggleBlackLight(ball->transform()->position().XY()); }
    static bool Holds(const std::vector<engine::Handle<engine::SpriteRenderer>>& list, engine::SpriteRenderer* r) {
        return std::any_of(list.begin(), list.end(), [r](const auto& h) { return h.Get() == r; });
    }
    static int DiscoHits() {
        int n = 0;
        for (const auto& hit : Kelvanto::GoogleAnalytics::recorded)
            if (hit.type == "event" && hit.name == "Furniture" && hit.action == std::string("Use Count") &&
                hit.label == std::string("Disco Ball"))
                ++n;
        return n;
    }

    GameObject* ball = nullptr;
};

// The disco cycle starts from the start tint and takes one colour step per lerpTime: with four
// colours the room index runs 3, 0, 1, 2, 3 and the foreground index from where it stood.
TEST_F(BlackLightTest, CycleStartsAtTheStartTintAndStepsOncePerLerpTime) {
    BlackLightToggle* light = MakeLight();
    engine::SpriteRenderer* wall = Sprite("Wall", {2, 3, 5});
    BlackLightToggle::AddSpriteRendererObject(wall);
    Toggle(light);
    ASSERT_TRUE(light->blackLightOn);
    EXPECT_EQ(light->mainColorIndex, 3);
    EXPECT_EQ(light->foregroundColorIndex, 0);
    ExpectRgb(light->mainColor, kStart, 1, "main");
    ExpectRgb(light->foregroundColor, kStart, 1, "foreground");
    Step();
    const Color first = Color::Lerp(kStart, light->colors[3], kFrame / 0.9f);
    ExpectRgb(light->mainColor, first, 1, "one frame from the start tint towards colour 3");
    ExpectRgb(wall->color, first, 1, "the wall takes the main colour");

    std::vector<int> mains{light->mainColorIndex}, foregrounds{light->foregroundColorIndex};
    std::vector<int> stepFrames;
    for (int frame = 1; frame <= 60 * 4; ++frame) {
        Step();
        if (light->mainColorIndex != mains.back()) {
            mains.push_back(light->mainColorIndex);
            foregrounds.push_back(light->foregroundColorIndex);
            stepFrames.push_back(frame);
        }
    }
    EXPECT_EQ(mains, (std::vector<int>{3, 0, 1, 2, 3}));
    EXPECT_EQ(foregrounds, (std::vector<int>{0, 1, 2, 3, 0}));
    ASSERT_EQ(stepFrames.size(), 4u);
    for (size_t i = 1; i < stepFrames.size(); ++i) EXPECT_NEAR(stepFrames[i] - stepFrames[i - 1], 54, 1);
}

// Each tint class of the registry: on the switch, in the cycle and off again. Every renderer keeps
// its own alpha (a faded sprite stays faded).
TEST_F(BlackLightTest, TintsFollowTagsAndLayersAndKeepEveryAlpha) {
    BlackLightToggle* light = MakeLight();
    const Color own(0.2f, 0.3f, 0.4f, 0.5f);
    struct Case {
        const char* name;
        const char* tag;
        int layer;
        char onTint;  // m main, f foreground, d doll, - unchanged
    };
    const Case cases[] = {{"Plain", "Untagged", 0, 'm'},     {"Bubble", "MindBubble", 0, 'd'},
                          {"InUse", "FurnitureLight", 0, 'd'}, {"Lamp", "Light", 0, '-'},
                          {"Front", "Untagged", 21, 'f'},    {"Button", "Untagged", 5, '-'}};
    std::vector<engine::SpriteRenderer*> sprites;
    for (const Case& c : cases) {
        sprites.push_back(Sprite(c.name, {1, 2, 3}, c.tag, c.layer, own));
        BlackLightToggle::AddSpriteRendererObject(sprites.back());
    }
    engine::SkeletonAnimation* dollSkeleton = Skeleton("DollSkeleton", "Doll");
    engine::SkeletonAnimation* kit = Skeleton("Kit", "FurnitureLight");
    engine::SkeletonAnimation* closet = Skeleton("Closet", "Untagged");
    engine::SkeletonAnimation* uiSkeleton = Skeleton("UiSkeleton", "Untagged", 5);
    engine::SkeletonAnimation* ownSkeleton = Skeleton("Ball", "Untagged", 0, ball);
    closet->skeleton()->color = Color(1, 1, 1, 0.25f);
    for (auto* s : {dollSkeleton, kit, closet, uiSkeleton, ownSkeleton}) BlackLightToggle::AddSkeletonAnimObject(s);

    auto tintOf = [&](char k) {
        return k == 'm' ? light->mainColor : k == 'f' ? light->foregroundColor : k == 'd' ? light->dollColor : own;
    };
    Toggle(light);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const char k = cases[i].onTint;
        const Color want = k == 'm' ? kBlackLight : k == '-' ? own : kForeground;
        ExpectRgb(sprites[i]->color, want, own.a, std::string("on: ") + cases[i].name);
    }
    ExpectRgb(dollSkeleton->skeleton()->color, kForeground, 1, "on: doll skeleton");
    ExpectRgb(closet->skeleton()->color, kForeground, 0.25f, "on: closet skeleton");
    ExpectRgb(uiSkeleton->skeleton()->color, Color::White(), 1, "on: the interface is left");
    EXPECT_EQ(std::count_if(light->skeletonAnims.begin(), light->skeletonAnims.end(),
                            [&](const auto& h) { return h.Get() == ownSkeleton; }),
              0)
        << "the ball's own skeleton leaves the registry";

    StepSeconds(2);  // the three cycle colours have parted
    for (size_t i = 0; i < sprites.size(); ++i)
        ExpectRgb(sprites[i]->color, tintOf(cases[i].onTint), own.a, std::string("cycle: ") + cases[i].name, 0.02f);
    ExpectRgb(dollSkeleton->skeleton()->color, light->dollColor, 1, "cycle: doll skeleton", 0.02f);
    ExpectRgb(kit->skeleton()->color, light->dollColor, 1, "cycle: drum kit in use", 0.02f);
    ExpectRgb(closet->skeleton()->color, light->foregroundColor, 0.25f, "cycle: closet skeleton", 0.02f);
    EXPECT_GT(std::fabs(light->dollColor.g - light->foregroundColor.g) + std::fabs(light->dollColor.r - light->foregroundColor.r),
              0.1f);

    Toggle(light);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const bool stays = cases[i].onTint == '-';
        ExpectRgb(sprites[i]->color, stays ? own : Color::White(), own.a, std::string("off: ") + cases[i].name);
    }
    ExpectRgb(closet->skeleton()->color, Color::White(), 0.25f, "off: closet skeleton");
    ExpectRgb(dollSkeleton->skeleton()->color, Color::White(), 1, "off: doll skeleton");
}

// Off by the tap forces white on every registered sprite wherever it is; DisableBlackLight only on
// those visible or within two screen widths of the camera.
TEST_F(BlackLightTest, OffForcesWhiteEverywhereWhileDisableReachesOnlyNearby) {
    BlackLightToggle* light = MakeLight();
    engine::SpriteRenderer* near = Sprite("Near", {20, 2, 3});
    engine::SpriteRenderer* far = Sprite("Far", {60, 2, 3});
    BlackLightToggle::AddSpriteRendererObject(near);
    BlackLightToggle::AddSpriteRendererObject(far);
    Toggle(light);
    Step();
    ExpectRgb(far->color, Color::White(), 1, "far sprites are not tinted each frame");
    EXPECT_NE(near->color.r, 1);
    far->color = Color::Red();  // tinted while the camera was over there
    Toggle(light);
    ExpectRgb(near->color, Color::White(), 1, "off: near");
    ExpectRgb(far->color, Color::White(), 1, "off: far, forced");

    Toggle(light);
    Step();
    far->color = Color::Red();
    light->DisableBlackLight();
    EXPECT_FALSE(light->blackLightOn);
    ExpectRgb(near->color, Color::White(), 1, "disable: near");
    ExpectRgb(far->color, Color::Red(), 1, "disable: far stays");
    ExpectRgb(light->mainColor, kStart, 1, "disable: colours back at the start tint");
    EXPECT_EQ(light->mainColorIndex, 3);
}

// The first switch adds the scene's sprite renderers to what registered before instead of
// replacing it: the scan sees only active objects, so a hidden bubble registered earlier would be
// lost. Layer 22 is left out of the scan only, and the scan runs once.
TEST_F(BlackLightTest, FirstSwitchKeepsEarlierRegistrationsBesideTheScan) {
    BlackLightToggle* light = MakeLight();
    engine::SpriteRenderer* hidden = Sprite("HiddenBubble", {1, 3, 0}, "MindBubble");
    hidden->gameObject()->SetActive(false);
    BlackLightToggle::AddSpriteRendererObject(hidden);
    engine::SpriteRenderer* scanned = Sprite("Sofa", {2, 1, 0});
    engine::SpriteRenderer* arrow = Sprite("Arrow", {3, 1, 0}, "Untagged", 22);
    engine::SpriteRenderer* registered22 = Sprite("Registered22", {4, 1, 0}, "Untagged", 22);
    BlackLightToggle::AddSpriteRendererObject(registered22);
    engine::SkeletonAnimation* hiddenSkeleton = Skeleton("HiddenDoll", "Doll");
    hiddenSkeleton->gameObject()->SetActive(false);
    BlackLightToggle::AddSkeletonAnimObject(hiddenSkeleton);

    Toggle(light);
    EXPECT_TRUE(light->registryBuilt);
    EXPECT_TRUE(Holds(light->spriteRenderers, hidden)) << "registered before the first switch";
    EXPECT_TRUE(Holds(light->spriteRenderers, scanned));
    EXPECT_FALSE(Holds(light->spriteRenderers, arrow)) << "layer 22 is not scanned";
    EXPECT_TRUE(Holds(light->spriteRenderers, registered22)) << "but a registration stands";
    EXPECT_TRUE(std::any_of(light->skeletonAnims.begin(), light->skeletonAnims.end(),
                            [&](const auto& h) { return h.Get() == hiddenSkeleton; }));
    ExpectRgb(hidden->color, kForeground, 1, "the hidden bubble is tinted like dolls");
    EXPECT_TRUE(light->paintings.empty());

    Toggle(light);
    engine::SpriteRenderer* later = Sprite("Later", {2, 2, 0});
    Toggle(light);
    EXPECT_FALSE(Holds(light->spriteRenderers, later)) << "no second scan, though the room has no paintings";
    ExpectRgb(later->color, Color::White(), 1, "an unregistered newcomer is left alone");
    // Entries that are gone are dropped by the tint passes.
    engine::Object::DestroyImmediate(scanned->gameObject());
    Step();
    EXPECT_EQ(std::count_if(light->spriteRenderers.begin(), light->spriteRenderers.end(),
                            [](const auto& h) { return !h; }),
              0);
}

// The cycle clears every doll's water slot; switching off, by a tap or DisableBlackLight, gives it
// back its white.
TEST_F(BlackLightTest, WaterSlotsClearInTheCycleAndComeBackWhite) {
    BlackLightToggle* light = MakeLight();
    DollBehaviour* doll = Doll(3, 30, -1);  // out of the dance area: it walks
    ASSERT_NE(Water(doll), nullptr);
    for (bool byDisable : {false, true}) {
        SCOPED_TRACE(byDisable);
        Toggle(light);
        Step();
        EXPECT_EQ(Water(doll)->color, Color::Clear());
        if (byDisable)
            light->DisableBlackLight();
        else
            Toggle(light);
        EXPECT_EQ(Water(doll)->color, Color::White());
        Step();
        EXPECT_EQ(Water(doll)->color, Color::White()) << "and stays so";
    }
}

struct BadDataCase {
    const char* name;
    size_t colors, dollColors;
    float lerpTime;
    const char* error;
};

class BlackLightBadDataTest : public BlackLightTest, public ::testing::WithParamInterface<BadDataCase> {};

// Colour lists that do not fit, or a colour step of no length: an error line when the light starts,
// the switch still works and the cycle is skipped.
TEST_P(BlackLightBadDataTest, SkipsTheCycleWithAnErrorLine) {
    const BadDataCase& c = GetParam();
    ball = GameObject::Create("DiscoBall");
    ball->transform()->SetPosition({0, 6, 4});
    auto* light = ball->AddComponent<BlackLightToggle>();
    light->colors.assign(c.colors, Color::Red());
    light->dollColors.assign(c.dollColors, Color::Blue());
    light->lerpTime = c.lerpTime;
    Step();
    EXPECT_TRUE(LogContains(std::string("[error] BlackLightToggle: ") + c.error)) << c.name;
    engine::SpriteRenderer* wall = Sprite("Wall", {0, 3, 5});
    BlackLightToggle::AddSpriteRendererObject(wall);
    DollBehaviour* doll = Doll(1, 30, -1);
    Toggle(light);
    EXPECT_TRUE(light->blackLightOn);
    ExpectRgb(wall->color, kBlackLight, 1, "the switch tints");
    StepSeconds(2);
    ExpectRgb(wall->color, kBlackLight, 1, "no cycle");
    EXPECT_EQ(light->foregroundColorIndex, 0);
    EXPECT_EQ(Water(doll)->color, Color::White());
    Toggle(light);
    ExpectRgb(wall->color, Color::White(), 1, "off");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlackLightBadDataTest,
    ::testing::Values(BadDataCase{"NoColours", 0, 0, 0.9f, "no colours on DiscoBall"},
                      BadDataCase{"ShortDollColours", 4, 3, 0.9f, "3 doll colours for 4 colours on DiscoBall"},
                      BadDataCase{"NoStep", 4, 4, 0, "lerpTime is not above 0 on DiscoBall"}),
    [](const auto& p) { return std::string(p.param.name); });

// Without a music player, a house controller or a camera the switch still works and skips what
// needs them.
TEST_F(BlackLightTest, MissingNeighboursSkipTheirSteps) {
    BlackLightToggle* light = MakeLight();
    engine::SpriteRenderer* wall = Sprite("Wall", {0, 3, 5});
    BlackLightToggle::AddSpriteRendererObject(wall);
    World::instance.Reset();
    engine::Object::DestroyImmediate(cam->gameObject());
    cam = nullptr;
    Toggle(light);
    EXPECT_TRUE(light->blackLightOn);
    ExpectRgb(wall->color, Color::White(), 1, "no camera: nothing is near, nothing visible");
    StepSeconds(1);
    Toggle(light);
    EXPECT_FALSE(light->blackLightOn);
    ExpectRgb(wall->color, Color::White(), 1, "forced white");
    light->DisableBlackLight();
    EXPECT_EQ(DiscoHits(), 1);
}

// The house's ball: one hit per switch on, the disco layer at 0.7 and back at 0, the dancers sent
// and stopped, the party lights, sparkles and spotlights exactly while the light is on, the
// paintings' pictures switched.
TEST_F(BlackLightTest, SwitchDrivesMusicDancersLightsAndPaintings) {
    MusicController* music = MusicController::CreatePlaceholder();
    BlackLightToggle* light = MakeLight();
    GameObject* fx = GameObject::Create("DiscoModeFX");
    fx->SetActive(false);
    light->discoModeFX = fx;
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    light->lights.emplace_back(lamp);
    auto* rotator = GameObject::Create("Spot")->AddComponent<SpotlightRotator>();
    rotator->SetEnabled(false);
    light->rotators.emplace_back(rotator);
    GameObject* frame = GameObject::Create("Painting0");
    frame->transform()->SetPosition({1, 4, 7});
    auto* picture = frame->AddComponent<engine::RegionRenderer>();
    picture->shape = std::make_shared<engine::Texture2D>(4, 4);
    auto* painting = frame->AddComponent<Painting>();
    world->paintings.emplace_back(painting);
    DollBehaviour* dancer = Doll(2, 1, -1);
    DollBehaviour* walker = Doll(4, 20, -1);
    Step();

    Toggle(light);
    EXPECT_EQ(DiscoHits(), 1);
    const auto& hit = Kelvanto::GoogleAnalytics::recorded.back();
    EXPECT_EQ(hit.value, Kelvanto::GoogleAnalytics::NO_VALUE);
    EXPECT_FLOAT_EQ(music->discoMusic->volume, 0.7f);
    EXPECT_EQ(dancer->State(), AnimalState::Dancing);
    EXPECT_EQ(walker->State(), AnimalState::Walking) << "outside the dance area it walks there";
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_TRUE(rotator->enabled());
    EXPECT_TRUE(painting->blackLightShown);
    Step();
    ExpectRgb(painting->color(), light->mainColor, 1, "a seen painting takes the main colour", 0.02f);

    Toggle(light);
    EXPECT_EQ(DiscoHits(), 1) << "switching off sends nothing";
    EXPECT_FLOAT_EQ(music->discoMusic->volume, 0);
    EXPECT_FALSE(dancer->isDancing) << "asked to stop dancing";
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(rotator->enabled());
    EXPECT_FALSE(painting->blackLightShown);
    ExpectRgb(painting->color(), Color::White(), 1, "painting, forced");
    StepSeconds(6);
    EXPECT_NE(dancer->State(), AnimalState::Dancing) << "its dance ended";
}

// A tap pushes the ball away from the finger: force -multipler x (finger - ball) for one fixed step.
TEST_F(BlackLightTest, TapPushesTheBallAwayFromTheFinger) {
    struct Case {
        Vector2 offset;
        float multipler;
    };
    for (const Case c : {Case{{0.3f, 0}, 700}, Case{{-0.2f, 0.1f}, 700}, Case{{0.4f, -0.25f}, 350}}) {
        SCOPED_TRACE(c.offset.x * 1000 + c.offset.y);
        BlackLightToggle* light = MakeLight();
        light->multipler = c.multipler;
        auto* body = ball->AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetMass(2);
        light->rb = body;
        Step();
        light->ToggleBlackLight(ball->transform()->position().XY() + c.offset);
        Step();
        const Vector2 v = body->velocity();
        const float dt = engine::Time::fixedDeltaTime();
        EXPECT_NEAR(v.x, -c.multipler * c.offset.x / 2 * dt, 1e-3f);
        EXPECT_NEAR(v.y, -c.multipler * c.offset.y / 2 * dt, 1e-3f);
        engine::Object::DestroyImmediate(ball);
    }
}

// Through the house input: a finger right of the ball's centre switches the light on and sends the
// ball left; two fingers on it in one frame switch it once.
TEST_F(BlackLightTest, FingersOnTheBallSwitchOnceAndPushIt) {
    BlackLightToggle* light = MakeLight();
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    auto* body = ball->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    light->rb = body;
    Step();
    const Vector2 at = ScreenOf(ball->transform()->position().XY() + Vector2{0.3f, 0});
    Down(at);  // the touch arrives
    Step();    // the input dispatches it
    EXPECT_TRUE(light->blackLightOn);
    EXPECT_LT(body->velocity().x, 0) << "pushed left";
    Up(at);
    Step(2);

    body->SetVelocity({0, 0});
    const Vector2 again = ScreenOf(ball->transform()->position().XY());
    engine::Input::SyntheticTouchDown(0, again);
    engine::Input::SyntheticTouchDown(1, again);
    Step(2);
    EXPECT_FALSE(light->blackLightOn) << "switched once (off), not twice";
    EXPECT_EQ(DiscoHits(), 1);
}

// Registrations need a controller; a ball that opens gives its skeleton back white.
TEST_F(BlackLightTest, RegistrationsBelongToTheControllerOfTheScene) {
    engine::SpriteRenderer* early = Sprite("Early", {0, 0, 0});
    BlackLightToggle::AddSpriteRendererObject(early);  // no controller yet: ignored
    BlackLightToggle* light = MakeLight();
    EXPECT_TRUE(light->spriteRenderers.empty());
    engine::SkeletonAnimation* ballSkeleton = Skeleton("Ball", "AnimalBaby");
    BlackLightToggle::AddSkeletonAnimObject(ballSkeleton);
    BlackLightToggle::AddSkeletonAnimObject(ballSkeleton);
    EXPECT_EQ(light->skeletonAnims.size(), 1u);
    Toggle(light);
    ASSERT_NE(ballSkeleton->skeleton()->color.r, 1);
    BlackLightToggle::RemoveSkeletonAnim(ballSkeleton);
    EXPECT_EQ(ballSkeleton->skeleton()->color, Color::White());
    EXPECT_FALSE(std::any_of(light->skeletonAnims.begin(), light->skeletonAnims.end(),
                             [&](const auto& h) { return h.Get() == ballSkeleton; }));
    engine::Object::DestroyImmediate(ball);
    BlackLightToggle::AddSpriteRendererObject(early);  // the controller is gone: ignored
    EXPECT_FALSE(BlackLightToggle::IsOn());
}

// The colouring book's ball switches the palette light, without music, dancers or paintings; its
// DisableBlackLight also puts the switch skeleton back.
TEST_F(BlackLightTest, ColouringBookBallSwitchesThePaletteLight) {
    MusicController* music = MusicController::CreatePlaceholder();
    BlackLightToggle* light = MakeLight();
    light->location = BlackLightToggle::BlackLightLocation::DRAWING_MINIGAME;
    auto* toggle = GameObject::Create("Switch")->AddComponent<SkellyAnimationToggle>();
    toggle->active = true;
    light->sekeletonToggle = toggle;
    DollBehaviour* doll = Doll(2, 1, -1);
    const float discoVolume = music->discoMusic->volume;
    Toggle(light);  // no palette controller yet: nothing to switch
    Toggle(light);
    auto* palette = GameObject::Create("Palettes")->AddComponent<PaletteController>();
    Toggle(light);
    EXPECT_FALSE(palette->lightOn);
    EXPECT_NE(doll->State(), AnimalState::Dancing);
    EXPECT_FLOAT_EQ(music->discoMusic->volume, discoVolume) << "no disco music in the colouring book";
    light->DisableBlackLight();
    EXPECT_TRUE(palette->lightOn) << "back to daylight";
    EXPECT_FALSE(toggle->active) << "back to its default animation";
}

}  // namespace
}  // namespace game
