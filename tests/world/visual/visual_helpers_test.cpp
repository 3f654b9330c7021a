// The visual helper components: depth scaling, furniture hover, scale and colour pulses, the
// damped custom scale, flights to a target, mirrored movement, twinkling decorations, visibility
// checks and the small scene helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"
#include "world/visual/animated_image.h"
#include "world/visual/custom_hover_check.h"
#include "world/visual/destroy_self.h"
#include "world/visual/go_to_target.h"
#include "world/visual/hover_feedback.h"
#include "world/visual/lerp_color.h"
#include "world/visual/lerp_scale.h"
#include "world/visual/mirror_target_movement.h"
#include "world/visual/modify_polygon_collider_shape.h"
#include "world/visual/scale_by_z.h"
#include "world/visual/sprite_visibility_on_camera.h"
#include "world/world.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Several tests add a component to an inactive object and switch it on later, so that its fields
// are set before it wakes.
class VisualHelpersTest : public testsupport::EngineTest {
protected:
    // A house controller that never wakes: only its fields are read.
    World* MakeWorld() {
        GameObject* go = GameObject::Create("World");
        go->SetActive(false);
        World* w = go->AddComponent<World>();
        // Set by hand because the component never wakes; code that goes through World::instance
        // then reads the fields the test fills in.
        World::instance = w;
        return w;
    }
    // No test hands this camera to the components, so they have to find it in the scene
    // themselves. It stands at z -10, which leaves objects at depth 0 in front of it.
    engine::Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        return go->AddComponent<engine::Camera>();
    }
    static float ScaleX(const GameObject* go) { return go->transform()->localScale().x; }
};

// ---- depth scaling ----

TEST_F(VisualHelpersTest, ScaleByZIsOneAtDepthZeroBiggerInFrontSmallerBehind) {
    // The expected values follow 1 - z / 30, times the multiplier: -3 gives 1.1, 3 gives 0.9, 30
    // gives 0, and -3 with a multiplier of 2 gives 2.2. The static function leaves the multiplier
    // out; the component applies it, to x and y alike.
    const struct {
        float z, multiplier, scale;
    } cases[] = {{0, 1, 1}, {-3, 1, 1.1f}, {3, 1, 0.9f}, {-3, 2, 2.2f}, {30, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(ScaleByZ::ScaleAtZ(c.z) * c.multiplier, c.scale, 1e-6f);
        GameObject* go = GameObject::Create("Scaled");
        go->transform()->SetPosition({0, 0, c.z});
        auto* s = go->AddComponent<ScaleByZ>();
        s->scaleMultiplier = c.multiplier;
        Step();
        EXPECT_NEAR(ScaleX(go), c.scale, 1e-6f);
        EXPECT_NEAR(go->transform()->localScale().y, c.scale, 1e-6f);
    }
}

TEST_F(VisualHelpersTest, ScaleByZGivesEachOffsetObjectItsOwnTinyDepth) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Offset");
        go->AddComponent<ScaleByZ>()->incrementOffset = true;
        objects.push_back(go);
    }
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(objects[i]->transform()->position().z, i * 0.0001f, 1e-7f);
    // The counter is static and shared by the objects, so expecting exactly 3 needs it to be 0
    // when the test begins.
    EXPECT_EQ(ScaleByZ::offs, 3);
}

// ---- hover ----

class FixedHoverCheck : public CustomHoverCheck {
public:
    bool answer = false;
    bool CanHover() override { return answer; }
};

