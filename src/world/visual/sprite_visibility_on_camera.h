#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Watches whether a sprite is in a camera's view, every checkOfScreenDelay seconds, and raises
// onBecomeVisible / onBecomeInvisible when the answer changes. Without a camera (none set and none
// in the scene) the sprite counts as not on screen.
// Hooks: OnEnable starts the check routine (without a sprite: an error line, no checks);
// OnDisable stops it and forgets the state.
class SpriteVisibilityOnCamera : public engine::Component {
public:
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::SpriteRenderer> checkedSprite;
    engine::UiEvent<> onBecomeVisible;
    engine::UiEvent<> onBecomeInvisible;
    float checkOfScreenDelay = 0.3f;
    bool isOnScreen = false;

    // One check now: the sprite's bounds against the camera's view.
    bool OnScreenNow();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckLoop();
    engine::RoutineHandle routine_;
};

}  // namespace game
