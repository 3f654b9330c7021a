/*
 * Counts `timeLeft` down in pattern mode and ends the game when it reaches zero. Update drains
 * that value, AddTimeBonus and AddTimeSeconds raise it, and the bar, the background colour and the
 * ticking flag are derived from it. `gameOver` and `isPartialRestart` both hold the countdown, the
 * second one until the refill animation is done. The colour flash is a single routine that a new
 * gain of time replaces.
 */
#include "minigames/dance/dance_timer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "minigames/dance/action_click_handler.h"
#include "minigames/dance/dance_game_controller.h"
#include "minigames/dance/pattern_controller.h"
#include "minigames/framework/timer_controller.h"
#include "world/global_variables.h"

namespace game {

engine::Handle<DanceTimer> DanceTimer::instance;
bool DanceTimer::isClockTicking = false;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                     DanceTimer::instance.Reset();
                                                     DanceTimer::isClockTicking = false;
                                                 }),
                                                 true);

float TickingTime() {
    const TimerController* clock = TimerController::instance.Get();
    // Without a timer controller the ticking limit is 7 s.
    return clock ? clock->clockTickingTime : 7.0f;
}
}  // namespace

void DanceTimer::Awake() {
    instance = this;
    timeLeft = initialTime;
    // A replay starts with a calm clock (the flag is process state).
    isClockTicking = false;
    // The configured effect goes to the front of the pool, so PlayTimerFX tries it first.
    if (timerFX) timerParticlesPool.insert(timerParticlesPool.begin(), timerFX);
    UpdateSlider();
}

void DanceTimer::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void DanceTimer::UpdateSlider() {
    // The share of the full time is scaled by fullFillBarValue: 10 of 20 s shows half of it. The
    // 0.001 avoids a division by zero, and the clamp keeps a clock above the full time at a full
    // bar.
    if (engine::Slider* slider = timerSlider.Get())
        slider->SetValue(std::clamp(timeLeft / std::max(0.001f, initialTime) * GlobalVariables::fullFillBarValue, 0.0f, 1.0f));
}

void DanceTimer::Update() {
    // The return also holds the hint timer, so hints count pattern time only.
    if (gameOver || isPartialRestart || PatternController::patternType != PatternType::PATTERNS_MODE) return;
    const float dt = engine::Time::deltaTime();
    timeLeft -= dt;
    UpdateSlider();
    if (timeLeft <= 0) {
        // Set before the call, so later frames return at the top and GameOver runs once per
        // run-out, until PartialRestart clears the flag.
        gameOver = true;
        engine::Log::Info(fmt::format("DanceTimer: time is up at {:.2f} s", engine::Time::time()));
        if (DanceGameController* game = danceGameController.Get()) game->GameOver();
        if (TimerController* clock = TimerController::instance.Get()) clock->DisableTimerSound();
    } else {
        ChangeBackgroundColor();
    }
    if (hintTimer <= 0) {
        // The large value keeps the hint from being requested again on every following frame.
        hintTimer = 100;
        if (ActionClickHandler* handler = ActionClickHandler::instance.Get()) handler->ShowHint();
    } else {
        hintTimer -= dt;
    }
    // Worked out anew on each counted frame, so a bonus that lifts the clock back over the limit
    // clears the flag.
    isClockTicking = timeLeft < TickingTime();
}

void DanceTimer::ChangeBackgroundColor() {
    if (PatternController::patternType != PatternType::PATTERNS_MODE) return;
    if (TimerController* clock = TimerController::instance.Get()) clock->ChangeBackgroundColor(timeLeft);
}