// The hover works through ScaleByZ's multiplier, so growth and depth multiply: the piece at z -3
// has a depth scale of 1.1, and with the multiplier at 1.1 it ends at 1.21. A refused hover leaves
// it at 1.1. Each case also moves the doll away and later ends a drag over the piece, and the
// multiplier must return to 1 both times.
TEST_F(VisualHelpersTest, APieceGrowsUpToTenPercentUnderADraggedDollUnlessItsCheckRefuses) {
    struct Case {
        const char* what;
        int check;  // -1 none, 0 refusing, 1 allowing
        float grown;
    };
    const Case cases[] = {{"no custom check", -1, 1.1f}, {"a check that refuses", 0, 1}, {"a check that allows", 1, 1.1f}};
    World* world = MakeWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* piece = GameObject::Create("Piece");
        piece->transform()->SetPosition({0, 0, -3});
        auto* depth = piece->AddComponent<ScaleByZ>();
        GameObject* area = GameObject::Create("Area", piece->transform());
        // The box reaches from -1 to 1 on x and y, so the doll is inside at (0.5, 0.5) and outside
        // at (5, 5). The doll's depth of 0 differs from the piece's -3, which must not matter to
        // the overlap.
        area->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
        auto* hover = area->AddComponent<HoverFeedback>();
        hover->scaleByZ = depth;
        if (c.check >= 0) {
            auto* check = area->AddComponent<FixedHoverCheck>();
            check->answer = c.check == 1;
            hover->customHoverCheckObj = check;
        }
        hover->Awake();  // the scene builder sets the fields before it wakes
        GameObject* doll = GameObject::Create("Doll");
        doll->transform()->SetPosition({0.5f, 0.5f, 0});
        // The world is shared by the three cases, and the previous one ended its drag and
        // destroyed its doll, so both drag fields are set again.
        world->isDraggingObject = true;
        world->draggingObject = doll;

        StepSeconds(1);
        EXPECT_NEAR(depth->scaleMultiplier, c.grown, 1e-3f);
        EXPECT_NEAR(ScaleX(piece), 1.1f * c.grown, 1e-3f) << "on top of the depth scale";
        doll->transform()->SetPosition({5, 5, 0});  // the drag moves away
        StepSeconds(1);
        EXPECT_NEAR(depth->scaleMultiplier, 1, 1e-3f);
        doll->transform()->SetPosition({0.5f, 0.5f, 0});
        // Gives the piece time to start growing again. The doll then stays over it, so only the
        // end of the drag can bring the multiplier back.
        StepSeconds(0.1f);
        world->isDraggingObject = false;  // the drag ends
        StepSeconds(1);
        EXPECT_NEAR(depth->scaleMultiplier, 1, 1e-3f);
        engine::Object::DestroyImmediate(piece);
        engine::Object::DestroyImmediate(doll);
    }
}

// ---- pulses ----

struct PulseCase {
    const char* what;
    // A count of 1 pulses once and stops by itself; 0 pulses until EndLerp is called.
    int lerpCount;
    bool stops;
};

class PulseTest : public VisualHelpersTest, public ::testing::WithParamInterface<PulseCase> {};

// Follows the scale for 120 frames and counts the starts of a rise, meaning a frame that grows
// after one that did not. A single pulse has one such start, an endless one at least four. The end
// is not exact: after a single pulse the scale only has to be within 0.02 of 1.
TEST_P(PulseTest, ScalePulsesItsCountAndStaysWhereItIs) {
    const PulseCase& c = GetParam();
    GameObject* go = GameObject::Create("Pulse");
    auto* pulse = go->AddComponent<LerpScale>();
    pulse->lerpCount = c.lerpCount;
    pulse->StartLerp();
    float highest = 0;
    int rises = 0;
    float last = 1;
    bool rising = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        const float s = ScaleX(go);
        highest = std::max(highest, s);
        if (s > last && !rising) ++rises;
        rising = s > last;
        last = s;
    }
    EXPECT_NEAR(highest, 1.05f, 2e-3f) << "startScale + scaleIncrease";
    EXPECT_EQ(pulse->lerpState == LerpState::Neutral, c.stops);
    if (c.stops) {
        EXPECT_EQ(rises, 1) << "once up and back";
        EXPECT_NEAR(ScaleX(go), 1, 0.02f);
    } else {
        EXPECT_GE(rises, 4);
        pulse->EndLerp();
        const float at = ScaleX(go);
        Step(10);
        EXPECT_FLOAT_EQ(ScaleX(go), at) << "EndLerp leaves the scale where it is";
    }
}

