#pragma once

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"

namespace game {

// An event trigger on a child of a button that makes the button's press feedback and click: pointer
// down and up set the parent's UIAnimatedButton.clicked, a click runs the trigger's own entries,
// then the button's click event, and flips a toggle on the parent. Every pointer event is ignored
// while the button exists and is not interactable. Awake takes the parent's button.
class UIAnimatedButtonEventTrigger : public engine::EventTrigger {
public:
    engine::Handle<engine::Button> btn;

    void Awake() override;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    bool Blocked() const;
    void SetClicked(bool value);
};

}  // namespace game