void DanceTimer::AddTimeBonus(float percent, bool partialRestart) {
    // Holds the countdown until the refill tween below completes.
    if (partialRestart) isPartialRestart = true;
    if (TimerController* clock = TimerController::instance.Get()) clock->PlayPulsateEffect();
    if (percent <= 0) percent = timePercentBonus;
    // Up to the full clock, and never a loss when freestyle has lifted the clock above it.
    const float bonus = std::max(0.0f, std::min(percent * initialTime / 100, initialTime - timeLeft));
    // At 18 of 20 s, 25 percent would be 5 s but only 2 s are added. At 23 s the room left is -3,
    // which becomes 0.
    timeLeft += bonus;
    if (partialRestart) {
        engine::Slider* slider = timerSlider.Get();
        const float end = std::clamp(timeLeft / std::max(0.001f, initialTime), 0.0f, 1.0f);
        engine::Handle<engine::Slider> handle(slider);
        engine::Handle<DanceTimer> self(this);
        // The bar climbs from empty for 0.85 s while `timeLeft` already has its final value; the
        // clock runs again only from OnComplete.
        engine::Tweens::Value(0.0f, end, 0.85f,
                              [handle](float v) {
                                  if (engine::Slider* s = handle.Get()) s->SetValue(v);
                              })
            .SetTarget(static_cast<const engine::Object*>(this))
            .OnComplete([self] {
                if (DanceTimer* t = self.Get()) t->isPartialRestart = false;
            });
    } else {
        UpdateSlider();
    }
    // The old flash is stopped first, or two routines would write the fill colour at the same
    // time.
    StopRoutine(flash_);
    flash_ = StartRoutine(ColorLerpIn(1));
}

void DanceTimer::PartialRestart(float percentTimeRestore) {
    // Starting from 0 makes the bonus equal to the requested share: 100 percent of 20 s gives 20
    // s. A request of 0 or less ends up as timePercentBonus.
    timeLeft = 0;
    AddTimeBonus(std::clamp(percentTimeRestore, 0.0f, 100.0f), true);
    gameOver = false;
}

void DanceTimer::AddTimeSeconds(int seconds) {
    if (seconds <= 0) return;
    const float from = timeLeft;
    engine::Handle<DanceTimer> self(this);
    StopAllRoutines();
    // The time is added at 10 s per second, so 5 s take half a second. There is no cap here, which
    // is how the clock can rise above `initialTime`.
    engine::Tweens::Value(from, from + static_cast<float>(seconds), static_cast<float>(seconds) / 10,
                          [self](float v) {
                              if (DanceTimer* t = self.Get()) {
                                  t->timeLeft = v;
                                  t->UpdateSlider();
                              }
                          })
        .SetTarget(static_cast<const engine::Object*>(this));
    flash_ = StartRoutine(ColorLerpIn(2));
    engine::Log::Info(fmt::format("DanceTimer: {} s for freestyle moves", seconds));
}

void DanceTimer::PlayTimerFX() {
    for (auto& handle : timerParticlesPool) {
        engine::GameObject* fx = handle.Get();
        // An inactive effect counts as free for reuse.
        if (fx && !fx->activeSelf()) {
            fx->SetActive(false);
            fx->SetActive(true);
            return;
        }
    }
    // Every effect is playing: one more joins the pool, like the first.
    engine::GameObject* first = timerFX.Get();
    if (!first) return;
    engine::GameObject* copy = engine::GameObject::Create(first->name, first->transform()->parent());
    copy->transform()->SetLocalPosition(first->transform()->localPosition());
    copy->SetActive(true);
    timerParticlesPool.emplace_back(copy);
}

engine::Routine DanceTimer::ColorLerpIn(int count) {
    for (int i = 0; i < count; ++i) {
        // `t` grows by 0.1 per frame and not by elapsed time, so fadeInTime is no duration in
        // seconds: a value of 3 takes about 30 frames each way.
        for (float t = 0.01f; t < fadeInTime; t += 0.1f) {
            // The image is looked up again after each wait, as it can be destroyed between frames.
            if (engine::Image* fill = fillImage.Get())
                fill->color = engine::Color::Lerp(engine::Color::White(), addTimeColor, t / fadeInTime);
            co_await engine::NextFrame{};
        }
        // The loop stops just short of the end, near 2.91 of 3, so the exact colour is set here.
        if (engine::Image* fill = fillImage.Get()) fill->color = addTimeColor;
        for (float t = 0.01f; t < fadeInTime; t += 0.1f) {
            if (engine::Image* fill = fillImage.Get())
                fill->color = engine::Color::Lerp(addTimeColor, engine::Color::White(), t / fadeInTime);
            co_await engine::NextFrame{};
        }
        if (engine::Image* fill = fillImage.Get()) fill->color = engine::Color::White();
        co_await engine::WaitForSeconds{0.15f};
    }
}

}  // namespace game