// Unlike the scale, the colour must return to startColor exactly, whether the pulse ended by
// itself or through EndLerp. After 12 frames the pulse is under way and the colour has to differ;
// 12 + 108 makes the same 120 frames as in the scale test.
TEST_P(PulseTest, ColourPulsesItsCountAndEndsOnTheStartColour) {
    const PulseCase& c = GetParam();
    GameObject* go = GameObject::Create("Pulse");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* pulse = go->AddComponent<LerpColor>();
    pulse->sprite = sprite;
    pulse->startColor = Color(0.2f, 0.4f, 0.6f, 1);
    pulse->lerpCount = c.lerpCount;
    pulse->StartLerp();
    Step(12);
    EXPECT_NE(sprite->color, pulse->startColor) << "mid-pulse";
    Step(108);
    EXPECT_EQ(pulse->lerpState == LerpState::Neutral, c.stops);
    if (!c.stops) pulse->EndLerp();
    EXPECT_EQ(sprite->color, pulse->startColor);
    EXPECT_EQ(pulse->lerpedColor, pulse->startColor);
}

// The last argument names the runs after `what`, so these strings must be distinct and hold only
// letters, digits or underscores, as GoogleTest demands of test names.
INSTANTIATE_TEST_SUITE_P(Visual, PulseTest,
                         ::testing::Values(PulseCase{"Once", 1, true}, PulseCase{"Endless", 0, false}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(VisualHelpersTest, ADelayedPopHidesTheObjectUntilTheDelayHasPassed) {
    GameObject* go = GameObject::Create("Pop");
    auto* pop = go->AddComponent<LerpScale>();
    pop->lerpCount = 0;
    pop->StartLerp(0.5f);
    // The two step counts lie on either side of the half-second delay: after 25 frames the object
    // still waits at scale 0, after 35 the pulse is running.
    Step(25);
    EXPECT_FLOAT_EQ(ScaleX(go), 0);
    EXPECT_EQ(pop->lerpState, LerpState::Delay);
    Step(10);
    EXPECT_EQ(pop->lerpState, LerpState::RandomScale);
    go->SetActive(false);
    EXPECT_FLOAT_EQ(ScaleX(go), 1) << "disabling puts the scale back";
}

// The third case moves x from 1 to 0, y from 0 to 1 and z from 2 to 1 together, so an end check
// that looks at one axis or one direction only would stop early or not at all.
TEST_F(VisualHelpersTest, ACustomScaleArrivesAndEndsGrowingOrShrinkingOnEveryAxis) {
    const struct {
        const char* what;
        Vector3 from, to;
    } cases[] = {{"shrink to nothing", {1, 1, 1}, {0, 0, 0}},
                 {"grow from nothing", {0, 0, 0}, {1, 1, 1}},
                 {"some axes up, some down", {1, 0, 2}, {0, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create("Custom");
        go->transform()->SetLocalScale(c.from);
        auto* lerp = go->AddComponent<LerpScale>();
        lerp->customSpeed = 0.2f;
        lerp->StartCustomlerp(c.from, c.to, 0);
        float t = 0;
        // Runs until the component leaves CustomScale by itself. The 10-second bound keeps a scale
        // that never settles from hanging the test; such a run then fails the checks below.
        while (lerp->lerpState == LerpState::CustomScale && t < 10) {
            Step();
            t += kFrame;
        }
        EXPECT_EQ(lerp->lerpState, LerpState::Neutral) << "ended";
        EXPECT_LT(t, 3);
        EXPECT_LT(Vector3::Distance(go->transform()->localScale(), c.to), 1e-5f);
    }
}

TEST_F(VisualHelpersTest, ACurveScaleRunsItsCompletionOnce) {
    GameObject* table = GameObject::Create("Curves");
    table->AddComponent<AnimationCurvesPrefab>()->animationCurves = {engine::AnimationCurve::Linear(0, 0, 1, 1)};
    GameObject* go = GameObject::CreateWith<engine::Transform>("Curve");
    // Kept inactive until the state, the curve table and the listener are set, because enabling it
    // is what starts the curve and puts the scale to 0 at once.
    go->SetActive(false);
    auto* lerp = go->AddComponent<LerpScale>();
    lerp->lerpState = LerpState::ScaleToCurve;
    lerp->animationCurvePrefab = table;
    int completed = 0;
    lerp->onComplete.AddListener([&] { ++completed; });
    go->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(go), 0) << "starts from nothing";
    StepSeconds(2);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(ScaleX(go), 1, 1e-3f);
}

// ---- flights and mirrored movement ----

TEST_F(VisualHelpersTest, AFlightToATargetArrivesSnapsOntoItsGoalAndActsOnce) {
    engine::Camera* cam = MakeCamera();
    const struct {
        const char* what;
        GoToType type;
        bool screen;
    } cases[] = {{"world, damped", GoToType::SMOOTH_DAMP, false},
                 {"world, fraction", GoToType::LERP, false},
                 {"screen, damped", GoToType::SMOOTH_DAMP, true},
                 {"screen, fraction", GoToType::LERP, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({3, 2, 0});
        GameObject* go = GameObject::Create("Flyer");
        auto* fly = go->AddComponent<GoToTarget>();
        fly->goToType = c.type;
        fly->smoothTime = c.type == GoToType::LERP ? 0.2f : 0.1f;
        int acted = 0;
        fly->action.AddListener([&] { ++acted; });
        fly->Init(target->transform(), 0.2f, c.screen);
        EXPECT_FALSE(fly->enabled());
        fly->Enable();
        StepSeconds(0.15f);
        EXPECT_EQ(go->transform()->position(), Vector3::Zero()) << "waits for its delay";
        StepSeconds(5);
        // In screen mode the flyer's position holds screen coordinates, so the goal is the
        // target's position projected by the camera; in world mode it is the target's own
        // position.
        const Vector3 goal = c.screen ? cam->WorldToScreenPoint({3, 2, 0}) : Vector3{3, 2, 0};
        EXPECT_TRUE(fly->completed);
        EXPECT_EQ(acted, 1);
        // Compared exactly, because approaching a goal step by step can leave a small remainder;
        // the flight has to set the goal itself at the end.
        EXPECT_EQ(go->transform()->position(), goal) << "snapped onto where it flew";
        engine::Object::DestroyImmediate(go);
        engine::Object::DestroyImmediate(target);
    }
}

// The target starts 5 away on x, and three frames without movement must leave the mirror at zero.
// Then the target moves by 2 on x, and the weight of 0.5 turns that into 1. The log line holds the
// target's full move, before the weight.
TEST_F(VisualHelpersTest, MirroredMovementFollowsTheTargetsMovesNotItsPosition) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({5, 1, 0});
    GameObject* go = GameObject::CreateWith<engine::Transform>("Mirror");
    go->SetActive(false);
    auto* mirror = go->AddComponent<MirrorTargetMovement>();
    mirror->target = target->transform();
    mirror->weight = 0.5f;
    go->SetActive(true);
    Step(3);
    EXPECT_EQ(go->transform()->position(), Vector3::Zero()) << "no jump by the target's distance";
    target->transform()->SetPosition({7, 1, 0});
    Step();
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 0, 0}));
    EXPECT_TRUE(LogContains("(2.00, 0.00, 0.00)"));
}

