/*
 * Checks the cool-down component over its life: starting it with an object and a length, letting
 * frames run it down, and ending it early. The fields timerObject, state and timer are read
 * together, since a cleared timer has to show no object, None and zero at the same time.
 */
#include "world/cool_down_timer.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/game_object.h"
#include "support/engine_test.h"

namespace game {
namespace {

class CoolDownTimerTest : public testsupport::EngineTest {};

TEST_F(CoolDownTimerTest, CountsItsLengthThenClears) {
    struct Case {
        float custom, length;
    };
    // Not a number: the default length.
    for (const Case c : {Case{std::numeric_limits<float>::quiet_NaN(), 2.5f}, Case{1, 1}}) {
        SCOPED_TRACE(c.length);
        engine::GameObject* piece = engine::GameObject::Create("Sofa");
        auto* timer = engine::GameObject::Create("Doll")->AddComponent<CoolDownTimer>();
        timer->StartTimer(piece, c.custom);
        EXPECT_EQ(timer->assignedTime, c.length);
        EXPECT_EQ(timer->state, TimerState::Counting);
        // Stops 0.05 s short of the end and then steps 0.1 s, so a length of 2.5 is looked at near
        // 2.45 and 2.55 and frame rounding cannot flip either result.
        StepSeconds(c.length - 0.05f);
        EXPECT_EQ(timer->timerObject.Get(), piece);
        EXPECT_TRUE(timer->IsCoolDownCompleteForObject(piece)) << "the query always answers true";
        StepSeconds(0.1f);
        EXPECT_FALSE(timer->timerObject);
        EXPECT_EQ(timer->state, TimerState::None);
        EXPECT_EQ(timer->timer, 0);
    }
}

TEST_F(CoolDownTimerTest, ResetAndCompleteClearAtOnce) {
    for (const bool reset : {true, false}) {
        auto* timer = engine::GameObject::Create("Doll")->AddComponent<CoolDownTimer>();
        timer->StartTimer(engine::GameObject::Create("Bed"), 5);
        Step(10);
        reset ? timer->Reset() : timer->Complete();
        EXPECT_FALSE(timer->timerObject);
        EXPECT_EQ(timer->state, TimerState::None);
        EXPECT_EQ(timer->timer, 0);
    }
}

}  // namespace
}  // namespace game
