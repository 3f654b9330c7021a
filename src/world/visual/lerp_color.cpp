/*
 * Runs a small state machine that blends between two colours and writes the result to whichever of
 * the image and sprite is set. A delayed start passes through Delay into Lerp, where the shared
 * pulse step moves the timer and counts pulses. When the requested count is reached, EndLerp
 * returns to Neutral.
 */
#include "world/visual/lerp_color.h"

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace game {

void LerpColor::StartLerp() {
    lerpState = LerpState::Lerp;
    lerpTimer = defaultTimer;
}

void LerpColor::StartLerp(float delay) {
    delayTime = delay;
    delayTimer = 0;
    lerpTimer = defaultTimer;
    lerpState = LerpState::Delay;
}

void LerpColor::StartCustomLerp(LerpState state, float speed, int count) {
    lerpState = state;
    lerpSpeed = speed;
    lerpCount = count;
}

void LerpColor::EndLerp() {
    lerpState = LerpState::Neutral;
    lerpedColor = startColor;
    ApplyColor(lerpedColor);
    lerpTimer = defaultTimer;
    lerpCounter = 0;
}

void LerpColor::ApplyColor(engine::Color color) {
    if (engine::Image* i = image.Get()) i->color = color;
    if (engine::SpriteRenderer* s = sprite.Get()) s->color = color;
}

void LerpColor::Start() {
    if (lerpState == LerpState::Lerp) lerpTimer = defaultTimer;
}

void LerpColor::Update() {
    const float dt = engine::Time::deltaTime();
    if (lerpState == LerpState::Lerp) {
        PulseStep::Advance(lerpTimer, lerpCounter, dt, lerpSpeed, lerpDuration, pingPong, defaultTimer);
        // Tested before blending, so the last write of a run is startColor itself and not a nearby
        // blend.
        if (PulseStep::Ended(lerpCount, lerpCounter)) {
            EndLerp();
            return;
        }
        // A timer of 0.25 gives a quarter of the way to endColor, 1 gives endColor and 1.5 is
        // halfway back.
        lerpedColor = engine::Color::LerpUnclamped(startColor, endColor, PulseStep::Blend(lerpTimer));
        ApplyColor(lerpedColor);
    } else if (lerpState == LerpState::Delay) {
        delayTimer += dt;
        if (delayTimer >= delayTime) {
            lerpState = LerpState::Lerp;
            lerpTimer = defaultTimer;
        }
    }
}

}  // namespace game
