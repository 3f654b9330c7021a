/*
 * Runs a small menu through the immediate-mode GUI and checks what is recorded each frame and
 * which button gets a click. The menu draws its controls again in every OnGUI call, and a button
 * answers true from that call when it was clicked. Clicks come either straight from the GUI's
 * synthetic queue or from touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/gui.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// A developer menu: two overlapping buttons and a label.
class Menu : public Component {
public:
    std::vector<std::string> pressed;
    void OnGUI() override {
        GUI::Label({0, 0, 200, 20}, "fps");
        // The colour stays in force for the controls that follow, so it is set back to white
        // before the second button.
        GUI::SetBackgroundColor(Color::Red());
        if (GUI::Button({500, 10, 300, 90}, "DELETE DATA")) pressed.push_back("delete");
        GUI::SetBackgroundColor(Color::White());
        // Shares the strip from y 50 to 100 with the button above, which reaches from 10 to 100.
        if (GUI::Button({500, 50, 300, 90}, "+50 coins")) pressed.push_back("coins");
    }
};

class GuiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::SetScreenSize(800, 600);
        menu = GameObject::Create("menu")->AddComponent<Menu>();
        // Controls exist only after a frame has drawn them.
        Step();
    }
    Menu* menu = nullptr;
};

TEST_F(GuiTest, ControlsAreRecordedEachFrame) {
    const auto& controls = GUI::controls();
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0].type, GuiControlType::Label);
    EXPECT_EQ(controls[0].text, "fps");
    EXPECT_EQ(controls[1].type, GuiControlType::Button);
    EXPECT_EQ(controls[1].backgroundColor, Color::Red());
    EXPECT_EQ(controls[2].backgroundColor, Color::White());
    EXPECT_EQ(controls[1].style.alignment, TextAnchor::MiddleCenter);  // the skin's button style
    Step();
    EXPECT_EQ(GUI::controls().size(), 3u);  // replaced, not piled up
}

TEST_F(GuiTest, SyntheticClickGoesToTheFirstButtonUnderIt) {
    GUI::SyntheticClick({600, 20});
    Step();
    EXPECT_EQ(menu->pressed, (std::vector<std::string>{"delete"}));
    EXPECT_TRUE(GUI::controls()[1].clicked);
    GUI::SyntheticClick({600, 70});  // where both overlap: one click, one button
    Step();
    EXPECT_EQ(menu->pressed, (std::vector<std::string>{"delete", "delete"}));
    // Both clicks are queued for the same frame; the one that hits nothing must not swallow the
    // other.
    GUI::SyntheticClick({600, 120});  // only the second
    GUI::SyntheticClick({100, 100});  // nothing
    Step();
    EXPECT_EQ(menu->pressed.back(), "coins");
    EXPECT_EQ(menu->pressed.size(), 3u);
    // A click lasts one frame, so drawing the button again does not press it again.
    Step();
    EXPECT_EQ(menu->pressed.size(), 3u);
}

// Touches count y from the bottom and the GUI counts from the top: 600 - 480 = 120, which only the
// second button covers.
TEST_F(GuiTest, TouchClickUsesTopLeftCoordinates) {
    // GUI (600, 120) is screen (600, 480).
    Input::SyntheticTouchDown(0, {600, 480});
    Step();
    EXPECT_TRUE(menu->pressed.empty());  // a click is a release
    Input::SyntheticTouchUp(0, {600, 480});
    Step();
    EXPECT_EQ(menu->pressed, (std::vector<std::string>{"coins"}));
    // Pressed on a button but released outside it: no click.
    Input::SyntheticTouchDown(0, {600, 480});
    Step();
    Input::SyntheticTouchUp(0, {100, 300});
    Step();
    EXPECT_EQ(menu->pressed.size(), 1u);
}

}  // namespace
}  // namespace engine
