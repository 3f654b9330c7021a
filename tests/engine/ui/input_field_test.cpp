/*
 * Follows an input field from the tap that focuses it, through typed text and keys, to the end of
 * the edit. The fixture builds a background image with the field, a text and a placeholder, and
 * stores each value-changed and end-edit event in its own list. Tests feed text or keys in, let
 * frames run, then compare the field's text, its focus and the two lists.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "ui_test_support.h"

namespace engine {
namespace {

// Centre of the 300 x 50 field, for taps that must hit it.
const Vector2 kField{400, 300};

class InputFieldTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
        Image* bg = MakeImage("field", canvas->transform(), {}, {300, 50});
        field = bg->gameObject()->AddComponent<InputField>();
        Text* label = MakeRect("text", bg->transform(), {}, {300, 50})->gameObject()->AddComponent<Text>();
        // Label and hint cover the whole field; without rays they leave the tap to the background,
        // which carries the field.
        label->raycastTarget = false;
        Text* hint = MakeRect("placeholder", bg->transform(), {}, {300, 50})->gameObject()->AddComponent<Text>();
        hint->raycastTarget = false;
        hint->text = "Type here";
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    // The text arrives as one piece in one frame, so "ab" raises a single change event, not two.
    void Type(const std::string& s) {
        Input::SyntheticText(s);
        Step();
    }
    // Press and release get a frame each, so the key is up again before the next call.
    void Key(KeyCode k) {
        Input::SyntheticKey(k, true);
        Step();
        Input::SyntheticKey(k, false);
        Step();
    }
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, ClickFocusesTypingFillsReturnEnds) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap(kField);
    EXPECT_TRUE(field->isFocused());
    Type("ab");
    Type("c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->textComponent->text, "abc");
    EXPECT_FALSE(field->placeholder->enabled());
    // Return ends the edit without adding a character or raising another change.
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
    Type("x");  // unfocused again
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, LimitBackspaceAndNewlineInTheTypedText) {
    field->characterLimit = 4;
    Tap(kField);
    // The limit counts code points, not bytes: the accented letter takes two bytes, so the four
    // that are kept fill five.
    Type("h\xC3\xA9llo!");  // five code points: cut to four
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");
    Key(KeyCode::Backspace);
    Type("\b");  // the typed form of backspace removes a whole code point
    EXPECT_EQ(field->text(), "h\xC3\xA9");
    Type("\b");
    EXPECT_EQ(field->text(), "h");
    Type("i\nrest");  // a line break ends the edit; the rest is dropped
    EXPECT_EQ(field->text(), "hi");
    EXPECT_EQ(ends, (std::vector<std::string>{"hi"}));
}

// The field spans x 250 to 550 and y 275 to 325, so (50, 50) is well outside.
TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    Tap(kField);
    Type("42");
    Tap({50, 50});  // empty screen
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"42"}));
    Tap(kField);
    Tap(kField);  // a second click on the focused field keeps it focused
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, ContentTypesAndCodeSetters) {
    field->contentType = InputField::ContentType::IntegerNumber;
    Tap(kField);
    // An integer keeps the sign and the digits; the letter and the point are dropped one by one,
    // and the rest still goes in.
    Type("-1a2.5");
    EXPECT_EQ(field->text(), "-125");
    field->contentType = InputField::ContentType::Password;
    field->SetText("secret");
    // Only the shown text is masked, one star per character. Listeners get the real value, as the
    // last change below shows.
    EXPECT_EQ(field->textComponent->text, "******");
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(field->placeholder->enabled());
    EXPECT_EQ(changes.back(), "secret");

    // Focus must be given up first, or the last check could not tell a refused tap from an edit
    // still running.
    field->DeactivateInputField();
    field->SetInteractable(false);
    Tap(kField);
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace engine
