#pragma once

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A one-line text field. A click focuses it (while interactable); while focused it takes the
// frame's typed text (Input::inputString) in its Update: printable characters are appended up to
// characterLimit code points (0: no limit) and as contentType allows, '\b' or the Backspace key
// removes the last code point, and '\n', '\r' or the Return key ends the edit. Ending the edit
// (Return, DeactivateInputField, or the selection moving elsewhere, as a press elsewhere does)
// unfocuses it and raises onEndEdit with the text. onValueChanged runs on every change of the
// text by typing or by SetText (not SetTextWithoutNotify).
//
// textComponent shows the text (asterisks for Password and Pin); placeholder is shown only while
// the text is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Alphanumeric, IntegerNumber, DecimalNumber, Name, EmailAddress, Password, Pin };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    bool readOnly = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; no other check (code may set any text).
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

private:
    void Set(const std::string& value, bool notify);
    bool Accepts(const std::string& current, char32_t c) const;
    void ShowText();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
