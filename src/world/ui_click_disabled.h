#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace game {

// A click on an object whose canvas group is switched off (not interactable) plays the
// "not enough" sound, so a locked button still answers the child's tap.
class UIClickDisabled : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace game
