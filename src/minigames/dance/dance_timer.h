#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Image;
class Slider;
}  // namespace engine

namespace game {

class DanceGameController;

// The dance game's 20 s clock: it runs only in pattern mode, gains a share of the full time per
// finished pattern (never above the full time) and a second per correct freestyle move, and shows
// the move hint after 4 s of pattern time without a correct tap. Running out ends the game.
//
// Awake: `instance`, the clock full, the ticking flag cleared, the particle pool started. Update:
// the countdown, the bar and the hint. The refill and flashes are routines and tweens of this
// component. Main thread only.
class DanceTimer : public engine::Component {
public:
    static engine::Handle<DanceTimer> instance;
    // The last 7 s (TimerController::clockTickingTime) are running. Process state.
    static bool isClockTicking;
    static constexpr float defaultHintTime = 4.0f;

    float initialTime = 20;
    float timePercentBonus = 25;
    float timeLeft = -1;
    engine::Handle<engine::Slider> timerSlider;
    engine::Handle<DanceGameController> danceGameController;
    engine::Handle<engine::GameObject> timerFX;
    std::vector<engine::Handle<engine::GameObject>> timerParticlesPool;
    engine::Color addTimeColor{1, 0.85f, 0.2f, 1};
    engine::Handle<engine::Image> fillImage;
    bool gameOver = false;
    float fadeInTime = 3;
    float hintTimer = defaultHintTime;
    bool isPartialRestart = false;

    // percent <= 0 means timePercentBonus. The clock gains percent of the full time, at most up to
    // the full time, and never loses time (the clock may stand above the full time after freestyle).
    void AddTimeBonus(float percent, bool partialRestart);
    void AddTimeSeconds(int seconds);
    void PartialRestart(float percentTimeRestore);
    void PlayTimerFX();
    void ChangeBackgroundColor();
    void UpdateSlider();
    engine::Routine ColorLerpIn(int count);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::RoutineHandle flash_;
};

}  // namespace game
