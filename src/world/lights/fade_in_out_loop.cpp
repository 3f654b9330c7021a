/*
 * Shows a picture and hands over to the next through a small state machine. The state lies in
 * fadeIn, the two timers and the alpha, and Update advances one branch per frame. OnEnable rearms
 * the flag and timers, which lets a chain come round again.
 */
#include "world/lights/fade_in_out_loop.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "minigames/dance/pattern_controller.h"

namespace game {

void FadeInOutLoop::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    color = engine::Color(1, 1, 1, 0);
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->color = color;
}

void FadeInOutLoop::Start() {
    if (!(fadeInDuration > 0))
        engine::Log::Error("FadeInOutLoop: fadeInDuration is not above 0 on " + gameObject()->name +
                           ", its fades happen at once");
}

void FadeInOutLoop::OnEnable() {
    // The alpha is not reset here: a picture disabled halfway through a fade starts again from the
    // alpha it had.
    fadeIn = true;
    timer = timeOut;
    fadedOutTimer = fadedOutTimeout;
}

float FadeInOutLoop::FadeAmount(float dt) const { return fadeInDuration > 0 ? dt / fadeInDuration : 1; }

void FadeInOutLoop::Update() {
    if (inRestMode && PatternController::patternType != PatternType::REST_MODE) return;
    const float dt = engine::Time::deltaTime();
    // The order of the tests is the order of the phases; with the defaults they take 1 s in, 1.5 s
    // shown and 1 s out.
    if (fadeIn) {
        color.a += FadeAmount(dt);
        if (color.a >= 1) {
            color.a = 1;
            fadeIn = false;
        }
    } else if (timer > 0) {
        timer -= dt;
    } else if (color.a > 0) {
        color.a -= FadeAmount(dt);
        if (color.a < 0) color.a = 0;
    } else if (fadedOutTimer > 0) {
        fadedOutTimer -= dt;
    } else {
        // Deactivation comes first, so a nextImage that is this same object ends up active.
        gameObject()->SetActive(false);
        if (engine::GameObject* next = nextImage.Get()) next->SetActive(true);
        return;
    }
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->color = color;
}

}  // namespace game
