/*
 * Checks how a slider and a scrollbar keep their value in range, report changes, lay out their
 * handles and answer to the pointer. The fixture builds one slider with fill and handle areas and
 * logs each reported value; tests set values directly or send presses and moves, then read the
 * value, the log or the anchors. The scrollbar test builds its own track on a second canvas.
 * Expected numbers follow from tracks that span x 200..600.
 */
#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class SliderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Needed by the tests that send presses and moves.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = MakeCanvas();
        // A 400-wide track centred on the screen (x 200..600), fill and handle areas inside.
        Image* bg = MakeImage("slider", canvas->transform(), {}, {400, 40});
        slider = bg->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = MakeRect("fill area", bg->transform(), {}, {0, 0});
        // Stretched anchors with a zero size delta make the area exactly as large as the track, so
        // anchors inside it are fractions of the track.
        fillArea->SetAnchors({0, 0}, {1, 1});
        fill = MakeRect("fill", fillArea, {}, {0, 0});
        RectTransform* handleArea = MakeRect("handle area", bg->transform(), {}, {0, 0});
        handleArea->SetAnchors({0, 0}, {1, 1});
        handle = MakeRect("handle", handleArea, {}, {20, 0});
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

struct ClampCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(SliderTest, ValueIsClampedAndRounded) {
    const ClampCase cases[] = {
        {"inside", 0, 10, false, 2.5f, 2.5f},
        {"below", 0, 10, false, -5, 0},
        {"above", 0, 10, false, 15, 10},
        {"whole numbers round", 0, 10, true, 3.6f, 4},
        {"whole numbers halves go to even", 0, 10, true, 2.5f, 2},
        {"negative range", -5, -1, false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One slider serves all rows, so each row sets both ends and the rounding flag before the
        // value; otherwise the previous row's settings would decide the result.
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderTest, EventsOnlyForChangesAndTheRangeReclamps) {
    slider->SetMaxValue(10);
    slider->SetValue(8);
    slider->SetValue(8);
    slider->SetValueWithoutNotify(9);
    slider->SetMaxValue(5);  // the value follows the range and reports it
    EXPECT_EQ(slider->value(), 5);
    // The repeated 8 and the silent 9 are missing from the log, while the clamp from 9 to 5 is in
    // it.
    EXPECT_EQ(values, (std::vector<float>{8, 5}));
    EXPECT_EQ(slider->normalizedValue(), 1);
    // Counted along the current range of 0 to 5, so 0.2 gives 1.
    slider->SetNormalizedValue(0.2f);
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->anchorMax(), (Vector2{0.25f, 1}));
    EXPECT_EQ(fill->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(handle->anchorMin().x, 0.25f);
    // 200 + 0.25 * 400 = 300.
    EXPECT_NEAR(handle->position().x, 300, 1e-3f);
    // The direction is a plain field, and the SetValue after it lays out the parts again.
    // Mirrored, a value of 0.75 fills from 0.25 to the right end, and the handle stands at 1 -
    // 0.75 = 0.25.
    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(0.75f);
    EXPECT_EQ(fill->anchorMin(), (Vector2{0.25f, 0}));
    EXPECT_EQ(handle->anchorMin().x, 0.25f);
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
    slider->SetMaxValue(10);
    Down({300, 300});  // a quarter along the track
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Move({303, 300});  // no drag threshold for sliders: follows at once
    // (303 - 200) / 400 * 10 = 2.575.
    EXPECT_NEAR(slider->value(), 2.575f, 1e-4f);
    Move({700, 300});  // past the end
    EXPECT_EQ(slider->value(), 10);
    Up({700, 300});
    slider->SetInteractable(false);
    // This would give 2.5 if the slider still took input.
    Tap({300, 300});
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(SliderTest, ScrollbarValueSizeAndDrag) {
    Canvas* canvas = MakeCanvas("bars", 1);
    Image* track = MakeImage("track", canvas->transform(), {0, -200}, {400, 20});  // x 200..600
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    RectTransform* area = MakeRect("area", track->transform(), {}, {0, 0});
    area->SetAnchors({0, 0}, {1, 1});
    Image* knob = MakeImage("knob", area, {}, {0, 0});
    bar->handleRect = knob->rectTransform();
    // The size is the handle's share of the track, so 400 - 100 = 300 is left for travel, and a
    // value of 0.5 puts its left edge at 200 + 150 = 350.
    bar->SetSize(0.25f);
    bar->SetValue(0.5f);
    // The handle covers a quarter of the track, centred: 350..450.
    Rect r = knob->rectTransform()->GetScreenRect();
    EXPECT_NEAR(r.x, 350, 1e-3f);
    EXPECT_NEAR(r.width, 100, 1e-3f);
    std::vector<float> got;
    bar->onValueChanged.AddListener([&](float v) { got.push_back(v); });
    Down({360, 100});  // on the handle, 10 from its left edge
    Move({510, 100});  // 150 further: a third of the 300 it can travel
    // The grip 10 from the left edge is kept, so with the pointer at 510 that edge is at 500, the
    // end of its travel: (500 - 200) / 300 = 1.
    EXPECT_NEAR(bar->value(), 0.5f + 0.5f, 1e-4f);
    Up({510, 100});
    ASSERT_FALSE(got.empty());
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    bar->numberOfSteps = 3;
    bar->SetValue(0.3f);
    EXPECT_EQ(bar->value(), 0.5f);
}

}  // namespace
}  // namespace engine
