/*
 * Edits UTF-8 text by whole code points and keeps the shown text in step with it. While focused,
 * Update applies the frame's typed input to a copy and hands the result to Set, the one place that
 * stores text, refreshes the display and raises the change event. Clicks lead to
 * ActivateInputField; Return, deselection and disabling all end in DeactivateInputField, whose
 * focus check makes the end event fire once per edit.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

size_t CountCodePoints(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts as
    // one.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The first `limit` code points.
std::string Cut(const std::string& s, int limit) {
    if (limit <= 0) return s;
    size_t i = 0, n = 0;
    while (i < s.size() && n < static_cast<size_t>(limit)) {
        i += CodePointLength(static_cast<unsigned char>(s[i]));
        ++n;
    }
    // A sequence broken off at the end of the string can push i past the size, hence the min.
    return s.substr(0, std::min(i, s.size()));
}

void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes to the lead byte: a one-byte letter followed by a
    // two-byte one starts at index 2, stops at 1 and keeps the first letter.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

void InputField::Set(const std::string& value, bool notify) {
    std::string v = Cut(value, characterLimit);
    // The comparison comes after the cut, so a longer value that cuts to the present text raises
    // no event.
    if (v == text_) return;
    text_ = v;
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) {
        bool hidden = contentType == ContentType::Password || contentType == ContentType::Pin;
        t->text = hidden ? std::string(CountCodePoints(text_), '*') : text_;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

bool InputField::Accepts(const std::string& current, char32_t c) const {
    auto digit = c >= U'0' && c <= U'9';
    switch (contentType) {
        case ContentType::IntegerNumber:
            return digit || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            return digit || (c == U'-' && current.empty()) ||
                   ((c == U'.' || c == U',') && current.find('.') == std::string::npos &&
                    current.find(',') == std::string::npos);
        case ContentType::Pin:
            return digit;
        case ContentType::Alphanumeric:
            return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        default:
            return true;
    }
}

void InputField::ActivateInputField() {
    if (!AcceptsPointer() || readOnly) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Focus is cleared before the event, so a listener that ends the edit again, or the
    // deselection that follows Return, does not raise it twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
    Select();
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    // Working on a copy lets several characters typed in one frame raise a single onValueChanged.
    std::string t = text_;
    bool backspaceTyped = false, returnTyped = false;
    for (size_t i = 0; i < typed.size();) {
        auto lead = static_cast<unsigned char>(typed[i]);
        size_t len = std::min(CodePointLength(lead), typed.size() - i);
        std::string cp = typed.substr(i, len);
        i += len;
        if (cp == "\b") {
            PopCodePoint(t);
            backspaceTyped = true;
        } else if (cp == "\n" || cp == "\r") {
            returnTyped = true;
            break;
        } else if (lead >= 0x20 && lead != 0x7F) {
            // Multi-byte characters are all tested as U+FFFF, which matches no digit, sign or
            // ASCII letter: the restricted content types reject them and the others accept them.
            char32_t c = len == 1 ? static_cast<char32_t>(lead) : U'\xFFFF';
            // Goes on instead of stopping, because a backspace later in the same input can make
            // room again.
            if (characterLimit > 0 && CountCodePoints(t) >= static_cast<size_t>(characterLimit)) continue;
            if (Accepts(t, c)) t += cp;
        }
    }
    // The key counts only when no '\b' was typed, so one press reported both ways removes one code
    // point.
    if (!backspaceTyped && Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(t);
    Set(t, true);
    if (returnTyped || Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace engine