// ---- decorations and visibility ----

TEST_F(VisualHelpersTest, TwinklingDecorationsSkipEntriesWithoutTheirComponents) {
    GameObject* full = GameObject::CreateWith<engine::RectTransform>("Full");
    auto* scale = full->AddComponent<LerpScale>();
    auto* color = full->AddComponent<LerpColor>();
    GameObject* scaleOnly = GameObject::CreateWith<engine::RectTransform>("ScaleOnly");
    auto* lonely = scaleOnly->AddComponent<LerpScale>();
    GameObject* bare = GameObject::CreateWith<engine::RectTransform>("Bare");
    GameObject* gone = GameObject::CreateWith<engine::RectTransform>("Gone");

    GameObject* go = GameObject::Create("Twinkles");
    auto* twinkle = go->AddComponent<AnimatedImage>();
    for (GameObject* o : {full, scaleOnly, bare, gone})
        twinkle->objList.emplace_back(static_cast<engine::RectTransform*>(o->transform()));
    // Destroyed after it was put in the list, which leaves an entry that points to nothing;
    // counted from 0 it is entry 3 in the log.
    engine::Object::DestroyImmediate(gone);
    Step();
    EXPECT_EQ(scale->lerpState, LerpState::Delay);
    EXPECT_EQ(color->lerpState, LerpState::Delay);
    EXPECT_EQ(lonely->lerpState, LerpState::Delay);
    EXPECT_TRUE(LogContains("ScaleOnly has no LerpColor"));
    EXPECT_TRUE(LogContains("Bare has no LerpScale"));
    EXPECT_TRUE(LogContains("entry 3 is missing"));
}

