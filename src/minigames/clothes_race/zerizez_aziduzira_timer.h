#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The race's clock. While running, the time left at game time t is maxTime - (t - startTime); a
// pause stores it in timeLeft and a resume counts on from there. Gains are tweened into maxTime
// (and may hold the clock while they fill); the time left never rises above the start value + 0.3 s.
class ZerizezAziduziraTimer : public engine::Component {
public:
    engine::Color addTimeColor{1, 0.85f, 0.2f, 1};
    engine::Handle<engine::Text> timerText;
    engine::Handle<engine::Image> fillImage;
    std::function<void()> handleTimerEndEvent;
    engine::Color originalColor = engine::Color::White();
    float startTime = 0;
    float maxTime = 0;
    float timeLeft = 0;
    float totalTime = 0;
    float totalMaxTime = 0;
    float fadeInTime = 2;
    bool isInit = false;
    bool paused = false;
    bool waitForFillComplete = false;

    void Init(float maxTime, std::function<void()> handleTimerEndEvent);
    bool isPaused() const { return paused; }
    // The time left now (the stored value while paused).
    float TimeLeft() const;
    // Pausing a paused clock, or resuming a running one, changes nothing.
    void PauseTimer(bool pause);
    void AddTime(float extraTime, bool waitForFillComplete);
    void AddTimeWithoutAnimation(float extraTime);
    void SubtractTime(float extraTime);
    void ContinueForAd(float extraTime);
    engine::Routine ColorLerpIn(int count);
    // Sets the bar of the rule keeper from a time left.
    void SetBar(float secondsLeft);
    // The clock's text for a time left: whole seconds, two digits at least, never below zero.
    static std::string FormatSeconds(float secondsLeft);

    void Update() override;

    // Bar flashes started so far (each ColorLerpIn pass counts one).
    int flashCount() const { return flashCount_; }

private:
    void LogTimes() const;
    int flashCount_ = 0;
};

}  // namespace game
