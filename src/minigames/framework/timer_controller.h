#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace game {

// Decorates a minigame's countdown clock in its last seconds: the ticking loop, a purple-red-white
// colour cycle and a beating scale; and a short pulse on demand. The clock's time belongs to the
// minigame, which calls ChangeBackgroundColor every frame.
//
// Awake claims `instance` and takes the clock's scale; it checks the scene data (colours and the
// colour step), and a bad value switches the colour effect off with an error line. Main thread only.
class TimerController : public engine::Component {
public:
    // Process state (reset with it).
    static engine::Handle<TimerController> instance;

    engine::Handle<engine::Image> clockObject;
    engine::Handle<engine::AudioSource> timerAudio;  // the ticking loop, on the clock's object
    float clockTickingTime = 7;
    engine::Handle<engine::Image> timerBg;
    bool timerAudioEnabled = false;
    engine::Vector2 originalClockScale{1, 1};
    float colorDelay = 0.3f;
    int colorIndex = 0;
    float t = 0;
    bool scaleDown = true;
    std::vector<engine::Color32> colors{{65, 0, 133, 255}, {229, 85, 85, 255}, {255, 255, 255, 255}};

    void ChangeBackgroundColor(float timeLeft);
    void PauseTimerSound(bool pause);
    void DisableTimerSound();
    void ResetClockColor();
    void PlayPulsateEffect();

    void Awake() override;
    void OnDestroy() override;

private:
    void SetTicking(bool on);
    bool Ticking() const;
    void SetColor(engine::Color c);
    void ScaleTowards(engine::Vector2 target, float fraction);
    bool valid_ = true;
};

}  // namespace game
