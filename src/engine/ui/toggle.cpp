/*
 * Keeps a toggle's state, its check mark and its group in step. Clicks and SetIsOn end in Set,
 * which applies the group's rule, lets the group turn the others off, and then raises the toggle's
 * own event. Toggles register on enabling and unregister on disabling, so a disabled one takes no
 * part in the group's choice.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    // A toggle that is not active registers later, in OnEnable. One that joins while on turns the
    // others off.
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !AcceptsPointer()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle that is on stays on unless the group allows none.
    if (grouped && !value && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
    isOn_ = value;
    // isOn_ is already set here, so listeners of the toggles being turned off see this one as on;
    // its own event comes last.
    if (grouped && value) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetTintAlpha(isOn_ ? 1.0f : 0.0f);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    auto list = toggles_;
    for (Toggle* t : list) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::Register(Toggle* t) {
    // SetGroup and OnEnable can both register the same toggle, so it is added only once.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Iterates over a copy because a listener may enable or disable toggles, which changes
    // toggles_.
    auto list = toggles_;
    for (Toggle* t : list)
        if (t != on && t->isOn_) {
            // Written directly, so the last-one-on check in Set does not apply.
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

}  // namespace engine
