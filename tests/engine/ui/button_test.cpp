/*
 * Taps on buttons and toggles at screen positions and checks the clicks, the toggle values and the
 * tint of their images. The fixture sets up an EventSystem and a canvas before each test, and Make
 * puts a widget on an image of its own. Tap, Down and Up work by position, so a widget's place,
 * scale and covering images matter, while Press calls the button directly. Tests that loop over
 * cases build the widget under a new holder and destroy it at the end of each round.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

namespace engine {
namespace {

// The screen point of a widget placed at offset (0, 0). Offsets are added to it: one of (200, 0)
// is tapped at (600, 300).
const Vector2 kCentre{400, 300};

class SelectableFixture : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Made before the test body runs, so that it is in place for the first tap.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
    }
    // An image with a widget of type W on it.
    template <class W>
    W* Make(const std::string& name, Vector2 pos = {}, Transform* parent = nullptr) {
        // With no parent given, the image goes directly on the canvas. At 100 by 60 and no offset
        // it covers x 350 to 450 and y 270 to 330, which includes kCentre.
        Image* img = MakeImage(name, parent ? parent : canvas->transform(), pos, {100, 60});
        return img->gameObject()->AddComponent<W>();
    }
    Canvas* canvas = nullptr;
};

class ButtonTest : public SelectableFixture {};
class ToggleTest : public SelectableFixture {};

TEST_F(ButtonTest, TapRaisesOnClickOnce) {
    auto* button = Make<Button>("play");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // Further frames without input must not raise the click again.
    Step(3);
    EXPECT_EQ(clicks, 1);
    // A label on the button does not take the click away.
    MakeRect("label", button->transform(), {}, {100, 60})->gameObject()->AddComponent<Text>()->text = "Play";
    // The label has the same size as the button and lies over it, so the tap has to get past the
    // text to the button behind.
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

// AddListener returns an id, which is what RemoveListener takes. The exception is caught around
// the single listener, so the third still runs and Press returns normally.
TEST_F(ButtonTest, ListenersCanBeRemovedAndAThrowingOneDoesNotStopTheOthers) {
    auto* button = Make<Button>("b");
    std::vector<int> calls;
    int first = button->onClick.AddListener([&] { calls.push_back(1); });
    button->onClick.AddListener([&] { throw std::runtime_error("listener failed"); });
    button->onClick.AddListener([&] { calls.push_back(3); });
    button->Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(LogContains("listener failed"));
    button->onClick.RemoveListener(first);
    button->Press();
    // The second press adds just the 3, because the listener that pushed 1 is gone.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

// A name for the failure trace and the way to block the button. A plain function pointer is enough
// because the lambdas in the table capture nothing.
struct BlockCase {
    const char* name;
    void (*block)(Button*);
};

TEST_F(ButtonTest, NonInteractableOrInactiveButtonsIgnoreTaps) {
    const BlockCase cases[] = {
        {"own flag", [](Button* b) { b->SetInteractable(false); }},
        {"canvas group above", [](Button* b) {
             b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         }},
        {"component disabled", [](Button* b) { b->SetEnabled(false); }},
        {"object inactive", [](Button* b) { b->gameObject()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas group case adds its component to this holder, so the holder is made anew for
        // each case.
        RectTransform* holder = MakeRect("holder", canvas->transform(), {}, {800, 600});
        auto* button = Make<Button>("b", {}, holder);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        c.block(button);
        Tap(kCentre);
        // Press has to respect the same blocks as a tap, although it does not go through the
        // screen.
        button->Press();
        EXPECT_EQ(clicks, 0);
        // Removed at once, so that no button or group from this round can affect the next.
        Object::DestroyImmediate(holder->gameObject());
    }
}

// A button scaled to nothing (shrunk away, or waiting at scale 0 to pop in) covers no point: a tap
// anywhere else on the screen must not reach it.
TEST_F(ButtonTest, AButtonScaledToNothingTakesNoTaps) {
    // Scales for the button and its holder. A zero on x or y on either of them is enough to leave
    // the button without area.
    const struct {
        const char* name;
        Vector3 own, parent;
    } cases[] = {
        {"own scale 0", {0, 0, 0}, {1, 1, 1}},
        {"flat on one axis", {1, 0, 1}, {1, 1, 1}},
        {"parent scale 0", {1, 1, 1}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* holder = MakeRect("holder", canvas->transform(), {}, {800, 600});
        holder->SetLocalScale(c.parent);
        // The offset puts the button's middle at (650, 500) on the screen. Under a holder scaled
        // to 0 it shrinks to the holder's middle instead, which is kCentre, so the two taps below
        // try both places.
        auto* button = Make<Button>("b", {250, 200}, holder);
        button->transform()->SetLocalScale(c.own);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        Tap(kCentre);
        Tap({650, 500});
        EXPECT_EQ(clicks, 0);
        Object::DestroyImmediate(holder->gameObject());
    }
}

// Pointer events and SetInteractable change the tint at once, while a change on a canvas group
// shows after the next frame.
TEST_F(ButtonTest, TintFollowsTheState) {
    auto* button = Make<Button>("b");
    Image* img = button->GetComponent<Image>();
    Step();
    EXPECT_EQ(img->tintColor(), button->colors.normalColor);
    Down(kCentre);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(img->tintColor(), button->colors.pressedColor);
    Up(kCentre);
    // The finger left: selected (it was pressed last), not highlighted.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(img->tintColor(), button->colors.selectedColor);

    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Step();  // groups are re-checked every frame
    EXPECT_EQ(img->tintColor(), button->colors.disabledColor);
    group->interactable = true;
    Step();
    // The button was selected before the group blocked it and is selected again afterwards; being
    // blocked does not clear the selection.
    EXPECT_EQ(img->tintColor(), button->colors.selectedColor);
    button->colors.colorMultiplier = 2;
    button->SetInteractable(false);
    // The multiplier scales the state's colour, here the disabled colour times 2.
    EXPECT_EQ(img->tintColor(), button->colors.disabledColor * 2);
}

TEST_F(ToggleTest, TapFlipsAndReportsTheNewValue) {
    auto* toggle = Make<Toggle>("music");
    Image* check = MakeImage("check", toggle->transform(), {}, {20, 20});
    // Without this the check image, which lies in the middle of the toggle, could be the one hit
    // by the tap.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool v) { values.push_back(v); });
    Tap(kCentre);
    EXPECT_TRUE(toggle->isOn());
    // The graphic is shown or hidden through the alpha of its tint, 1 for on and 0 for off.
    EXPECT_EQ(check->tintColor().a, 1);
    Tap(kCentre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(check->tintColor().a, 0);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    toggle->SetIsOn(false);  // no change: no event
    // This does change the state, but without an event, so values still holds the two entries from
    // the taps.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(values.size(), 2u);
    toggle->SetInteractable(false);
    Tap(kCentre);
    EXPECT_TRUE(toggle->isOn());
}

// Starts with both toggles off and without allowSwitchOff, so once one is on, the group keeps
// exactly one on.
TEST_F(ToggleTest, GroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    auto* a = Make<Toggle>("a", {-200, 0});
    auto* b = Make<Toggle>("b", {200, 0});
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<std::string> log;
    a->onValueChanged.AddListener([&](bool v) { log.push_back(std::string("a=") + (v ? "on" : "off")); });
    b->onValueChanged.AddListener([&](bool v) { log.push_back(std::string("b=") + (v ? "on" : "off")); });

    a->SetIsOn(true);
    Tap({600, 300});  // b
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    Tap({600, 300});  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    // Turning b on first switches a off, so a's event comes before b's. The second tap on b adds
    // no entry, as nothing changed.
    EXPECT_EQ(log, (std::vector<std::string>{"a=on", "a=off", "b=on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));

    // From here on a tap may switch off the last toggle that is on, leaving the group with none.
    group->allowSwitchOff = true;
    Tap({600, 300});
    EXPECT_FALSE(group->AnyTogglesOn());
    b->SetIsOn(true);
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(b->isOn());
}

}  // namespace
}  // namespace engine
