/*
 * Checks the pooled effects of FXController and the light components that blink, fade, pulse,
 * recolour or sway. The fixtures build objects by hand, set public fields, then step simulated
 * frames; At waits for an absolute game time, so the times in a test form one timeline and cannot
 * go backwards. Alpha values are read in mid-fade and shortly before and after an expected change.
 * PatternController::patternType and BackgroundEffects::changeColor are static, so a test sets the
 * one it depends on before stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "minigames/dance/pattern_controller.h"
#include "support/engine_test.h"
#include "world/lights/background_effects.h"
#include "world/lights/blinking_light.h"
#include "world/lights/disco_light_pulsate.h"
#include "world/lights/fade_in_out_loop.h"
#include "world/lights/fx_controller.h"
#include "world/lights/lights_controller.h"
#include "world/lights/lights_pulsate.h"
#include "world/lights/spotlight_rotator.h"
#include "world/visual/destroy_self.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

void ExpectAt(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class LightsTest : public testsupport::EngineTest {
protected:
    // Steps until `seconds` of game time have passed since the test began.
    void At(float seconds) {
        while (engine::Time::time() < seconds - 1e-4f) Step();
    }
    static engine::SpriteRenderer* Sprite(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::CreateSolid(name, 10, 10, Color::White());
        return r;
    }
};

// ---- pooled effects ----

// An effect that removes itself `life` seconds after it is made (0: it stays).
engine::Prefab Effect(const std::string& name, float life) {
    return engine::Prefab{name, [life](GameObject& root) {
                              // With life 0 no DestroySelf is added, so the effect stays active
                              // until a test deactivates it.
                              if (life > 0) root.AddComponent<DestroySelf>()->timer = life;
                          }};
}

class FXControllerTest : public LightsTest {
protected:
    // The controller built as a scene builds it (its pools set before it wakes).
    FXController* Build(std::vector<FXController::FXItemsList> groups, engine::Prefab wrong = {},
                        int wrongObjects = 0) {
        // The lambda captures by reference, which works because Instantiate runs it before Build
        // returns; the prefab must not be kept longer than that.
        engine::Prefab prefab{"FXController", [&](GameObject& root) {
                                  auto* fx = root.AddComponent<FXController>();
                                  for (auto& g : groups) {
                                      for (auto& h : g.fxList) h->transform()->SetParent(root.transform());
                                      fx->fxItemsList.push_back(g);
                                  }
                                  fx->wrongFxPrefab = wrong;
                                  for (int i = 0; i < wrongObjects; ++i) {
                                      GameObject* w = engine::Instantiate(wrong, root.transform());
                                      w->SetActive(false);
                                      fx->wrongFxList.emplace_back(w);
                                  }
                              }};
        GameObject* go = engine::Instantiate(prefab);
        // 30 degrees here and 45 in Group differ so that a test can tell whose rotation a copy
        // took.
        go->transform()->SetEulerAngles({0, 0, 30});
        return go->GetComponent<FXController>();
    }
    static FXController::FXItemsList Group(const std::string& name, const engine::Prefab& prefab, int objects) {
        FXController::FXItemsList g{name, {}, prefab};
        for (int i = 0; i < objects; ++i) {
            GameObject* go = engine::Instantiate(prefab);
            go->transform()->SetEulerAngles({0, 0, 45});
            go->SetActive(false);
            g.fxList.emplace_back(go);
        }
        return g;
    }
    static int Live(const FXController::FXItemsList& g) {
        int n = 0;
        // The handle test comes first since an effect that destroyed itself leaves an empty handle
        // in the list until the next spawn drops it.
        for (const auto& h : g.fxList) n += h && h->activeSelf();
        return n;
    }
};

TEST_F(FXControllerTest, ThreeSpawnsWithAPoolOfOneLeaveAPoolOfThree) {
    FXController* fx = Build({Group("coinsFX", Effect("Coins", 0), 1)});
    EXPECT_EQ(FXController::instance.Get(), fx);
    const Vector3 at[] = {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}};
    // The first spawn activates the one inactive object; the second and third find none free and
    // each add a copy, so the pool goes from 1 to 3.
    for (const Vector3& p : at) fx->SpawnFX(p, "coinsFX");
    const auto& pool = fx->fxItemsList[0].fxList;
    ASSERT_EQ(pool.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(pool[i]->activeSelf());
        ExpectAt(pool[i]->transform()->position(), at[i]);
    }
    EXPECT_EQ(pool[1]->transform()->parent(), fx->transform()) << "copies go under the controller";
    EXPECT_NEAR(pool[2]->transform()->eulerAngles().z, pool[0]->transform()->eulerAngles().z, 1e-3f)
        << "with the first object's rotation";
    fx->SpawnFX({0, 0, 0}, "noSuchFX");
    EXPECT_EQ(pool.size(), 3u);
    pool[1]->SetActive(false);  // an effect that deactivated itself is used again
    fx->SpawnFX({7, 7, 0}, "coinsFX");
    EXPECT_EQ(pool.size(), 3u);
    ExpectAt(pool[1]->transform()->position(), {7, 7, 0});
}

// Effects that destroy themselves leave the pool: they are skipped and dropped, and a pool with
// nothing left, or with no template, or an empty list, makes nothing.
TEST_F(FXControllerTest, EffectsThatRemovedThemselvesAreDroppedFromThePool) {
    FXController* fx = Build({Group("levelCompleted", Effect("Stars", 0.5f), 2), Group("empty", Effect("E", 0), 0)});
    auto& pool = fx->fxItemsList[0].fxList;
    fx->SpawnFX({1, 0, 0}, "levelCompleted");
    // The 0.5 s timer of the first effect runs out within this second, while the second effect is
    // inactive and does not count down.
    StepSeconds(1);  // the first has removed itself, the second never ran
    ASSERT_FALSE(pool[0]);
    fx->SpawnFX({2, 0, 0}, "levelCompleted");
    ASSERT_EQ(pool.size(), 1u) << "the dead entry is dropped";
    EXPECT_TRUE(pool[0]->activeSelf());
    ExpectAt(pool[0]->transform()->position(), {2, 0, 0});
    StepSeconds(1);
    fx->SpawnFX({3, 0, 0}, "levelCompleted");  // all gone: nothing to copy
    EXPECT_TRUE(pool.empty());
    fx->SpawnFX({3, 0, 0}, "empty");
    EXPECT_TRUE(fx->fxItemsList[1].fxList.empty());

    FXController::FXItemsList noTemplate = Group("plain", Effect("P", 0), 1);
    noTemplate.fxPrefab = {};
    // The push may move the elements of fxItemsList and leave the reference pool dangling, so the
    // lines after it go through fxItemsList.back().
    fx->fxItemsList.push_back(noTemplate);
    // The first call uses the one inactive object; the second finds it busy and has no template to
    // copy.
    fx->SpawnFX({0, 0, 0}, "plain");
    fx->SpawnFX({0, 0, 0}, "plain");
    EXPECT_EQ(fx->fxItemsList.back().fxList.size(), 1u) << "no template: the pool stays as it is";
}

// A full pool grows and the search goes on with the next pool of the same name.
TEST_F(FXControllerTest, AFullPoolGrowsAndTheNextPoolOfTheNameIsTried) {
    FXController* fx = Build({Group("coinsFX", Effect("A", 0), 1), Group("coinsFX", Effect("B", 0), 1)});
    fx->SpawnFX({0, 0, 0}, "coinsFX");
    EXPECT_EQ(Live(fx->fxItemsList[0]), 1);
    EXPECT_EQ(Live(fx->fxItemsList[1]), 0);
    // Pool A is full, so it gains an active copy, and the search then also activates B's free
    // object: this one request shows two effects.
    fx->SpawnFX({1, 0, 0}, "coinsFX");
    EXPECT_EQ(fx->fxItemsList[0].fxList.size(), 2u);
    EXPECT_EQ(Live(fx->fxItemsList[1]), 1) << "the second pool's free object too";
}

TEST_F(FXControllerTest, WrongAnswerEffectIsReusedOrCopiedWithItsSelfDestructTime) {
    FXController* fx = Build({}, Effect("Wrong", 0.8f), 1);
    EXPECT_FLOAT_EQ(fx->wrongDestroySelftTimer, 0.8f);
    // The controller took 0.8 from the prefab's DestroySelf. Changing it to 0.3 lets the test see
    // that a copy gets the controller's value and not the prefab's.
    fx->wrongDestroySelftTimer = 0.3f;
    fx->SpawnWrongFX({1, 1, 0});
    ASSERT_EQ(fx->wrongFxList.size(), 1u);
    EXPECT_TRUE(fx->wrongFxList[0]->activeSelf());
    fx->SpawnWrongFX({2, 2, 0});
    ASSERT_EQ(fx->wrongFxList.size(), 2u);
    GameObject* copy = fx->wrongFxList[1].Get();
    EXPECT_TRUE(copy->activeSelf());
    ExpectAt(copy->transform()->position(), {2, 2, 0});
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 30, 1e-3f) << "the controller's rotation";
    EXPECT_FLOAT_EQ(copy->GetComponent<DestroySelf>()->duration, 0.3f);
    // One second outlasts both lives, 0.8 s for the reused object and 0.3 s for the copy.
    StepSeconds(1);
    fx->SpawnWrongFX({0, 0, 0});  // both removed themselves
    EXPECT_TRUE(fx->wrongFxList.empty());
}

// ---- blinking, fading, pulsing ----

struct BlinkCase {
    const char* name;
    PatternType mode;
    float onAt, offAt;  // alpha 1 and back to 0
};

class BlinkingLightTest : public LightsTest, public ::testing::WithParamInterface<BlinkCase> {};

// startTime 2 with a new component's durations: in pattern mode each half waits 0.5 + 2 s and
// blinks 1 s (on at 5.5 s, off at 9.0 s); in rest mode it waits 0.5 s and blinks 0.5 s.
TEST_P(BlinkingLightTest, BlinksAfterItsWaits) {
    const BlinkCase& c = GetParam();
    PatternController::patternType = c.mode;
    engine::SpriteRenderer* sprite = Sprite("Bulb");
    auto* light = sprite->gameObject()->AddComponent<BlinkingLight>();
    EXPECT_EQ(sprite->color.a, 0) << "transparent at creation";
    light->color = Color(1, 0.5f, 0, 1);
    light->startTime = 2;
    light->InitLights();
    const float rise = c.mode == PatternType::PATTERNS_MODE ? 1 : 0.5f;
    // In pattern mode this is 4.45 s, just before the rise begins at 4.5 s; the next sample at 5.0
    // s falls in its middle.
    At(c.onAt - rise - 0.05f);
    EXPECT_EQ(sprite->color.a, 0) << "still waiting";
    At(c.onAt - rise / 2);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f) << "its colour, with the blink's alpha";
    At(c.onAt + 0.02f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    At(c.offAt - rise - 0.05f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1) << "on while the off half waits";
    At(c.offAt + 0.02f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
}

// The first rise ends at 2 + 2.5 + 1 = 5.5 s in pattern mode and at 2 + 0.5 + 0.5 = 3 s in rest
// mode; the fall adds the same wait and blink again, giving 9 s and 4 s.
INSTANTIATE_TEST_SUITE_P(Modes, BlinkingLightTest,
                         ::testing::Values(BlinkCase{"Patterns", PatternType::PATTERNS_MODE, 5.5f, 9.0f},
                                           BlinkCase{"Rest", PatternType::REST_MODE, 3.0f, 4.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LightsTest, BlinkingLightStartedTwiceBlinksOnce) {
    PatternController::patternType = PatternType::REST_MODE;
    engine::SpriteRenderer* sprite = Sprite("Bulb");
    auto* light = sprite->gameObject()->AddComponent<BlinkingLight>();
    light->InitLights();
    At(0.25f);
    light->InitLights();  // the dance game lays its buttons out again
    // The second start counts from 0.25 s: 0.5 s of waiting and half of the 0.5 s rise end at 1.0
    // s with alpha 0.5. A first blink still running would have reached 1 by now.
    At(1.0f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f) << "one blink, started 0.25 s late";
    // The handle empties when the component is destroyed, whereas the raw pointer light must not
    // be used after Destroy. The 3 s give leftover tweens time to fire if any survived.
    engine::Handle<BlinkingLight> handle(light);
    engine::Object::Destroy(sprite->gameObject());
    StepSeconds(3);  // its tweens went with it
    EXPECT_FALSE(handle);
}

// Two requests within one colour step give one step; the T key asks only in developer mode.
TEST_F(LightsTest, BackgroundTakesOneColourStepPerRequest) {
    engine::SpriteRenderer* back = Sprite("Background");
    auto* effects = back->gameObject()->AddComponent<BackgroundEffects>();
    effects->background = back;
    Step();
    BackgroundEffects::changeColor = true;
    // The second request comes while the first step is still running and is absorbed by it, so the
    // index moves to 1 and not 2.
    At(0.3f);
    BackgroundEffects::changeColor = true;
    At(1.2f);
    EXPECT_EQ(effects->colorIndex, 1);
    EXPECT_FALSE(BackgroundEffects::changeColor);
    const Color stepped = back->color;
    EXPECT_NE(stepped, Color::White()) << "moved towards the first colour";
    At(2.0f);
    EXPECT_EQ(back->color, stepped) << "no further step without a request";
    EXPECT_EQ(effects->colorIndex, 1);

    engine::Input::SyntheticKey(engine::KeyCode::T, true);
    Step();
    engine::Input::SyntheticKey(engine::KeyCode::T, false);
    Step();
    EXPECT_FALSE(BackgroundEffects::changeColor) << "not in developer mode";
    engine::Settings::Set("developer_keys", "true");
    engine::Input::SyntheticKey(engine::KeyCode::T, true);
    Step(2);
    engine::Input::SyntheticKey(engine::KeyCode::T, false);
    EXPECT_TRUE(BackgroundEffects::changeColor);
}

TEST_F(LightsTest, BackgroundRotationFlipsEveryTwoSecondsAfterThree) {
    auto* effects = GameObject::Create("Background")->AddComponent<BackgroundEffects>();
    std::vector<int> flips;
    bool last = effects->rotateClockwise;
    // 480 frames hold three flips, near frames 181, 302 and 423; a fourth would come near 544.
    // Each wait ends one frame after its full time, 180 + 1 and then 120 + 1.
    for (int frame = 1; frame <= 60 * 8; ++frame) {
        Step();
        if (effects->rotateClockwise != last) {
            last = effects->rotateClockwise;
            flips.push_back(frame);
        }
    }
    ASSERT_EQ(flips.size(), 3u);
    EXPECT_NEAR(flips[0], 181, 1);
    EXPECT_NEAR(flips[1] - flips[0], 121, 1);
}

TEST_F(LightsTest, BackgroundWithoutColoursSaysSoAndKeepsItsColour) {
    engine::SpriteRenderer* back = Sprite("Background");
    auto* effects = back->gameObject()->AddComponent<BackgroundEffects>();
    effects->background = back;
    effects->colors.clear();
    BackgroundEffects::changeColor = true;
    StepSeconds(1);
    EXPECT_TRUE(LogContains("[error] BackgroundEffects: no colours or no colour delay on Background"));
    EXPECT_EQ(back->color, Color::White());
}

TEST_F(LightsTest, LightsControllerFadesInAndOutAndALaterCallWins) {
    GameObject* group = GameObject::Create("StageLights");
    auto* lights = group->AddComponent<LightsController>();
    engine::SpriteRenderer* a = Sprite("A");
    engine::SpriteRenderer* b = Sprite("B");
    lights->lights = {a, b};
    lights->TurnOnLights();
    // Half the alpha at 0.25 s means a fade of 0.5 s, so by 0.55 s the lights are fully on.
    At(0.25f);
    EXPECT_NEAR(a->color.a, 0.5f, 0.04f);
    At(0.55f);
    EXPECT_EQ(b->color, Color::White());
    lights->TurnOffLights();
    At(1.2f);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(a->color.a, 0);

    // The group is inactive at this point, so turning on must activate it again as well as fade
    // it.
    lights->TurnOnLights();
    At(1.4f);
    lights->TurnOffLights();
    At(1.6f);
    lights->TurnOnLights();  // before the fade-out has ended
    // By 2.5 s the fade-out started at 1.4 s would have ended and hidden the group, had the call
    // at 1.6 s not overridden it.
    At(2.5f);
    EXPECT_TRUE(group->activeSelf()) << "the late fade-out does not hide them";
    EXPECT_EQ(a->color.a, 1);
}

TEST_F(LightsTest, PulsesStayBetweenTheirBoundsAndKeepTheirColour) {
    engine::SpriteRenderer* lamp = Sprite("Lamp");
    auto* disco = lamp->gameObject()->AddComponent<DiscoLightPulsate>();
    disco->startValue = Color(1, 0.2f, 0.6f, 0.8f);
    // AddComponent has already woken the component with its default values, so Awake is run again
    // by hand to take in the new startValue.
    disco->Awake();  // the scene sets startValue before the component wakes
    auto* imageObject = GameObject::Create("Glow");
    auto* image = imageObject->AddComponent<engine::Image>();
    image->color = Color(0.3f, 0.9f, 0.1f, 1);
    auto* glow = imageObject->AddComponent<LightsPulsate>();
    // Lows start at 1 and highs at 0, the opposite ends of the alpha range, so the first sample
    // replaces them. 300 frames are enough for both pulses to touch their bounds.
    float discoLow = 1, discoHigh = 0, glowLow = 1, glowHigh = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        Step();
        discoLow = std::min(discoLow, lamp->color.a);
        discoHigh = std::max(discoHigh, lamp->color.a);
        glowLow = std::min(glowLow, image->color.a);
        glowHigh = std::max(glowHigh, image->color.a);
    }
    EXPECT_FLOAT_EQ(discoLow, 0.65f);
    EXPECT_FLOAT_EQ(discoHigh, 0.9f);
    EXPECT_FLOAT_EQ(glowLow, 0.75f);
    EXPECT_FLOAT_EQ(glowHigh, 1);
    EXPECT_FLOAT_EQ(lamp->color.g, 0.2f);
    EXPECT_FLOAT_EQ(image->color.g, 0.9f);
    EXPECT_EQ(glow->lightsImage.Get(), image);
    disco->DisablePulsating();
    EXPECT_FALSE(disco->enabled());
    EXPECT_EQ(lamp->color, disco->startValue);
    Step(30);
    EXPECT_EQ(lamp->color, disco->startValue) << "no pulse while disabled";
}

TEST_F(LightsTest, SpotlightSwaysAboutItsStartingAngle) {
    GameObject* go = GameObject::Create("Spotlight");
    go->transform()->SetLocalEulerAngles({0, 0, 10});
    auto* spot = go->AddComponent<SpotlightRotator>();
    spot->rotationAmount = 20;
    spot->rotationSpeed = 2;
    // The first frame records the starting angle; with the 59 after it, 60 frames at speed 2 bring
    // time to about 2, so the angle is near 10 + sin(2) * 20 = 28.2 degrees.
    Step();
    EXPECT_FLOAT_EQ(spot->startingRotation, 10);
    Step(59);
    const float want = 10 + std::sin(spot->time) * 20;
    EXPECT_NEAR(spot->time, 2 * 60 * kFrame, 1e-3f);
    float z = go->transform()->localEulerAngles().z;
    // Euler angles read back from 0 to 360, so a sway to the negative side, such as -10, arrives
    // as 350 and is brought back for the comparison.
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, want, 1e-2f);
    spot->SetEnabled(false);
    const float held = spot->time;
    Step(10);
    EXPECT_EQ(spot->time, held) << "the black light stops it";
}

TEST_F(LightsTest, ImageChainFadesInStaysFadesOutAndHandsOn) {
    engine::SpriteRenderer* first = Sprite("First");
    engine::SpriteRenderer* second = Sprite("Second");
    second->gameObject()->SetActive(false);
    auto* loop = first->gameObject()->AddComponent<FadeInOutLoop>();
    // The timeline is a fade in until 1.0 s, on until 2.5 s, a fade out until 3.5 s, hidden until
    // 4.0 s, then the next image. The samples at 3.7 s and 4.2 s lie on both sides of the
    // hand-over.
    loop->fadedOutTimeout = 0.5f;
    loop->nextImage = second->gameObject();
    // Adding the component already enabled it with default values; calling OnEnable again restarts
    // the loop with the timeout and next image set above.
    loop->OnEnable();  // the scene's values before its enabling
    second->gameObject()->AddComponent<FadeInOutLoop>();
    EXPECT_EQ(first->color.a, 0);
    At(0.5f);
    EXPECT_NEAR(first->color.a, 0.5f, 0.03f);
    At(2.4f);
    EXPECT_EQ(first->color.a, 1) << "in after 1 s, then 1.5 s on";
    At(3.0f);
    EXPECT_NEAR(first->color.a, 0.5f, 0.05f);
    At(3.7f);
    EXPECT_EQ(first->color.a, 0);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "0.5 s hidden before handing on";
    At(4.2f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(LightsTest, RestModeImageFreezesOutsideRestMode) {
    PatternController::patternType = PatternType::PATTERNS_MODE;
    engine::SpriteRenderer* sprite = Sprite("Resting");
    auto* loop = sprite->gameObject()->AddComponent<FadeInOutLoop>();
    loop->inRestMode = true;
    StepSeconds(1);
    EXPECT_EQ(sprite->color.a, 0) << "waits for the rest";
    PatternController::patternType = PatternType::REST_MODE;
    StepSeconds(0.5f);
    const float mid = sprite->color.a;
    EXPECT_NEAR(mid, 0.5f, 0.05f);
    PatternController::patternType = PatternType::PATTERNS_MODE;
    StepSeconds(1);
    EXPECT_EQ(sprite->color.a, mid) << "frozen mid-fade";
    PatternController::patternType = PatternType::REST_MODE;
    // 0.5 s before the pause and 0.6 s now make 1.1 s of rest, past the 1 s fade in. Time outside
    // the rest does not count.
    StepSeconds(0.6f);
    EXPECT_EQ(sprite->color.a, 1) << "goes on when the rest comes back";
}

}  // namespace
}  // namespace game