TEST_F(VisualHelpersTest, VisibilityOnACameraFiresOnChangesAndWithoutACameraNothingIsOnScreen) {
    GameObject* spriteObject = GameObject::Create("Watched");
    auto* sprite = spriteObject->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Get("Test/Watched");
    GameObject* go = GameObject::Create("Watcher");
    go->SetActive(false);  // set up before it starts its checks
    auto* watch = go->AddComponent<SpriteVisibilityOnCamera>();
    int shown = 0, hidden = 0;
    watch->onBecomeVisible.AddListener([&] { ++shown; });
    watch->onBecomeInvisible.AddListener([&] { ++hidden; });
    watch->checkedSprite = sprite;
    go->SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(shown, 0) << "no camera: not on screen";
    EXPECT_FALSE(watch->isOnScreen);

    MakeCamera();
    StepSeconds(0.4f);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(watch->isOnScreen);
    spriteObject->transform()->SetPosition({100, 0, 0});
    StepSeconds(0.4f);
    // `hidden` has been counting since the start, so exactly 1 also shows that the first second
    // without a camera raised no event for becoming invisible.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);

    GameObject* blind = GameObject::CreateWith<engine::Transform>("Blind");
    blind->SetActive(false);
    auto* noSprite = blind->AddComponent<SpriteVisibilityOnCamera>();
    noSprite->onBecomeVisible.AddListener([&] { ++shown; });
    blind->SetActive(true);
    StepSeconds(1);
    // Whole lines are compared and counted: over a full second, the missing sprite may be reported
    // only once.
    int errors = 0;
    for (const std::string& line : logLines())
        errors += line == "[error] OnScreenComponent does not have a reference to SpriteRenderer";
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(shown, 1);
}

// ---- small helpers ----

TEST_F(VisualHelpersTest, DestroySelfRemovesOrHidesAndRearms) {
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<DestroySelf>()->SetDuration(0.5f);
    GameObject* pooled = GameObject::Create("Pooled");
    auto* again = pooled->AddComponent<DestroySelf>();
    // With onlyDeactivate the object is kept for reuse, so its timer must be back at the full 0.5
    // s for the next time it is switched on.
    again->onlyDeactivate = true;
    again->SetDuration(0.5f);
    engine::Handle<GameObject> goneHandle(gone);
    StepSeconds(0.6f);
    EXPECT_FALSE(goneHandle);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_FLOAT_EQ(again->timer, 0.5f);
}

// The point (1, 0.05) lies 0.05 off the line from (0, 0) to (2, 0), so a tolerance of 0.1 drops it
// and 0.01 keeps it. The point (1, 1.2) lies 0.2 off the line between its neighbours and stays in
// both cases. The order of the points is kept.
TEST_F(VisualHelpersTest, ColliderOutlinesAreSimplifiedWithinTheTolerance) {
    const std::vector<Vector2> outline = {{0, 0}, {1, 0.05f}, {2, 0}, {2, 1}, {1, 1.2f}, {0, 1}};
    EXPECT_EQ(ModifyPolygonColliderShape::Simplify(outline, 0.1f),
              (std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1.2f}, {0, 1}}));
    EXPECT_EQ(ModifyPolygonColliderShape::Simplify(outline, 0.01f), outline);

    auto sprite = engine::Sprite::CreateSolid("Shape", 200, 100, Color::White());
    sprite->physicsShapes = {outline};
    GameObject* go = GameObject::Create("Shaped");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    auto* collider = go->AddComponent<engine::PolygonCollider2D>();
    go->AddComponent<ModifyPolygonColliderShape>()->UpdatePolygonColliderTolerance(renderer, collider, 0.1f);
    ASSERT_EQ(collider->pathCount(), 1);
    EXPECT_EQ(collider->GetPath(0).size(), 5u);
}

}  // namespace
}  // namespace game
