/*
 * Drives the look and sound of a countdown clock from the time left that the caller passes in.
 * ChangeBackgroundColor does the main work: in the last clockTickingTime seconds it blends clock
 * and background through `colors` and beats the scale, and before that it blends them back to
 * white and to the scale Awake stored. Blends start from what the images show now, so no start
 * values are kept between frames. The audio source's enabled flag is the record of whether the
 * clock ticks.
 */
#include "minigames/framework/timer_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

namespace game {

engine::Handle<TimerController> TimerController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { TimerController::instance.Reset(); }), true);

constexpr float kBeatScale = 1.2f;
constexpr float kWhiteTolerance = 1.0f / 255.0f;

bool NearWhite(engine::Color c) {
    return 1 - c.r <= kWhiteTolerance && 1 - c.g <= kWhiteTolerance && 1 - c.b <= kWhiteTolerance &&
           1 - c.a <= kWhiteTolerance;
}
}  // namespace

void TimerController::Awake() {
    instance = this;
    if (engine::Image* clock = clockObject.Get()) {
        const engine::Vector3 s = clock->transform()->localScale();
        originalClockScale = {s.x, s.y};
    }
    // Written as !(x > 0) so that NaN fails along with zero and negatives. ChangeBackgroundColor
    // divides by colorDelay and takes a modulo by colors.size(), so it must not run with either
    // one bad.
    if (colors.empty() || !(colorDelay > 0)) {
        engine::Log::Error("TimerController: the clock needs colours and a positive colour step; no colour effect");
        valid_ = false;
    }
}

void TimerController::OnDestroy() {
    // Another controller may have claimed the handle since, so it is cleared only by its current
    // owner.
    if (instance.Get() == this) instance.Reset();
}

bool TimerController::Ticking() const {
    engine::AudioSource* audio = timerAudio.Get();
    return audio && audio->enabled();
}

void TimerController::SetTicking(bool on) {
    if (engine::AudioSource* audio = timerAudio.Get()) {
        if (audio->enabled() != on) audio->SetEnabled(on);
    }
}

void TimerController::SetColor(engine::Color c) {
    if (engine::Image* bg = timerBg.Get()) bg->color = c;
    if (engine::Image* clock = clockObject.Get()) clock->color = c;
}

void TimerController::ScaleTowards(engine::Vector2 target, float fraction) {
    engine::Image* clock = clockObject.Get();
    if (!clock) return;
    engine::Transform* tr = clock->transform();
    const engine::Vector3 s = tr->localScale();
    const engine::Vector2 now = engine::Vector2::Lerp({s.x, s.y}, target, fraction);
    tr->SetLocalScale({now.x, now.y, s.z});
}

void TimerController::ChangeBackgroundColor(float timeLeft) {
    if (!valid_) return;
    const float dt = engine::Time::deltaTime();
    // A long frame must not overshoot the target colour.
    const float f = std::clamp(dt / colorDelay, 0.0f, 1.0f);
    engine::Image* bg = timerBg.Get();
    engine::Image* clock = clockObject.Get();
    if (timeLeft <= clockTickingTime) {
        SetTicking(true);
        colorIndex = std::clamp(colorIndex, 0, static_cast<int>(colors.size()) - 1);
        // Blending from the colour on screen covers a share of what remains each frame: at dt 0.03
        // and colorDelay 0.3 the share is 0.1, and after ten frames about 0.35 of the gap is still
        // open.
        const engine::Color from = bg ? bg->color : (clock ? clock->color : engine::Color::White());
        SetColor(engine::Color::Lerp(from, colors[static_cast<size_t>(colorIndex)], f));
        // While scaleDown is true the clock grows towards 1.2 times its own scale; false brings it
        // back.
        const engine::Vector2 target = scaleDown ? originalClockScale * kBeatScale : originalClockScale;
        ScaleTowards(target, f);
        t += dt;
        if (t >= colorDelay) {
            t = 0;
            colorIndex = (colorIndex + 1) % static_cast<int>(colors.size());
            scaleDown = !scaleDown;
        }
        return;
    }
    if (!clock || clock->color == engine::Color::White()) return;
    SetTicking(false);
    const engine::Color from = bg ? bg->color : clock->color;
    const engine::Color next = engine::Color::Lerp(from, engine::Color::White(), f);
    ScaleTowards(originalClockScale, f);
    if (NearWhite(next) && NearWhite(clock->color)) {
        // Blending only approaches white; land on it so this branch ends.
        SetColor(engine::Color::White());
        ScaleTowards(originalClockScale, 1);
    } else {
        SetColor(next);
    }
}

void TimerController::PauseTimerSound(bool pause) {
    if (pause) {
        // Remembers whether the loop was running, so that resuming does not start a silent one.
        // Pair each pause with a resume: a second pause would record the silence of the first.
        timerAudioEnabled = Ticking();
        SetTicking(false);
    } else if (timerAudioEnabled) {
        SetTicking(true);
    }
}

void TimerController::DisableTimerSound() { SetTicking(false); }

void TimerController::ResetClockColor() {
    // Lands at once instead of blending. colorIndex, t and scaleDown keep their values, so a later
    // countdown goes on from there.
    SetColor(engine::Color::White());
    ScaleTowards(originalClockScale, 1);
    SetTicking(false);
}

void TimerController::PlayPulsateEffect() {
    engine::AudioSource* audio = timerAudio.Get();
    engine::Transform* tr = audio ? audio->transform() : (clockObject ? clockObject->transform() : nullptr);
    if (!tr) return;
    // 1.015 is an absolute scale, not a factor on this one. The pulse takes 0.45 s: 0.15 up, 0.15
    // waiting and 0.15 back.
    const engine::Vector3 before = tr->localScale();
    engine::Handle<engine::Transform> target(tr);
    engine::Tweens::Scale(tr, 1.015f, 0.15f).SetEase(engine::Ease::OutBack).OnComplete([target, before] {
        if (engine::Transform* t = target.Get()) engine::Tweens::Scale(t, before, 0.15f).SetDelay(0.15f);
    });
}

}  // namespace game
