/*
 * Runs the answer light show as one timed routine and fades single stage lights with tweens. A
 * show or fade that starts first ends the one before it, so two never write the same sprites or
 * alpha together.
 */
#include "minigames/quiz/jax_wood_squares_lights.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace JaxWoodSquares {

void JaxWoodSquaresPanelLights::PlayWaitAnimation(bool correct) {
    gameObject()->SetActive(true);
    StopAllRoutines();
    StartRoutine(Wait(correct));
}

void JaxWoodSquaresPanelLights::ShowAll(bool shown) {
    for (const auto& light : lights)
        if (engine::Image* image = light.Get()) image->gameObject()->SetActive(shown);
}

// With 10 lights the run round takes 0.6 s and the rest 1.9 s. A missing light still takes its
// 0.06 s, so the length depends on the list's size alone.
engine::Routine JaxWoodSquaresPanelLights::Wait(bool correct) {
    ShowAll(false);
    for (size_t i = 0; i < lights.size(); ++i) {
        if (engine::Image* image = lights[i].Get()) image->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds{0.06f};
    }
    co_await engine::WaitForSeconds{0.15f};
    ShowAll(false);
    co_await engine::WaitForSeconds{0.35f};
    // The sprites are swapped while the lights are off, here and before the final ShowAll, so the
    // change itself isn't seen.
    for (const auto& light : lights)
        if (engine::Image* image = light.Get()) image->sprite = correct ? correctSprite : wrongSprite;
    ShowAll(true);
    co_await engine::WaitForSeconds{0.85f};
    ShowAll(false);
    for (const auto& light : lights)
        if (engine::Image* image = light.Get()) image->sprite = defaultSprite;
    co_await engine::WaitForSeconds{0.55f};
    ShowAll(true);
}

void JaxWoodSquaresLightsFade::Start() { Fade(0, 1); }

void JaxWoodSquaresLightsFade::TurnOn() { Fade(0, 1); }

void JaxWoodSquaresLightsFade::TurnOff() {
    // A dark light is left alone, as a fade from 1 would first flash it to full.
    if (color.a == 0) return;
    Fade(1, 0);
}

void JaxWoodSquaresLightsFade::Fade(float from, float to) {
    engine::Tweens::Kill(static_cast<const engine::Object*>(this));
    engine::Handle<JaxWoodSquaresLightsFade> self(this);
    engine::Tweens::Value(from, to, kFade, [self](float a) {
        JaxWoodSquaresLightsFade* light = self.Get();
        if (!light) return;
        light->color.a = a;
        if (engine::Graphic* g = light->spriteRenderer.Get()) g->color = light->color;
    }).SetTarget(static_cast<const engine::Object*>(this));
}

}  // namespace JaxWoodSquares
