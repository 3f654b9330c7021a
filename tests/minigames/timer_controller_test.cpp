/*
 * Runs the countdown clock frame by frame and checks its colour, scale and ticking sound. From
 * seven seconds down the clock cycles through its colours, beats and ticks; above that it stops
 * ticking and fades back to white at its own scale. The remaining time is passed in with each
 * call, while the pace of the colours comes from the length of the frame. The fixture wires the
 * clock up inactive and then wakes it.
 */
#include "minigames/framework/timer_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;

class ClockTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Clock");
        // Kept inactive until the images and the sound are assigned, because on waking the
        // controller records the clock's scale, which the beat is measured from and returns to.
        root->SetActive(false);
        timer = root->AddComponent<TimerController>();
        GameObject* bg = GameObject::Create("Background", root->transform());
        timer->timerBg = bg->AddComponent<engine::Image>();
        GameObject* clock = GameObject::Create("ClockImage", root->transform());
        // A scale other than 1 shows that the beat multiplies the clock's own scale: 2 times 1.2
        // gives the 2.4 expected below.
        clock->transform()->SetLocalScale({2, 2, 1});
        timer->clockObject = clock->AddComponent<engine::Image>();
        ticking = clock->AddComponent<engine::AudioSource>();
        ticking->loop = true;
        ticking->SetEnabled(false);
        timer->timerAudio = ticking;
        root->SetActive(true);
    }
    // One frame of dt seconds, then the game's clock call with `left` seconds on it.
    void Frame(float left, float dt = kFrame) {
        // The frame comes first, so that ChangeBackgroundColor works with the length of this frame
        // and not of the one before.
        Step(1, dt);
        timer->ChangeBackgroundColor(left);
    }
    Color32 ClockColour() const { return timer->clockObject->color; }
    float ClockScale() const { return timer->clockObject->transform()->localScale().x; }

    TimerController* timer = nullptr;
    engine::AudioSource* ticking = nullptr;
};

TEST_F(ClockTest, InTheLastSevenSecondsItTicksAndCyclesPurpleRedWhiteEveryStep) {
    EXPECT_EQ(TimerController::instance.Get(), timer);
    EXPECT_EQ(timer->originalClockScale.x, 2);
    // Together with the 7.0 below this fixes the limit: 7.5 does not tick, exactly 7 does.
    Frame(7.5f);
    EXPECT_FALSE(ticking->enabled());
    // A frame as long as the colour step lands on each colour in turn.
    Frame(7.0f, 0.3f);
    EXPECT_TRUE(ticking->enabled());
    EXPECT_EQ(ClockColour(), Color32(65, 0, 133, 255));
    EXPECT_EQ(Color32(timer->timerBg->color), Color32(65, 0, 133, 255));
    EXPECT_FLOAT_EQ(ClockScale(), 2.4f) << "beats up to 1.2 times";
    Frame(6.7f, 0.3f);
    EXPECT_EQ(ClockColour(), Color32(229, 85, 85, 255));
    // The beat turns round with each colour: up to 2.4 during the first step, back to 2 during the
    // second.
    EXPECT_FLOAT_EQ(ClockScale(), 2);
    Frame(6.4f, 0.3f);
    EXPECT_EQ(ClockColour(), Color32(255, 255, 255, 255));
    Frame(6.1f, 0.3f);
    EXPECT_EQ(ClockColour(), Color32(65, 0, 133, 255)) << "round again";
}

TEST_F(ClockTest, ALongFrameStopsAtTheColourInsteadOfOvershooting) {
    Frame(5.0f, 0.6f);  // twice the colour step
    EXPECT_EQ(ClockColour(), Color32(65, 0, 133, 255));
    const Color c = timer->clockObject->color;
    // From white to purple, green runs from 1 to 0. At twice the step, a fraction that was not
    // held at 1 would give 1 + 2 * (0 - 1) = -1.
    EXPECT_GE(c.g, 0);
    EXPECT_LE(c.r, 1);
}

TEST_F(ClockTest, AboveSevenSecondsTheTickingStopsAndTheClockSettlesOnExactWhite) {
    Frame(7.0f);
    Frame(6.9f);
    ASSERT_TRUE(ticking->enabled());
    ASSERT_NE(timer->clockObject->color, Color::White());
    Frame(7.01f);
    EXPECT_FALSE(ticking->enabled());
    int frames = 1;
    // Compares for exact equality, so a fade that only came close to white would run into the cap
    // of 600 frames.
    while (timer->clockObject->color != Color::White() && frames < 600) {
        Frame(7.01f);
        ++frames;
    }
    EXPECT_EQ(timer->clockObject->color, Color::White());
    EXPECT_EQ(timer->timerBg->color, Color::White());
    EXPECT_FLOAT_EQ(ClockScale(), 2);
    EXPECT_LT(frames, 200);
    const int index = timer->colorIndex;
    Frame(8);
    EXPECT_EQ(timer->colorIndex, index) << "nothing more to do once white";
}

TEST_F(ClockTest, PausingRemembersWhetherItTicked) {
    // This first pair runs before the clock has ever ticked, so a plain "unpause means on" would
    // fail here.
    timer->PauseTimerSound(true);
    timer->PauseTimerSound(false);
    EXPECT_FALSE(ticking->enabled()) << "off stays off";
    Frame(3);
    timer->PauseTimerSound(true);
    EXPECT_FALSE(ticking->enabled());
    timer->PauseTimerSound(false);
    EXPECT_TRUE(ticking->enabled());
    // Unlike the fade above seven seconds, the reset acts at once: sound off, exact white and the
    // original scale without another frame.
    timer->ResetClockColor();
    EXPECT_FALSE(ticking->enabled());
    EXPECT_EQ(timer->clockObject->color, Color::White());
    EXPECT_FLOAT_EQ(ClockScale(), 2);
}

TEST_F(ClockTest, ThePulseSwellsAndReturnsToTheClocksScale) {
    timer->PlayPulsateEffect();
    StepSeconds(0.15f);
    EXPECT_NEAR(ClockScale(), 1.015f, 0.01f);
    // With the 0.15 seconds before, 0.55 seconds have passed; by then the pulse is over and the
    // scale is exactly 2 again.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(ClockScale(), 2);
}

TEST_F(ClockTest, NoColoursIsASceneErrorAndTheEffectIsSkipped) {
    GameObject* other = GameObject::Create("OtherClock");
    other->SetActive(false);
    auto* broken = other->AddComponent<TimerController>();
    // A new controller brings colours of its own, so they are removed before SetActive wakes it
    // and it checks them.
    broken->colors.clear();
    other->SetActive(true);
    EXPECT_TRUE(LogContains("[error] TimerController: the clock needs colours"));
    Step();
    broken->ChangeBackgroundColor(1);  // no crash, nothing to do
}

}  // namespace
}  // namespace game
