#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

enum class TimerState { None = 0, Counting, Completed };

// A doll's cool-down after it leaves a piece of furniture: the furniture starts it with itself as
// `timerObject` and compares that before taking the doll again through its trigger. Counts in
// Update; the doll resets it when picked up.
class CoolDownTimer : public engine::Component {
public:
    float time = 2.5f;  // default length
    float timer = 0;
    float assignedTime = 0;
    TimerState state = TimerState::None;
    engine::Handle<engine::GameObject> timerObject;
    int spawnType = 0;  // not used

    // `customTimeValue` NaN: the default `time`.
    void StartTimer(engine::GameObject* obj, float customTimeValue);
    void Reset();
    void Complete();
    // Always true: only the furniture's own timerObject comparison holds a doll back.
    bool IsCoolDownCompleteForObject(engine::GameObject* obj) const;

    void Update() override;
};

}  // namespace game
