/*
 * Runs an endless blink as a chain of tweens. InitLights schedules TurnOn; TurnOn and TurnOff both
 * go through Half, whose completion callback calls the opposite one. Since every tween has this
 * component as its target, one Kill breaks the chain wherever it stands.
 */
#include "world/lights/blinking_light.h"

#include "engine/tween/tweens.h"
#include "minigames/dance/pattern_controller.h"

namespace game {

void BlinkingLight::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->color = engine::Color::Clear();
}

void BlinkingLight::InitLights() {
    // A second start would run a second blink beside the first.
    engine::Tweens::Kill(this);
    // The callbacks hold a handle instead of the raw pointer and look the light up again each time
    // they run.
    engine::Handle<BlinkingLight> self(this);
    engine::Tweens::DelayedCall(startTime, [self] {
        if (BlinkingLight* light = self.Get()) light->TurnOn();
    }).SetTarget(this);
}

void BlinkingLight::TurnOn() { Half(0, 1, &BlinkingLight::TurnOff); }

void BlinkingLight::TurnOff() { Half(1, 0, &BlinkingLight::TurnOn); }

void BlinkingLight::Half(float from, float to, void (BlinkingLight::*next)()) {
    const bool patterns = PatternController::patternType == PatternType::PATTERNS_MODE;
    const float duration = patterns ? blinkDuration : breakModeBlinkDuration;
    // With timeoutDuration 0.5 and startTime 0.2, pattern mode waits 0.7 s before each half, so
    // the first fade-in begins 0.9 s after InitLights.
    const float delay = patterns ? timeoutDuration + startTime : breakModeTimeoutDuration;
    engine::Handle<BlinkingLight> self(this);
    engine::Tweens::Value(from, to, duration,
                          [self](float alpha) {
                              if (BlinkingLight* light = self.Get()) light->SetAlpha(alpha);
                          })
        .SetDelay(delay)
        .SetTarget(this)
        .OnComplete([self, next] {
            if (BlinkingLight* light = self.Get()) (light->*next)();
        });
}

void BlinkingLight::SetAlpha(float alpha) {
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    // Working on a copy leaves the alpha configured in color untouched.
    engine::Color c = color;
    c.a = alpha;
    sprite->color = c;
}

}  // namespace game
