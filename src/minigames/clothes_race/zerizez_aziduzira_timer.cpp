/*
 * Counts a race's time down and shows it as a bar, a text and colour flashes. Init arms the clock;
 * from then on Update works out the time left each frame, reports it to the mode object or fires
 * the end handler, and redraws bar and text. Gains and losses don't touch a counter: they move
 * maxTime, so the next Update sees them by itself. Update does nothing before Init, while paused,
 * after the game has ended or once the clock has run out, until Init or ContinueForAd sets isInit
 * again.
 */
#include "minigames/clothes_race/zerizez_aziduzira_timer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"
#include "world/developer_keys.h"
#include "world/global_variables.h"

namespace game {
using engine::Tweens;
using Mode = ZerizezAziduziraModeTimerSingleItem;

// The value is rounded, not cut: 4.4 gives "04s" and 0.3 gives "00s" although the clock still has
// time to run.
std::string ZerizezAziduziraTimer::FormatSeconds(float secondsLeft) {
    const float a = std::max(secondsLeft, 0.0f);
    return fmt::format("{:02.0f}s", a);
}

float ZerizezAziduziraTimer::TimeLeft() const {
    if (paused) return timeLeft;
    return maxTime - (engine::Time::time() - startTime);
}

void ZerizezAziduziraTimer::Init(float seconds, std::function<void()> handler) {
    Tweens::Kill(transform());
    transform()->SetLocalScale(engine::Vector3::Zero());
    Tweens::Scale(transform(), 1, 0.3f).SetEase(engine::Ease::OutBack);
    // The extra 0.3 s pays for the scale-up tween above, so 60 seconds asked for gives 60.3.
    // totalTime stays at that value as the bar's full mark, while maxTime moves with every gain
    // and loss.
    maxTime = totalTime = seconds + 0.3f;
    totalMaxTime = totalTime + 1.5f;
    startTime = engine::Time::time();
    timerText = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (engine::Text* text = timerText.Get()) originalColor = text->color;
    handleTimerEndEvent = std::move(handler);
    paused = false;
    waitForFillComplete = false;
    isInit = true;
}

void ZerizezAziduziraTimer::PauseTimer(bool pause) {
    if (pause == paused) return;
    if (pause) {
        // Must run before paused is set, because TimeLeft() returns the stored value once the
        // clock is paused. With maxTime 60.3, started at 100 and paused at 110, it stores 50.3; a
        // resume at 200 then sets maxTime to 50.3 and startTime to 200, so the 90 s in between
        // cost nothing.
        timeLeft = TimeLeft();
        paused = true;
    } else {
        maxTime = timeLeft;
        startTime = engine::Time::time();
        paused = false;
    }
}

void ZerizezAziduziraTimer::SetBar(float secondsLeft) {
    Mode* mode = Mode::instance.Get();
    if (!mode) return;
    engine::Slider* slider = mode->slider.Get();
    // totalTime is the divisor below and is 0 until Init has run.
    if (!slider || totalTime <= 0) return;
    slider->SetValue(
        engine::Mathf::Clamp(secondsLeft / totalTime * GlobalVariables::fullFillBarValue, 0.0f, 1.0f));
}

void ZerizezAziduziraTimer::LogTimes() const {
    engine::Log::Info(fmt::format("max time: {} timeLeft: {}", maxTime, timeLeft));
}

void ZerizezAziduziraTimer::Update() {
    if (!isInit || Mode::isGameEnded || paused) return;
    float a = TimeLeft();
    // Trims a gain that overshoots the full clock. The surplus is taken out of maxTime itself, not
    // just out of the shown value, so it can't be used up later as hidden time.
    if (a > totalTime) {
        maxTime -= a - totalTime;
        a = totalTime;
    }
    // While a gain that holds the clock is filling, neither the end of time nor the mode's clock
    // callback is handled; the bar and text below still follow the fill.
    if (!waitForFillComplete) {
        if (a <= 0) {
            // Cleared before the handler runs, so the end fires once, and a handler that starts
            // the clock again keeps its own isInit.
            isInit = false;
            if (Mode* mode = Mode::instance.Get()) mode->StopClockTicking();
            if (handleTimerEndEvent) handleTimerEndEvent();
            // The handler may have left the scene.
            if (!gameObject() || IsPendingDestroy()) return;
        } else if (Mode* mode = Mode::instance.Get()) {
            mode->ClockChanged(a);
        }
    }
    SetBar(a);
    if (engine::Text* text = timerText.Get()) text->text = FormatSeconds(a);

    if (DeveloperKeys::On()) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Q)) AddTime(3, false);
        if (engine::Input::GetKeyDown(engine::KeyCode::W)) timeLeft -= 3;
    }
}

