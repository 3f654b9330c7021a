#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace game {

// Runs OnClicked when a pointer press reaches the object through the UI event system (its 2D
// collider, with a 2D raycaster on the camera).
class OnColliderClicked : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::UiEvent<> OnClicked;
    void OnPointerDown(engine::PointerEventData&) override { OnClicked.Invoke(); }
};

}  // namespace game
