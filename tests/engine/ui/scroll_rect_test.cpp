#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace engine {
namespace {

class ScrollRectTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = MakeCanvas();
        // A 200 x 200 view (screen x 300..500, y 200..400) over a 200 x 600 list hung from its top.
        Image* view = MakeImage("view", canvas->transform(), {}, {200, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("content", view->transform(), {}, {0, 600});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsToTheContentPosition) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the top is showing
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
    // The content is no wider than the view: 0, and setting it keeps the content in line.
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(0.7f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, DragMovesTheContentAlongEnabledAxesAndClamps) {
    Down({400, 300});
    Move({420, 340});
    Move({430, 400});  // up 100 (and sideways, ignored)
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
    Move({430, 1400});  // far past the end: the bottom of the list stops at the bottom of the view
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
    Move({430, 350});  // back down: the content is where the finger's total move says
    Up({430, 350});
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 1 - 50.0f / 400, 1e-5f);
}

TEST_F(ScrollRectTest, UnrestrictedContentGoesAnywhere) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    Down({400, 300});
    Move({400, 260});
    Move({400, 200});  // down 100: above the top
    Up({400, 200});
    EXPECT_NEAR(content->anchoredPosition().y, -100, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.25f, 1e-5f);
}

TEST_F(ScrollRectTest, ButtonsInTheListClickOnTapButNotOnDrag) {
    Image* item = MakeImage("item", content, {0, -50}, {200, 100});
    item->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});  // hung from the top: screen y 300..400
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap({400, 350});
    EXPECT_EQ(clicks, 1);
    Down({400, 350});
    Move({400, 380});
    Up({400, 380});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 30, 1e-3f);
    // An item scrolled out of the view is masked: a tap above the view reaches nothing.
    Tap({400, 420});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, ScrollbarFollowsAndDrivesThePosition) {
    Image* track = MakeImage("track", MakeCanvas("bars", 1)->transform(), {300, 0}, {20, 200});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::BottomToTop;
    scroll->verticalScrollbar = bar;
    scroll->SetEnabled(false);  // listeners are taken on enable
    scroll->SetEnabled(true);
    Step();
    EXPECT_NEAR(bar->size(), 200.0f / 600, 1e-5f);
    EXPECT_EQ(bar->value(), 1);
    bar->SetValue(0.25f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
