#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

// The tint of a selectable's target graphic in each state (each × colorMultiplier).
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // kept for the look; the tint changes at once
};

// Base of the widgets the pointer works (buttons, toggles, sliders, input fields). It is
// interactable when its own flag is set and every canvas group above it is interactable; a
// non-interactable selectable ignores the pointer and shows the disabled tint.
//
// States: Disabled (not interactable), else Pressed (pointer down on it and still over it),
// Highlighted (pointer over it), Selected (the event system's selected object), Normal. The tint
// of the state goes onto targetGraphic (by default the graphic on the same object, taken when the
// component awakes, is enabled or starts) whenever the state changes, and is re-checked every frame (canvas groups
// change from outside).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and the canvas groups.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const { return state_; }
    // Makes this the event system's selected object.
    void Select();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    // The pointer events a selectable answers: active, enabled and interactable.
    bool AcceptsPointer() const { return isActiveAndEnabled() && IsInteractable(); }
    void EvaluateAndTransition();
    virtual void DoStateTransition(SelectionState state);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    bool applied_ = false;  // the tint of state_ is on the target graphic
    SelectionState state_ = SelectionState::Normal;
};

}  // namespace engine
