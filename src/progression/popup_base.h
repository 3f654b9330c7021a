#pragma once

#include "engine/core/component.h"

namespace game {

enum class PopupState { Inactive = 0, BeginShow = 1, BeginHide = 2, Active = 3, CoolDown = 4 };

// A plain scaling panel: Show grows it in from 0, Hide takes it away at the next frame.
// Hooks: Start takes defaultState (shows or hides); Update runs the state. Main thread only.
class PopupBase : public engine::Component {
public:
    PopupState defaultState = PopupState::BeginHide;
    PopupState state = PopupState::Inactive;
    float smoothTime = 0.1f;
    float scale = 0;
    float velocity = 0;

    void Start() override;
    virtual void Init() {}
    virtual void Hide();
    virtual void Show();
    void Update() override;
};

}  // namespace game
