/*
 * Left clicks and calls from code both go through Press before onClick fires.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!AcceptsPointer()) return;
    onClick.Invoke();
}

}  // namespace engine
