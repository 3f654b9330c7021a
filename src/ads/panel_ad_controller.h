#pragma once

#include "engine/core/component.h"

namespace game {

// Puts the own network's panel ad on screen while the house's title menu shows. The panel is seldom
// loaded when the menu opens, so while waiting the component asks the mediation again every frame.
//
// Hooks: Start begins waiting when autoShow is set; Update retries while waiting; OnDestroy hides the
// panel when autoClose is set. Main thread only.
class PanelAdController : public engine::Component {
public:
    static constexpr int STATE_DISABLED = 0;
    static constexpr int STATE_WAITING = 1;
    static constexpr int STATE_SHOWING = 2;

    bool animationOnClose = false;
    bool autoShow = true;
    bool autoClose = true;
    int state = STATE_DISABLED;

    // Shows the panel when it can be shown, else waits (retrying each frame); nothing while showing.
    void Show();
    // Hides the panel and stops the retrying.
    void Hide();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
