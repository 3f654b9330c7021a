#pragma once

#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a click flips it (while active, enabled and interactable). onValueChanged
// runs with the new value whenever the value changes (not for SetIsOnWithoutNotify). The check
// mark `graphic` shows while on (its tint alpha is 1 on, 0 off).
//
// In a group (SetGroup) at most one toggle is on: turning one on turns the others off (each
// raising its own event); without allowSwitchOff the one that is on cannot be turned off by a
// click or SetIsOn(false).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the toggles of the group that are on
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;  // registered while the toggle is enabled
};

}  // namespace engine
