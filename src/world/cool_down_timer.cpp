#include "world/cool_down_timer.h"

#include <cmath>

#include "engine/core/time.h"

namespace game {

void CoolDownTimer::StartTimer(engine::GameObject* obj, float customTimeValue) {
    assignedTime = std::isnan(customTimeValue) ? time : customTimeValue;
    timerObject = obj;
    // A restart counts the new length from zero, not from what an earlier piece left.
    timer = 0;
    state = TimerState::Counting;
}

void CoolDownTimer::Reset() {
    timerObject.Reset();
    state = TimerState::None;
    timer = 0;
}

void CoolDownTimer::Complete() { Reset(); }

bool CoolDownTimer::IsCoolDownCompleteForObject(engine::GameObject*) const { return true; }

void CoolDownTimer::Update() {
    if (state != TimerState::Counting) return;
    timer += engine::Time::deltaTime();
    if (timer >= assignedTime) Reset();
}

}  // namespace game
