/*
 * Checks which UI elements a screen point hits and in what order, and that the draw list uses the
 * matching order from the bottom up. The hit rules sit in a table: each row builds a small scene,
 * returns the point to test and names the expected objects, and one parameterised test sends the
 * point through the event system. Separate tests cover a single canvas's raycaster, rotated and
 * scaled elements, and the entries of the draw list, skeletons included.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class UiRaycastTest : public uitest::UiTest {
public:
    // Builds a scene and returns the screen point to test.
    using Build = std::function<Vector2(UiRaycastTest&)>;

    Canvas* Canvas0() { return MakeCanvas(); }
    // The default size and position cover x 350..450 and y 250..350, so images made without them
    // overlap at the screen centre.
    Image* Img(const std::string& name, Transform* parent, Vector2 pos = {}, Vector2 size = {100, 100}) {
        return MakeImage(name, parent, pos, size);
    }
};

struct RaycastCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    UiRaycastTest::Build build;
    std::vector<std::string> expected;  // topmost first
};

class UiRaycastOrderTest : public UiRaycastTest, public ::testing::WithParamInterface<RaycastCase> {};

const Vector2 kCentre{400, 300};

const RaycastCase kCases[] = {
    {"LaterSiblingOnTop",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         t.Img("a", c->transform());
         t.Img("b", c->transform());
         return kCentre;
     },
     {"b", "a"}},
    {"ChildOverParent",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         Image* p = t.Img("parent", c->transform());
         t.Img("child", p->transform());
         return kCentre;
     },
     {"child", "parent"}},
    {"LaterSiblingOverEarlierSiblingsChildren",
     [](UiRaycastTest& t) {
         // Drawing goes depth first: a, a1, b. Hits are the reverse, so b also covers the child of
         // its earlier sibling.
         Canvas* c = t.Canvas0();
         Image* a = t.Img("a", c->transform());
         t.Img("a1", a->transform());
         t.Img("b", c->transform());
         return kCentre;
     },
     {"b", "a1", "a"}},
    {"SiblingIndexChangeReorders",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         Image* a = t.Img("a", c->transform());
         t.Img("b", c->transform());
         a->transform()->SetAsLastSibling();
         return kCentre;
     },
     {"a", "b"}},
    {"HigherSortingOrderCanvasOnTop",
     [](UiRaycastTest& t) {
         // Made first, so creation order alone would put it underneath; the sorting order has to
         // win.
         Canvas* high = t.MakeCanvas("high", 5);
         t.Img("x", high->transform());
         Canvas* low = t.MakeCanvas("low", 0);
         t.Img("y", low->transform());
         return kCentre;
     },
     {"x", "y"}},
    {"EqualOrderLaterCanvasOnTop",
     [](UiRaycastTest& t) {
         // With equal sorting orders, the canvas made later is on top.
         t.Img("first", t.MakeCanvas("one")->transform());
         t.Img("second", t.MakeCanvas("two")->transform());
         return kCentre;
     },
     {"second", "first"}},
    {"OverlayAboveCameraCanvas",
     [](UiRaycastTest& t) {
         // The order of 100 does not lift it over an overlay canvas of order 0: the render mode
         // counts before the sorting order.
         Canvas* cam = t.MakeCanvas("camera", 100);
         cam->renderMode = RenderMode::ScreenSpaceCamera;
         t.Img("world", cam->transform());
         t.Img("overlay", t.MakeCanvas("overlay", 0)->transform());
         return kCentre;
     },
     {"overlay", "world"}},
    {"NestedOverrideCanvasSortsOnItsOwn",
     [](UiRaycastTest& t) {
         Canvas* root = t.Canvas0();
         RectTransform* holder = t.MakeRect("holder", root->transform(), {}, {200, 200});
         // Only a Canvas is added here, with no raycaster of its own, and its graphics are still
         // hit. With the override on, order 10 beats the root canvas, though "later" comes after
         // the holder in the hierarchy.
         auto* nested = holder->gameObject()->AddComponent<Canvas>();
         nested->overrideSorting = true;
         nested->sortingOrder = 10;
         t.Img("nested", holder);
         t.Img("later", root->transform());
         return kCentre;
     },
     {"nested", "later"}},
    {"NestedCanvasWithoutOverrideIsPartOfItsParent",
     [](UiRaycastTest& t) {
         Canvas* root = t.Canvas0();
         RectTransform* holder = t.MakeRect("holder", root->transform(), {}, {200, 200});
         // The order of 10 has no effect without overrideSorting, so hierarchy order decides and
         // "later" is on top.
         holder->gameObject()->AddComponent<Canvas>()->sortingOrder = 10;
         t.Img("nested", holder);
         t.Img("later", root->transform());
         return kCentre;
     },
     {"later", "nested"}},
    {"RaycastTargetOff",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         t.Img("a", c->transform());
         // The ray passes through b and still finds a below it.
         t.Img("b", c->transform())->raycastTarget = false;
         return kCentre;
     },
     {"a"}},
    {"TextTakesRaysToo",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         Image* button = t.Img("button", c->transform());
         t.MakeRect("label", button->transform(), {}, {100, 100})->gameObject()->AddComponent<Text>()->text = "Go";
         return kCentre;
     },
     {"label", "button"}},
    {"GroupNotBlockingRays",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         t.Img("a", c->transform());
         RectTransform* panel = t.MakeRect("panel", c->transform(), {}, {300, 300});
         // The group sits on the parent, yet it takes the image below it out of the hits.
         panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         t.Img("b", panel);
         return kCentre;
     },
     {"a"}},
    {"InactiveObjectAndDisabledGraphic",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         t.Img("a", c->transform());
         // Two separate ways to drop out: this one switches off the whole object, the next only
         // the graphic component.
         t.Img("hidden", c->transform())->gameObject()->SetActive(false);
         t.Img("off", c->transform())->SetEnabled(false);
         return kCentre;
     },
     {"a"}},
    {"OutsideEveryRectangle",
     [](UiRaycastTest& t) {
         t.Img("a", t.Canvas0()->transform());
         return Vector2{10, 10};
     },
     {}},
    {"RightEdgeIsOutside",
     [](UiRaycastTest& t) {
         t.Img("a", t.Canvas0()->transform());  // x 350..450
         // The left edge belongs to a rectangle and the right edge does not, so of two elements
         // that touch, only one takes a point on the shared border.
         return Vector2{450, 300};
     },
     {}},
    {"MaskClipsChildren",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         RectTransform* view = t.MakeRect("view", c->transform(), {}, {100, 100});
         view->gameObject()->AddComponent<RectMask2D>();
         // Covers x 200..600, so the point at 550 is within its rectangle but outside the mask's
         // 350..450. The small image at 540..560 is not under the mask and shows that the point
         // itself can be hit.
         t.Img("item", view, {0, 0}, {400, 100});  // sticks out of the view
         t.Img("outside", c->transform(), {150, 0}, {20, 20});
         return Vector2{550, 300};
     },
     {"outside"}},
    {"CanvasWithoutRaycasterIsNotHit",
     [](UiRaycastTest& t) {
         // Put together by hand because canvases from MakeCanvas come with a GraphicRaycaster.
         GameObject* go = GameObject::CreateWith<RectTransform>("bare");
         go->AddComponent<Canvas>();
         t.Img("a", go->transform());
         return kCentre;
     },
     {}},
    {"DisabledCanvasIsNotHit",
     [](UiRaycastTest& t) {
         Canvas* c = t.Canvas0();
         t.Img("a", c->transform());
         c->SetEnabled(false);
         return kCentre;
     },
     {}},
};

// Without this the cases would be numbered, and a failure would not say which rule broke.
std::string CaseName(const ::testing::TestParamInfo<RaycastCase>& param) { return param.param.name; }

TEST_P(UiRaycastOrderTest, TopmostFirst) {
    // The event system has to exist before current() is used below.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Vector2 point = GetParam().build(*this);
    std::vector<std::string> names;
    for (auto& r : EventSystem::current()->RaycastAll(point)) names.push_back(r.gameObject->name);
    // Compares the whole list, so an extra hit, a missing one or a wrong order all fail.
    EXPECT_EQ(names, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(UiRaycast, UiRaycastOrderTest, ::testing::ValuesIn(kCases), CaseName);

TEST_F(UiRaycastTest, RaycasterOfOneCanvasSeesOnlyItsGraphics) {
    Canvas* a = MakeCanvas("a", 0);
    Canvas* b = MakeCanvas("b", 1);
    MakeImage("inA", a->transform(), {}, {100, 100});
    MakeImage("inB", b->transform(), {}, {100, 100});
    // Both images cover the point and inB lies on the higher canvas, so asking this raycaster
    // alone must leave inB out.
    auto results = a->GetComponent<GraphicRaycaster>()->RaycastAll(kCentre);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject->name, "inA");
    EXPECT_TRUE(results[0].isUi);
}

TEST_F(UiRaycastTest, RotatedAndScaledRectanglesAreTestedInTheirOwnSpace) {
    Canvas* c = MakeCanvas();
    Image* img = MakeImage("bar", c->transform(), {}, {200, 20});
    // The bar now covers x 390..410 and y 200..400. The point (400, 380) hits only if the rotation
    // is applied, and (480, 300) would hit only if it were ignored.
    img->transform()->SetLocalEulerAngles({0, 0, 90});  // now 20 wide, 200 tall
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current()->RaycastAll({400, 380}).size(), 1u);
    EXPECT_TRUE(EventSystem::current()->RaycastAll({480, 300}).empty());
    // Scale works along the element's own x axis, which now points up, so the bar shrinks to y
    // 250..350 and the point at 380 falls outside.
    img->transform()->SetLocalScale({0.5f, 1, 1});  // 100 long along the rotated x
    EXPECT_TRUE(EventSystem::current()->RaycastAll({400, 380}).empty());
}

TEST_F(UiRaycastTest, DrawListIsBottomFirstWithGroupAlphaAndClipping) {
    // Made before the bottom canvas, so the order of the list must come from the sorting order.
    Canvas* top = MakeCanvas("top", 1);
    Canvas* bottom = MakeCanvas("bottom", 0);
    MakeImage("over", top->transform(), {}, {10, 10});
    RectTransform* view = MakeRect("view", bottom->transform(), {}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    view->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("clipped", view, {0, 0}, {300, 50});
    // Fully transparent graphics get no entry, which leaves two items; the view has no graphic and
    // adds none either.
    MakeImage("invisible", bottom->transform(), {}, {10, 10})->color.a = 0;
    auto items = UiDrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic->gameObject()->name, "clipped");
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_TRUE(items[0].clipped);
    // The clip rectangle is the mask's area, while the screen rectangle below keeps the full 300 x
    // 50 of the image. Cutting one by the other is left to whoever draws the list.
    EXPECT_EQ(items[0].clipRect, (Rect{350, 250, 100, 100}));
    EXPECT_EQ(items[0].screenRect, (Rect{250, 275, 300, 50}));
    EXPECT_EQ(items[1].graphic->gameObject()->name, "over");
    EXPECT_FALSE(items[1].clipped);
}

// A skeleton placed on a canvas (the quiz's curtains) is drawn in its place among the graphics:
// over what comes before it, under later siblings and under its own children; its canvas groups
// fade it, and one without data draws nothing.
TEST_F(UiRaycastTest, DrawListHoldsSkeletonsInCanvasOrder) {
    Canvas* c = MakeCanvas();
    MakeImage("back", c->transform(), {}, {100, 100});
    RectTransform* curtains = MakeRect("curtains", c->transform(), {}, {400, 300});
    curtains->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* anim = curtains->gameObject()->AddComponent<SkeletonAnimation>();
    // One animation and no bones is enough to count as data, so this skeleton gets an entry.
    anim->SetSkeletonData(SkeletonData::FromJsonText(R"({"animations": {"idle": {"duration": 1}}})", "C"));
    MakeImage("child", curtains, {}, {10, 10});
    MakeImage("front", c->transform(), {}, {100, 100});
    MakeRect("empty", c->transform(), {}, {10, 10})->gameObject()->AddComponent<SkeletonAnimation>();
    auto items = UiDrawList::Build();
    // Five objects are placed on the canvas, but "empty" has no skeleton data and is left out.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].graphic->gameObject()->name, "back");
    ASSERT_EQ(items[1].skeleton, anim);
    // A skeleton's entry has no graphic, so code that walks the list must check which of the two
    // is set before using it.
    EXPECT_EQ(items[1].graphic, nullptr);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_EQ(items[1].screenRect, (Rect{200, 150, 400, 300}));
    // The child comes after the skeleton and before "front", so a skeleton takes its place in
    // depth-first order just as an image does.
    EXPECT_EQ(items[2].graphic->gameObject()->name, "child");
    EXPECT_EQ(items[3].graphic->gameObject()->name, "front");
}

}  // namespace
}  // namespace engine
