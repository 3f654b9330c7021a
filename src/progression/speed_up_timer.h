#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Timer;

// One line of the speed-up offer: the time left and a bar filled with the part that has passed.
// It has no behaviour of its own.
class TimerCanvas : public engine::Component {
public:
    engine::Handle<engine::Text> timeLeft;
    engine::Handle<engine::Image> progressBar;  // filled horizontally
};

// The two lines of the speed-up offer (the popup binds it to a ball once): the time left now, and
// the time left after the 20 minutes an ad skips. A snapshot: nothing refreshes it.
class SpeedUpTimer : public engine::Component {
public:
    static constexpr double kSkipSeconds = 1200;

    engine::Handle<TimerCanvas> timer;
    engine::Handle<TimerCanvas> timerSpeedUp;
    float speedUpTime = 15;  // read by nothing

    void Init(const Timer* ballTimer);
};

}  // namespace game
