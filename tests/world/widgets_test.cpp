/*
 * Drives UI and room components directly, by calling their pointer handlers or stepping frames,
 * and checks the sizes, scales, sprites and sounds that result. Objects that take part in layout
 * are built with a RectTransform, often under a canvas that is brought up to date first. Where a
 * component acts on waking or enabling, its object stays inactive until the fields are set. The
 * last test reads static fields of World, which the component under test fills in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/device.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "support/engine_test.h"
#include "world/animation_curves_prefab.h"
#include "world/arrow_scroll.h"
#include "world/background_ui.h"
#include "world/canvas_container_resize.h"
#include "world/foreground.h"
#include "world/manual_loading.h"
#include "world/sound_controller.h"
#include "world/ui_animated_button.h"
#include "world/ui_animated_button_event_trigger.h"
#include "world/ui_click_disabled.h"
#include "world/world.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;

class WidgetsTest : public testsupport::EngineTest {
protected:
    static GameObject* CreateCanvas() {
        GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
        go->AddComponent<engine::Canvas>();
        engine::Canvas::ForceUpdateCanvases();
        return go;
    }
    // The cast is not checked, so pass only objects made with CreateWith<RectTransform>; one from
    // plain Create may hold another transform type.
    static RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
};

// A button with press feedback over a linear curve, and its event trigger child.
struct AnimatedButton {
    GameObject* go = nullptr;
    engine::Button* button = nullptr;
    UIAnimatedButton* animated = nullptr;
    UIAnimatedButtonEventTrigger* trigger = nullptr;
};

// The trigger is a child created while its parent is inactive, so both wake when the parent is
// switched on, and the trigger can find the parent's Button then. The curve runs from 0 to 1, so a
// full press adds the whole amplitude to the scale.
AnimatedButton MakeAnimatedButton(float amplitude) {
    AnimatedButton b;
    GameObject* curves = GameObject::Create("Curves");
    curves->AddComponent<AnimationCurvesPrefab>()->animationCurves = {
        engine::AnimationCurve::Linear(0, 0, 1, 1)};
    b.go = GameObject::CreateWith<RectTransform>("Button");
    b.go->SetActive(false);  // wakes once its fields are set
    b.button = b.go->AddComponent<engine::Button>();
    b.animated = b.go->AddComponent<UIAnimatedButton>();
    b.animated->curvesPrefab = curves;
    b.animated->amplitude = amplitude;
    GameObject* child = GameObject::CreateWith<RectTransform>("Trigger", b.go->transform());
    b.trigger = child->AddComponent<UIAnimatedButtonEventTrigger>();
    b.go->SetActive(true);
    return b;
}

// The amplitude of 0.2 takes the scale from 1 to 1.2. Other code then adds 1, making 2.2, and the
// release takes off just its own 0.2, leaving 2.0. Setting the scale back to a remembered 1 would
// wipe out the other change.
TEST_F(WidgetsTest, PressFeedbackIsAnOffsetOnTopOfOtherScaling) {
    AnimatedButton b = MakeAnimatedButton(0.2f);
    EXPECT_EQ(b.trigger->btn.Get(), b.button);
    engine::PointerEventData e;
    b.trigger->OnPointerDown(e);
    EXPECT_TRUE(b.animated->clicked);
    StepSeconds(1);
    EXPECT_NEAR(b.go->transform()->localScale().x, 1.2f, 0.01f);

    // Other code scales the object meanwhile; the offset comes off it again on release.
    b.go->transform()->SetLocalScale(b.go->transform()->localScale() + engine::Vector3(1, 1, 1));
    b.trigger->OnPointerUp(e);
    EXPECT_FALSE(b.animated->clicked);
    StepSeconds(1);
    EXPECT_NEAR(b.go->transform()->localScale().x, 2.0f, 0.01f);
    EXPECT_NEAR(b.go->transform()->localScale().z, 2.0f, 0.01f);
}

// One click on the trigger has to reach both the Button and the Toggle of the parent, or neither
// of them. The toggle starts off, so its state after the click equals whether the click was let
// through.
TEST_F(WidgetsTest, AnAnimatedButtonWhoseButtonIsNotInteractableNeitherAnimatesNorClicks) {
    for (bool interactable : {true, false}) {
        AnimatedButton b = MakeAnimatedButton(0.2f);
        auto* toggle = b.go->AddComponent<engine::Toggle>();
        int clicks = 0;
        b.button->onClick.AddListener([&clicks] { ++clicks; });
        b.button->SetInteractable(interactable);
        engine::PointerEventData e;
        b.trigger->OnPointerDown(e);
        EXPECT_EQ(b.animated->clicked, interactable);
        b.trigger->OnPointerClick(e);
        EXPECT_EQ(clicks, interactable ? 1 : 0);
        EXPECT_EQ(toggle->isOn(), interactable) << "the parent's toggle flips with the click";
        engine::Object::DestroyImmediate(b.go);
    }
}

// The canvas is 1920 x 1080. At its height a square sprite would be 1080 wide, which is too
// narrow, so the width is raised to 1920. The 4:1 sprite gets 1080 x 4 = 4320 and is allowed to be
// wider than the canvas.
TEST_F(WidgetsTest, BackgroundCoversTheCanvas) {
    struct Case {
        int spriteWidth, spriteHeight;
        float width, height;
    };
    const Case cases[] = {
        {100, 100, 1920, 1080},  // narrower than the canvas at its aspect: takes the canvas width
        {400, 100, 4320, 1080},  // wider: the canvas height at the sprite's aspect
    };
    GameObject* canvas = CreateCanvas();
    for (const Case& c : cases) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Background", canvas->transform());
        auto* image = go->AddComponent<engine::Image>();
        image->sprite =
            engine::Sprite::CreateSolid("bg", c.spriteWidth, c.spriteHeight, engine::Color::White());
        auto* bg = go->AddComponent<BackgroundUI>();
        bg->rectTransform = Rt(go);
        bg->canvasTransform = Rt(canvas);
        bg->img = image;
        Step();
        EXPECT_NEAR(Rt(go)->size().x, c.width, 0.01f) << c.spriteWidth;
        EXPECT_NEAR(Rt(go)->size().y, c.height, 0.01f) << c.spriteWidth;
    }
}

// The height is the distance between the lowest and the highest child, 200 - (-300) = 500. The
// child at 50 has no effect, nothing is added for the children's own heights, and the width of 250
// stays.
TEST_F(WidgetsTest, ContainerTakesTheHeightOfItsChildrensSpanOnce) {
    GameObject* canvas = CreateCanvas();
    GameObject* content = GameObject::CreateWith<RectTransform>("Content", canvas->transform());
    for (float y : {-300.0f, 50.0f, 200.0f}) {
        GameObject* child = GameObject::CreateWith<RectTransform>("Child", content->transform());
        Rt(child)->SetAnchoredPosition({0, y});
    }
    GameObject* go = GameObject::CreateWith<RectTransform>("Container", canvas->transform());
    Rt(go)->SetSizeDelta({250, 10});
    auto* resize = go->AddComponent<CanvasContainerResize>();
    resize->contentTransform = Rt(content);
    Step();
    EXPECT_TRUE(resize->_updated);
    EXPECT_FLOAT_EQ(Rt(go)->size().y, 500);
    EXPECT_FLOAT_EQ(Rt(go)->size().x, 250);
    EXPECT_TRUE(LogContains("child.anchoredPosition.y -300"));
    EXPECT_TRUE(LogContains("finalSize (250, 500) yMin -300 yMax 200"));

    Rt(go)->SetSizeDelta({250, 10});
    Step();
    EXPECT_FLOAT_EQ(Rt(go)->size().y, 10) << "it acts on its first frame only";
}

// At 0.5 a second the position goes from 0 to 0.5 in the first second; two more would make 1.5, so
// it stops at 1. The arrow shrinks to 0.75 while held. After release it regains about 0.1 in 0.1 s
// and then stops at 1 instead of growing on.
TEST_F(WidgetsTest, AHeldArrowScrollsAndShrinksThenGrowsBack) {
    GameObject* canvas = CreateCanvas();
    GameObject* view = GameObject::CreateWith<RectTransform>("View", canvas->transform());
    Rt(view)->SetSizeDelta({200, 200});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* content = GameObject::CreateWith<RectTransform>("Content", view->transform());
    Rt(content)->SetSizeDelta({200, 1000});
    scroll->content = Rt(content);
    scroll->SetVerticalNormalizedPosition(0);

    GameObject* go = GameObject::CreateWith<RectTransform>("Arrow", canvas->transform());
    auto* arrow = go->AddComponent<ArrowScroll>();
    arrow->scrollRect = scroll;
    arrow->scrollSpeed = {0, 0.5f};
    engine::PointerEventData e;
    arrow->OnPointerDown(e);
    StepSeconds(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 0.02f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.75f, 1e-4f) << "shrinks to its least scale";
    StepSeconds(2);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "clamped";
    arrow->OnPointerUp(e);
    StepSeconds(0.1f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.85f, 0.02f);
    StepSeconds(1);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

// Each enable fills one empty slot: the first gives the sprite to the renderer, the second finds
// that taken and gives it to the image. The comparisons rely on Sprites::Get returning the same
// sprite for the same path.
TEST_F(WidgetsTest, ManualLoadingFillsTheRendererFirstThenTheImage) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Lazy");
    go->SetActive(false);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* image = go->AddComponent<engine::Image>();
    auto* lazy = go->AddComponent<ManualLoading>();
    lazy->spriteRenderer = renderer;
    lazy->image = image;
    lazy->path = "Room/Painting";
    go->SetActive(true);
    EXPECT_EQ(renderer->sprite, engine::Sprites::Get("Room/Painting"));
    EXPECT_EQ(image->sprite, nullptr);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(image->sprite, engine::Sprites::Get("Room/Painting")) << "the renderer already has one";

    // Not on enable: the first sight loads it, and the component goes.
    GameObject* other = GameObject::Create("LazyOnSight");
    other->SetActive(false);
    auto* otherRenderer = other->AddComponent<engine::SpriteRenderer>();
    auto* onSight = other->AddComponent<ManualLoading>();
    onSight->spriteRenderer = otherRenderer;
    onSight->path = "Room/Lock";
    onSight->loadOnEnable = false;
    other->SetActive(true);
    EXPECT_EQ(otherRenderer->sprite, nullptr);
    onSight->OnBecameVisible();
    EXPECT_EQ(otherRenderer->sprite, engine::Sprites::Get("Room/Lock"));
    // The component removes itself after loading, and a frame has to pass before the check that it
    // is gone.
    Step();
    EXPECT_EQ(other->GetComponent<ManualLoading>(), nullptr);
}

TEST_F(WidgetsTest, AClickOnALockedGroupPlaysNotEnough) {
    SoundController::CreatePlaceholder();
    for (bool locked : {false, true}) {
        engine::Audio::recording()->Clear();
        GameObject* go = GameObject::CreateWith<RectTransform>("Locked");
        go->AddComponent<engine::CanvasGroup>()->interactable = !locked;
        auto* handler = go->AddComponent<UIClickDisabled>();
        engine::PointerEventData e;
        handler->OnPointerClick(e);
        Step(2);
        bool played = false;
        // rfind with position 0 can match only at the start, which makes this a prefix test: the
        // clip name may go on after "NotEnough".
        for (const auto& ev : engine::Audio::recording()->EventsOf(engine::AudioEvent::Kind::Start))
            played |= ev.clip.rfind("NotEnough", 0) == 0;
        EXPECT_EQ(played, locked);
    }
}

// Foreground keeps its default values. With depth 5, length 15 and a lean of -10 degrees, o is
// about -0.88. The floor is then 30 + 1.76 + 40 = 71.76 wide, and the left wall's centre lies at
// -0.88 - 25 = -25.88. The floor box is 20 high and centred at -10, so its top is at y 0.
TEST_F(WidgetsTest, ForegroundPublishesTheRoomAndSizesItsWalls) {
    GameObject* go = GameObject::Create("Foreground");
    auto* fg = go->AddComponent<Foreground>();
    GameObject* bottom = GameObject::Create("Bottom", go->transform());
    GameObject* left = GameObject::Create("Left", go->transform());
    fg->bottomCollider = bottom;
    fg->leftCollider = left;  // no back and no right: those are left out
    Step();
    const float o = std::tan(-10 * engine::Mathf::Deg2Rad) * 5;  // the side walls' lean
    EXPECT_FLOAT_EQ(World::sceneDepth, 5);
    EXPECT_FLOAT_EQ(World::sceneLength, 15);
    EXPECT_FLOAT_EQ(World::sideWallAngleTan, std::tan(-10 * engine::Mathf::Deg2Rad));
    // The tangent keeps the minus sign of the lean, whereas the angle in radians is stored as a
    // positive number.
    EXPECT_FLOAT_EQ(World::sideWallAngleRads, 10 * engine::Mathf::Deg2Rad);
    auto* floor = bottom->GetComponent<engine::BoxCollider>();
    ASSERT_NE(floor, nullptr);
    EXPECT_NEAR(floor->size.x, 30 - 2 * o + 40, 1e-4f);
    EXPECT_EQ(floor->size.y, 20);
    EXPECT_EQ(floor->center.y, -10);
    auto* side = left->GetComponent<engine::BoxCollider>();
    ASSERT_NE(side, nullptr);
    EXPECT_NEAR(side->center.x, o - 15 - 10, 1e-4f);
    EXPECT_EQ(side->size.z, 60);
}

}  // namespace
}  // namespace game
