#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A push button: a left click on it (or a child without a click handler of its own) raises
// onClick, while it is active, enabled and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, for code (ignored when not active and interactable).
    void Press();
};

}  // namespace engine
