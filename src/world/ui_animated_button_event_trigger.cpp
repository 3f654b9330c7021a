/*
 * Passes pointer events on a child object to its parent button. Each handler first asks Blocked,
 * then runs the trigger's own entries, and only then touches the parent: its press flag, click
 * event or toggle.
 */
#include "world/ui_animated_button_event_trigger.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "world/ui_animated_button.h"

namespace game {

void UIAnimatedButtonEventTrigger::Awake() {
    if (engine::Transform* parent = transform()->parent()) btn = parent->GetComponent<engine::Button>();
}

bool UIAnimatedButtonEventTrigger::Blocked() const {
    engine::Button* b = btn.Get();
    // A missing button does not block, so the trigger's entries and the press flag also work under
    // a parent without one.
    return b && !b->IsInteractable();
}

void UIAnimatedButtonEventTrigger::SetClicked(bool value) {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    if (auto* animated = parent->GetComponent<UIAnimatedButton>()) animated->clicked = value;
}

void UIAnimatedButtonEventTrigger::OnPointerClick(engine::PointerEventData& e) {
    if (Blocked()) return;
    Execute(engine::EventTriggerType::PointerClick, e);
    // The handle is resolved again here because the entries just run may have removed the button.
    if (engine::Button* b = btn.Get()) b->onClick.Invoke();
    // The toggle flips last, so listeners of the click event still see its old value.
    if (engine::Transform* parent = transform()->parent())
        if (auto* toggle = parent->GetComponent<engine::Toggle>()) toggle->SetIsOn(!toggle->isOn());
}

void UIAnimatedButtonEventTrigger::OnPointerDown(engine::PointerEventData& e) {
    if (Blocked()) return;
    Execute(engine::EventTriggerType::PointerDown, e);
    SetClicked(true);
}

void UIAnimatedButtonEventTrigger::OnPointerUp(engine::PointerEventData& e) {
    if (Blocked()) return;
    Execute(engine::EventTriggerType::PointerUp, e);
    SetClicked(false);
}

void UIAnimatedButtonEventTrigger::OnPointerEnter(engine::PointerEventData& e) {
    if (Blocked()) return;
    Execute(engine::EventTriggerType::PointerEnter, e);
}

void UIAnimatedButtonEventTrigger::OnPointerExit(engine::PointerEventData& e) {
    if (Blocked()) return;
    Execute(engine::EventTriggerType::PointerExit, e);
}

}  // namespace game
