#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "world/visual/lerp_state.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Pulses the colour of an interface image and/or a sprite between startColor and endColor.
// Hooks: Start restarts the timer of a component set up in Lerp mode; Update steps the mode.
class LerpColor : public engine::Component {
public:
    static constexpr int pingPong = 2;

    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::Red();
    engine::Handle<engine::Image> image;
    engine::Handle<engine::SpriteRenderer> sprite;
    int lerpCount = 1;  // 0 = endless
    float lerpSpeed = 5;
    float defaultTimer = -0.01f;
    float lerpDuration = 1;
    float lerpTimer = -0.01f;
    int lerpCounter = 0;
    LerpState lerpState = LerpState::Neutral;
    engine::Color lerpedColor = engine::Color::White();
    float delayTime = 0;
    float delayTimer = 0;

    void StartLerp();
    void StartLerp(float delay);
    void StartCustomLerp(LerpState state, float speed, int count);
    // Stops and puts startColor back.
    void EndLerp();
    void ApplyColor(engine::Color color);

    void Start() override;
    void Update() override;
};

}  // namespace game