void ZerizezAziduziraTimer::AddTime(float extra, bool waitForFill) {
    if (!waitForFill)
        if (Mode* mode = Mode::instance.Get()) mode->ClockBeat();
    waitForFillComplete = waitForFill;
    const float now = engine::Time::time();
    // The cap grows by the time already elapsed because maxTime counts from startTime. With
    // totalMaxTime 61.8 and 10 s elapsed the cap is 71.8, which still means at most 61.8 s left.
    const float target = engine::Mathf::Clamp(maxTime + extra, 0.0f, totalMaxTime + (now - startTime));
    engine::Handle<ZerizezAziduziraTimer> self(this);
    Tweens::Kill(this);
    // The fill lasts a tenth of the gain, within 0.05 to 0.5 s: 3 s take 0.3 s, and 8 s take 0.5
    // s.
    Tweens::Value(maxTime, target, engine::Mathf::Clamp(extra / 10, 0.05f, 0.5f),
                  [self](float v) {
                      ZerizezAziduziraTimer* t = self.Get();
                      if (!t) return;
                      t->maxTime = v;
                      // Moving the start along with the clock keeps the elapsed time at zero, so
                      // the time left equals v during the fill.
                      if (t->waitForFillComplete) t->startTime = engine::Time::time();
                  })
        .SetEase(engine::Ease::InQuad)
        .SetTarget(this)
        .OnComplete([self] {
            if (ZerizezAziduziraTimer* t = self.Get()) t->waitForFillComplete = false;
        });
    if (engine::Text* text = timerText.Get()) {
        engine::Transform* tt = text->transform();
        Tweens::Kill(tt);
        Tweens::Scale(tt, 1.05f, 0.2f);
        Tweens::Scale(tt, 1, 0.2f).SetDelay(0.2f);
        text->color = engine::Color(GlobalVariables::correctColor);
        engine::Handle<engine::Text> h(text);
        engine::Color back = originalColor;
        // Puts back the colour Init remembered, not the current one, which may still be the tint
        // of an earlier gain or loss.
        Tweens::DelayedCall(0.4f, [h, back] {
            if (engine::Text* t = h.Get()) t->color = back;
        }).SetTarget(text);
    }
    // A paused clock resumes from timeLeft, so the gain has to be added there too; Update is not
    // running, so the bar is set here.
    if (Mode::instance && paused) {
        timeLeft += extra;
        LogTimes();
        SetBar(timeLeft);
    }
    StartRoutine(ColorLerpIn(extra > 4 ? 2 : 1));
}

void ZerizezAziduziraTimer::AddTimeWithoutAnimation(float extra) {
    const float now = engine::Time::time();
    maxTime = engine::Mathf::Clamp(maxTime + extra, 0.0f, totalMaxTime + (now - startTime));
    startTime = now;
    timeLeft += extra;
    LogTimes();
    SetBar(timeLeft);
}

void ZerizezAziduziraTimer::SubtractTime(float extra) {
    // Takes effect at once without a tween; if this uses up the time, the next Update finds it and
    // ends the clock.
    maxTime -= extra;
    engine::Text* text = timerText.Get();
    if (!text) return;
    engine::Transform* tt = text->transform();
    Tweens::Kill(tt);
    Tweens::Scale(tt, 0.9f, 0.1f);
    Tweens::Scale(tt, 1, 0.1f).SetDelay(0.1f);
    text->color = engine::Color(GlobalVariables::wrongColor);
    engine::Handle<engine::Text> h(text);
    engine::Color back = originalColor;
    Tweens::DelayedCall(0.2f, [h, back] {
        if (engine::Text* t = h.Get()) t->color = back;
    }).SetTarget(text);
}

void ZerizezAziduziraTimer::ContinueForAd(float extra) {
    startTime = engine::Time::time();
    // Update cleared this when the time ran out. The filling flag passed to AddTime then holds
    // back the end check until the fill completes.
    isInit = true;
    AddTime(extra, true);
}

engine::Routine ZerizezAziduziraTimer::ColorLerpIn(int count) {
    const engine::Color white = engine::Color::White();
    auto lerp = [](engine::Color a, engine::Color b, float f) {
        f = engine::Mathf::Clamp01(f);
        return engine::Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                             a.a + (b.a - a.a) * f);
    };
    for (int i = 0; i < count; ++i) {
        ++flashCount_;
        // Steps by frames, not by seconds: with fadeInTime 2, t runs from 0.01 to 1.91, which is
        // 20 frames each way. The image is looked up again on every step because it may be gone
        // after a wait.
        for (float t = 0.01f; t < fadeInTime; t += 0.1f) {
            if (engine::Image* fill = fillImage.Get()) fill->color = lerp(white, addTimeColor, t / fadeInTime);
            co_await engine::NextFrame{};
        }
        if (engine::Image* fill = fillImage.Get()) fill->color = addTimeColor;
        for (float t = 0.01f; t < fadeInTime; t += 0.1f) {
            if (engine::Image* fill = fillImage.Get()) fill->color = lerp(addTimeColor, white, t / fadeInTime);
            co_await engine::NextFrame{};
        }
        if (engine::Image* fill = fillImage.Get()) fill->color = white;
        co_await engine::WaitForSeconds{0.15f};
    }
}

}  // namespace game
