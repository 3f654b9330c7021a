#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// One picture of a chain shown one after another: each time it is enabled it fades in over
// fadeInDuration, stays timeOut seconds, fades out again, waits fadedOutTimeout seconds hidden, then
// deactivates its object and activates nextImage (whose own loop starts on enabling).
// A picture marked inRestMode runs only while the dance game rests and freezes mid-fade otherwise.
//
// Awake makes its sprite (its own sprite renderer when none is set) white and transparent; Start
// checks the fade length (none: an error line, and the fades happen at once); OnEnable restarts the
// loop; Update advances it.
class FadeInOutLoop : public engine::Component {
public:
    float timeOut = 1.5f;
    float fadeInDuration = 1;
    engine::Handle<engine::GameObject> nextImage;
    float fadedOutTimeout = 0;
    bool inRestMode = false;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool fadeIn = true;
    engine::Color color = engine::Color(1, 1, 1, 0);
    float timer = 0;
    float fadedOutTimer = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // Alpha change for dt seconds of fade (the whole way when the fade has no length).
    float FadeAmount(float dt) const;
};

}  // namespace game
