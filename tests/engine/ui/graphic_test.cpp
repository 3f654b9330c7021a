/*
 * Checks the values that graphics work out for drawing: the fill and rectangle of an image, the
 * colour after tint and canvas groups, and the size, runs and caret positions of text. Nothing is
 * rendered; the tests set properties and read the computed results back. Canvas groups are tested
 * both through an image's colour and through their static queries, which walk up from a given
 * object.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace engine {
namespace {

// The empty fixtures only give each subject its own suite name. Text measuring further down uses a
// plain TEST, as it needs no scene.
class GraphicTest : public uitest::UiTest {};
class CanvasGroupTest : public uitest::UiTest {};
class TextTest : public uitest::UiTest {};

// Out-of-range values are pulled to the nearest end of 0 to 1 rather than rejected: -3 gives 0 and
// 7 gives 1.
TEST_F(GraphicTest, ImageFillAmountIsClamped) {
    Image* img = MakeImage("img", MakeCanvas()->transform(), {}, {100, 100});
    EXPECT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(0.25f);
    EXPECT_EQ(img->fillAmount(), 0.25f);
    img->SetFillAmount(-3);
    EXPECT_EQ(img->fillAmount(), 0);
    img->SetFillAmount(7);
    EXPECT_EQ(img->fillAmount(), 1);
}

TEST_F(GraphicTest, ImageNativeSizeAndPreservedAspect) {
    Image* img = MakeImage("img", MakeCanvas()->transform(), {}, {200, 100});
    EXPECT_EQ(img->preferredWidth(), 0);  // no sprite: no natural size
    img->sprite = Sprite::CreateSolid("ball", 40, 80, Color::Red());
    Rect r = img->DrawRect();
    EXPECT_EQ(r.width, 200);  // not preserving: the whole rectangle
    // The 40 x 80 sprite is scaled by the smaller of 200 / 40 = 5 and 100 / 80 = 1.25, which gives
    // 50 x 100. The rectangle's origin is its centre, so half the width puts the left edge at -25.
    img->preserveAspect = true;
    r = img->DrawRect();
    EXPECT_EQ(r.height, 100);
    EXPECT_EQ(r.width, 50);
    EXPECT_EQ(r.x, -25);  // centred
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), (Vector2{40, 80}));
}

TEST_F(GraphicTest, DrawColorCombinesTintAndCanvasGroups) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", canvas->transform(), {}, {100, 100});
    RectTransform* inner = MakeRect("inner", panel, {}, {100, 100});
    Image* img = MakeImage("img", inner, {}, {10, 10});
    img->color = {1, 0.5f, 1, 0.8f};
    img->SetTintColor({0.5f, 1, 1, 1});
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* group = inner->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    group->alpha = 0.5f;
    // Each channel is colour times tint: red 1 * 0.5, green 0.5 * 1. Alpha is also multiplied by
    // every group above the image, 0.8 * 0.5 * 0.5 = 0.2.
    Color c = img->drawColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.25f);

    group->ignoreParentGroups = true;  // the outer group no longer counts
    EXPECT_FLOAT_EQ(img->drawColor().a, 0.8f * 0.5f);
    group->SetEnabled(false);  // a disabled group counts for nothing, the outer one applies again
    EXPECT_FLOAT_EQ(img->drawColor().a, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(img->gameObject()), 0.5f);
}

// Only a and b carry groups; c is asked and takes its answer from its ancestors. One false on the
// way up is enough, until a group that ignores its parents ends the walk.
TEST_F(CanvasGroupTest, FlagsCombineUpToAGroupThatIgnoresItsParents) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeRect("a", canvas->transform(), {}, {10, 10});
    RectTransform* b = MakeRect("b", a, {}, {10, 10});
    RectTransform* c = MakeRect("c", b, {}, {10, 10});
    auto* ga = a->gameObject()->AddComponent<CanvasGroup>();
    auto* gb = b->gameObject()->AddComponent<CanvasGroup>();
    EXPECT_TRUE(CanvasGroup::InteractableFor(c->gameObject()));
    ga->interactable = false;
    ga->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::InteractableFor(c->gameObject()));
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsFor(c->gameObject()));
    // b cuts off a, whose two flags are still false, so c now depends on b alone.
    gb->ignoreParentGroups = true;
    EXPECT_TRUE(CanvasGroup::InteractableFor(c->gameObject()));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsFor(c->gameObject()));
    gb->interactable = false;
    EXPECT_FALSE(CanvasGroup::InteractableFor(c->gameObject()));
    // The walk goes upwards only, so groups below the canvas do not affect it.
    EXPECT_TRUE(CanvasGroup::InteractableFor(canvas->gameObject()));
}

// One row of the table: the input for Text::Measure and the size expected from it. The name only
// labels failures.
struct MeasureCase {
    const char* name;
    std::string text;
    int fontSize;
    bool rich;
    float width, height;
};

TEST(TextMetricsTest, PreferredSizeTable) {
    const MeasureCase cases[] = {
        {"empty", "", 20, true, 0, 0},
        {"one line", "abcd", 20, true, 4 * 11.0f, 24},
        {"two lines, the wider counts", "ab\ncdef", 10, true, 4 * 5.5f, 24},
        {"carriage returns take no room", "a\r\nb", 10, true, 5.5f, 24},
        {"tags take no room", "<b>ab</b><color=#ff0000>cd</color>", 10, true, 4 * 5.5f, 12},
        {"tags count without rich text", "<b>ab</b><color=#ff0000>cd</color>", 10, false, 34 * 5.5f, 12},
        {"size tag: wider and taller", "a<size=20>b</size>", 10, true, 5.5f + 11, 24},
        {"percent size", "<size=200%>ab</size>", 10, true, 22, 24},
        {"monospace", "<mspace=0.6em>12:34</mspace>", 10, true, 5 * 6.0f, 12},
        {"code points, not bytes", "h\xC3\xA9llo", 10, true, 5 * 5.5f, 12},
        {"unknown tag is text", "a<unknown>b", 10, true, 11 * 5.5f, 12},
        {"unclosed tag is text", "a<b", 10, true, 3 * 5.5f, 12},
        {"trailing line break adds a line", "ab\n", 10, true, 11, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 m = Text::Measure(c.text, c.fontSize, c.rich);
        EXPECT_NEAR(m.x, c.width, 1e-3f);
        EXPECT_NEAR(m.y, c.height, 1e-3f);
    }
}

TEST_F(TextTest, LayoutRunsCaretsAndAlignment) {
    Text* t = MakeRect("label", MakeCanvas()->transform(), {}, {100, 100})->gameObject()->AddComponent<Text>();
    t->fontSize = 10;
    t->text = "<color=red>A</color><b>b</b>";
    t->alignment = TextAnchor::MiddleCenter;
    EXPECT_EQ(t->visibleText(), "Ab");
    TextLayout l = t->Layout();
    // Stops the test here if the count is off, as the lines below index the runs. A run ends where
    // the style changes, so the two letters make two runs.
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[0].text, "A");
    EXPECT_EQ(l.runs[0].color, Color::Red());
    EXPECT_FALSE(l.runs[0].bold);
    EXPECT_EQ(l.runs[1].text, "b");
    EXPECT_EQ(l.runs[1].color, Color::White());
    EXPECT_TRUE(l.runs[1].bold);
    // The 11-unit line is centred in the 100-unit rectangle (origin at its centre).
    EXPECT_NEAR(l.runs[0].x, -5.5f, 1e-4f);
    // A run's y is its bottom edge: half of the 12-unit line lies below the centre.
    EXPECT_NEAR(l.runs[0].y, -6, 1e-4f);
    // The index counts visible characters, not tags. 2 is the place after "b": -5.5 + 11 = 5.5.
    EXPECT_NEAR(t->CaretLocalPosition(2).x, 5.5f, 1e-4f);
    EXPECT_NEAR(t->CaretLocalPosition(99).x, 5.5f, 1e-4f);  // clamped to the end

    t->alignment = TextAnchor::LowerRight;
    l = t->Layout();
    // The line now ends at the right edge, 50, and rests on the bottom edge, -50.
    EXPECT_NEAR(l.runs[0].x, 50 - 11, 1e-4f);
    EXPECT_NEAR(l.runs[0].y, -50, 1e-4f);
    EXPECT_NEAR(t->preferredWidth(), 11, 1e-4f);
}

}  // namespace
}  // namespace engine
