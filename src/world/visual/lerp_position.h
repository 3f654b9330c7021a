#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
}

namespace game {

enum class LerpPositionState { Delay = 0, Random, Fixed };

// Moves an interface element in pulses from its local origin towards random points inside a
// bounds rectangle (a new point at each pulse end), after an optional delay.
// Hook: Update steps the state.
class LerpPosition : public engine::Component {
public:
    static constexpr int pingPong = 2;

    engine::Handle<engine::RectTransform> bounds;
    engine::Handle<engine::RectTransform> obj;
    int lerpCount = 1;  // 0 = endless
    float lerpSpeed = 5;
    float defaultTimer = -0.01f;
    float lerpDuration = 1;
    float lerpTimer = -0.01f;
    int lerpCounter = 0;
    LerpPositionState lerpState = LerpPositionState::Fixed;
    LerpPositionState nextLerpState = LerpPositionState::Random;
    float delayTime = 0;
    float delayTimer = 0;
    engine::Vector3 endPos;

    void StartRandomLerp();
    void StartWithDelay(float delay, LerpPositionState next);
    void StartDelayedLerp();

    void Update() override;

private:
    void PickEndPos();
};

}  // namespace game
