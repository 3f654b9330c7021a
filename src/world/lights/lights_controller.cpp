/*
 * Fades a group of lights with one value tween per call, which feeds SetAlpha. Both public methods
 * first kill the tweens targeted at this component, so a single fade drives the lights at a time.
 */
#include "world/lights/lights_controller.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace game {

void LightsController::SetAlpha(float alpha) {
    // The whole colour is replaced, so a light's own tint is lost; lights that are gone are
    // skipped.
    for (const auto& handle : lights)
        if (engine::SpriteRenderer* light = handle.Get()) light->color = engine::Color(1, 1, 1, alpha);
}

void LightsController::TurnOnLights() {
    engine::Tweens::Kill(this);
    gameObject()->SetActive(true);
    engine::Handle<LightsController> self(this);
    engine::Tweens::Value(0.0f, 1.0f, kFadeSeconds, [self](float a) {
        if (LightsController* c = self.Get()) c->SetAlpha(a);
    }).SetTarget(this);
}

void LightsController::TurnOffLights() {
    engine::Tweens::Kill(this);
    engine::Handle<LightsController> self(this);
    // The fade starts from 1, not from the current alpha, even when it interrupts a fade-in.
    engine::Tweens::Value(1.0f, 0.0f, kFadeSeconds,
                          [self](float a) {
                              if (LightsController* c = self.Get()) c->SetAlpha(a);
                          })
        .SetTarget(this)
        .OnComplete([self] {
            if (LightsController* c = self.Get()) c->gameObject()->SetActive(false);
        });
}

}  // namespace game
