/*
 * Turns pointer, selection and interactability flags into one visual state and tints the target
 * graphic for it. The event handlers only record flags and then call EvaluateAndTransition, which
 * picks the state and calls DoStateTransition when it differs or has not been applied yet. Update
 * runs the same evaluation, so changes in canvas groups are picked up without an event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    // Set before deselecting, so an evaluation that runs during the deselection already yields
    // Disabled.
    interactable_ = value;
    if (!value && selected_)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableFor(gameObject()); }

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    EvaluateAndTransition();
}

void Selectable::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // Forces the tint to be written again even if the state has not changed since OnEnable.
    applied_ = false;
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    state_ = SelectionState::Normal;
    // Called directly, since an evaluation could choose Disabled or Selected here. Clearing
    // applied_ afterwards makes the next OnEnable write its tint even for Normal; selected_ is
    // kept, so that tint may be the selected one.
    DoStateTransition(state_);
    applied_ = false;
}

void Selectable::Update() { EvaluateAndTransition(); }

void Selectable::EvaluateAndTransition() {
    SelectionState s = SelectionState::Normal;
    // The order is the priority. A press dragged off the widget shows Selected or Normal, and
    // shows Pressed again when the pointer returns with the button still held.
    if (!IsInteractable())
        s = SelectionState::Disabled;
    else if (pointerDown_ && pointerInside_)
        s = SelectionState::Pressed;
    else if (pointerInside_)
        s = SelectionState::Highlighted;
    else if (selected_)
        s = SelectionState::Selected;
    if (s == state_ && applied_) return;
    state_ = s;
    applied_ = true;
    DoStateTransition(s);
}

void Selectable::DoStateTransition(SelectionState state) {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    targetGraphic->SetTintColor(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (AcceptsPointer()) Select();
    // Recorded even when not interactable, where Disabled wins; if the widget becomes interactable
    // under a held pointer, it shows Pressed.
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // Cleared without asking AcceptsPointer, so a widget disabled during a press does not stay
    // pressed.
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    EvaluateAndTransition();
}

}  // namespace engine
