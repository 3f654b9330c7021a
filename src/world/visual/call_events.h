#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace game {

// Scene actions: startEvents at the first frame, updateEvents every frame.
class CallEvents : public engine::Component {
public:
    engine::UiEvent<> startEvents;
    engine::UiEvent<> updateEvents;

    void Start() override { startEvents.Invoke(); }
    void Update() override { updateEvents.Invoke(); }
};

}  // namespace game
