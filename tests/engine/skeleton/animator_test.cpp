/*
 * Runs an Animator on a small four-state controller and checks which states it enters and which
 * event methods it calls, in order. The fixture builds the controller, hands it to the component
 * and registers handlers that write to one shared list; the tests then advance time by hand or
 * through frames and compare that list and the current state. Reading the list empties it, so a
 * check covers only what was called since the previous read. Which step an event falls in depends
 * on where the steps begin and end, so changing a step size can change the expected calls.
 */
#include "engine/skeleton/animator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = std::make_shared<AnimatorController>();
        // The intro: a main state that holds the house back, then an idle loop.
        controller->AddState("zad_full_4", 2.0f, false, "outro")
            .AddState("outro", 1.0f, true)
            .AddState("jump", 0.5f, false, "zad_full_4")
            .AddState("end", 0.25f)
            .AddEvent("zad_full_4", 0, "Begin")
            .AddEvent("zad_full_4", 0.5f, "PlayIntroSound", "jingle")
            .AddEvent("zad_full_4", 2.0f, "Finished")
            .AddEvent("outro", 0.5f, "Blink")
            .AddTransition("", "Jump", "jump")
            .AddTransition("jump", "End", "end");
        // The object's name appears in the animator's warnings, and the tests match it there as
        // "Animator 'intro'".
        go = GameObject::Create("intro");
        animator = go->AddComponent<Animator>();
        // The first test reads the default state without advancing first, so assigning the
        // controller must be enough for the animator to report it.
        animator->controller = controller;
        for (const char* method : {"Begin", "PlayIntroSound", "Finished", "Blink"})
            animator->AddEventHandler(method, [this, method](const std::string& arg) {
                // An event with an argument is recorded as "PlayIntroSound(jingle)", one without
                // as the bare method name. The lambda copies the method pointer because the loop
                // variable is gone by the time a handler runs.
                calls.push_back(arg.empty() ? std::string(method) : std::string(method) + "(" + arg + ")");
            });
    }
    std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
    // Joins the calls with single spaces and then clears them, so a test can also call this just
    // to discard earlier ones.
    std::string Calls() {
        std::string out;
        for (auto& c : calls) out += (out.empty() ? "" : " ") + c;
        calls.clear();
        return out;
    }
    // Shared with the animator: an event added here after SetUp still reaches it.
    std::shared_ptr<AnimatorController> controller;
    // Not owned by the fixture. Once a test destroys the object, neither this pointer nor the
    // animator may be used.
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AnimatorTest, StartsInDefaultStateWithTimeLengthAndName) {
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("zad_full_4"));
    EXPECT_FALSE(info.IsName("outro"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    animator->Advance(0.5f);
    // Normalized time is the time played divided by the length: 0.5 s of 2 s is 0.25.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "");  // one layer only
}

// Events fire by the skeleton rules: start instant in, the exact end in the step reaching it.
TEST_F(AnimatorTest, EventsCallTheirMethodsOnceAndTheEndGoesToNext) {
    struct Row {
        float dt;
        const char* calls;
        const char* state;
    };
    // The rows continue one run, so their order matters: the steps end at 0.5, 1.5 and 2.0 s of
    // the main state, then at 0.5, 1.5 and 2.5 s of outro.
    const Row rows[] = {
        {0.5f, "Begin", "zad_full_4"}, {1.0f, "PlayIntroSound(jingle)", "zad_full_4"},
        {0.5f, "Finished", "outro"},  // reaches 2.0 exactly: the end event, then "outro"
        {0.5f, "", "outro"},          // outro's Blink at 0.5 is the end of this step: not yet
        {1.0f, "Blink", "outro"},     // looping: once per loop
        {1.0f, "Blink", "outro"},
    };
    for (const Row& r : rows) {
        animator->Advance(r.dt);
        EXPECT_EQ(Calls(), r.calls) << "after " << r.dt;
        EXPECT_EQ(State(), r.state);
    }
}

TEST_F(AnimatorTest, RestOfStepCarriesIntoTheNextState) {
    animator->Advance(2.6f);  // 2 s of the main state, 0.6 s of outro
    EXPECT_EQ(Calls(), "Begin PlayIntroSound(jingle) Finished Blink");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("outro"));
    // Outro lasts 1 s, so the 0.6 s carried over is also its normalized time. Subtracting 2 from
    // 2.6f leaves a rounding error, hence the tolerance.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
}

TEST_F(AnimatorTest, NonLoopingStateWithoutNextHoldsAndNormalizedTimeGrows) {
    ASSERT_TRUE(animator->Play("end"));
    animator->Advance(0.5f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("end"));
    // 0.5 s in a 0.25 s state gives 2: the value is not clamped to 1 while the state holds.
    EXPECT_FLOAT_EQ(info.normalizedTime, 2.0f);
}

// The steps are short of the ends of the 2 s main state and the 0.5 s jump, so only triggers can
// change the state here.
TEST_F(AnimatorTest, TriggersTakeTransitionsAndStayUntilConsumed) {
    animator->Advance(0.1f);
    animator->SetTrigger("End");  // no transition from zad_full_4: stays set
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "zad_full_4");
    EXPECT_TRUE(animator->IsTriggerSet("End"));

    animator->SetTrigger("Jump");  // from any state
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    EXPECT_TRUE(animator->IsTriggerSet("End"));  // one transition per update

    animator->Advance(0.1f);  // now End applies from "jump"
    EXPECT_EQ(State(), "end");
    EXPECT_FALSE(animator->IsTriggerSet("End"));

    animator->SetTrigger("Jump");
    // The "Jump" transition applies from any state, so without this reset the next update would
    // leave "end".
    animator->ResetTrigger("Jump");
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "end");
}

TEST_F(AnimatorTest, JumpStateReturnsToMainAndReplaysItsEvents) {
    animator->Advance(1.0f);
    // Discards the calls of the first second, so that the later check sees only the replay.
    Calls();
    animator->SetTrigger("Jump");
    animator->Advance(0.6f);  // 0.5 s of jump, then 0.1 s of zad_full_4 from its start
    EXPECT_EQ(State(), "zad_full_4");
    EXPECT_EQ(Calls(), "Begin");
}

TEST_F(AnimatorTest, PlayEntersStateAndUnknownStateIsRefused) {
    EXPECT_TRUE(animator->Play("outro", 0, 0.25f));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FALSE(animator->Play("missing"));
    EXPECT_TRUE(LogContains("[warning] Animator 'intro': no state 'missing' on layer 0"));
    // A refused Play leaves the running state as it was.
    EXPECT_EQ(State(), "outro");
}

TEST_F(AnimatorTest, HandlerPlayingAnotherStateDropsTheRestOfTheStep) {
    // This is a second handler for the method; the fixture's own one still records the call.
    animator->AddEventHandler("PlayIntroSound", [this](const std::string&) { animator->Play("end"); });
    animator->Advance(3.0f);
    EXPECT_EQ(Calls(), "Begin PlayIntroSound(jingle)");  // no Finished
    EXPECT_EQ(State(), "end");
    // The event comes at 0.5 s of a 3 s step, and none of the remaining 2.5 s is spent in "end".
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, MissingHandlerWarnsAndRemovedHandlerIsNotCalled) {
    auto id = animator->AddEventHandler("Begin", [this](const std::string&) { calls.push_back("second"); });
    EXPECT_TRUE(animator->RemoveEventHandler(id));
    // An id works once. Removing it leaves the fixture's own "Begin" handler in place.
    EXPECT_FALSE(animator->RemoveEventHandler(id));
    controller->AddEvent("outro", 0.1f, "Nobody");
    // 2 s of the main state and 0.2 s of outro: past "Nobody" at 0.1 s but short of "Blink" at 0.5
    // s.
    animator->Advance(2.2f);
    EXPECT_EQ(Calls(), "Begin PlayIntroSound(jingle) Finished");
    EXPECT_TRUE(
        LogContains("[warning] Animator 'intro': no handler for event method 'Nobody' of state 'outro'"));
}

TEST_F(AnimatorTest, ControllerMistakesAreLoggedAndIgnored) {
    AnimatorController c;
    c.AddState("a", 1).AddState("a", 2);
    // State "b" was never added, so the event, the transition and the default that name it are all
    // refused. "Late" at 1.5 s misses the 1 s state because the second "a" did not replace the
    // first.
    c.AddEvent("a", 1.5f, "Late").AddEvent("b", 0, "X").AddTransition("a", "T", "b").SetDefaultState("b");
    EXPECT_EQ(c.states().size(), 1u);
    EXPECT_FLOAT_EQ(c.FindState("a")->length, 1.0f);
    EXPECT_TRUE(c.FindState("a")->events.empty());
    EXPECT_TRUE(c.transitions().empty());
    // With no valid choice made, the first state added is the default; the fixture relies on this
    // too.
    EXPECT_EQ(c.defaultState()->name, "a");
    EXPECT_TRUE(LogContains("[error] AnimatorController: state 'a' is empty or already added"));
    EXPECT_TRUE(LogContains("[error] AnimatorController: event 'Late' of state 'a' lies outside the state"));
}

TEST_F(AnimatorTest, RunsInTheFrameLoopOnlyWhileEnabledAndRestartsWhenEnabledAgain) {
    Step(1, 0.5f);
    EXPECT_EQ(Calls(), "Begin");
    animator->SetEnabled(false);
    Step(10, 0.5f);
    EXPECT_EQ(Calls(), "");
    animator->SetEnabled(true);
    EXPECT_EQ(State(), "zad_full_4");
    // The restart happens on enabling, before any frame has run.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Step(1, 0.5f);
    EXPECT_EQ(Calls(), "Begin");
}

TEST_F(AnimatorTest, HandlerDestroyingTheObjectIsSafe) {
    Handle<GameObject> handle(go);
    // Destroys the animator while it is still calling its handlers. The lambda captures the test,
    // which outlives the object.
    animator->AddEventHandler("Begin", [this](const std::string&) { Object::DestroyImmediate(go); });
    Step(1, 0.6f);
    EXPECT_FALSE(handle);
    // The 0.6 s step would have passed the jingle at 0.5 s had the object lived.
    EXPECT_EQ(Calls(), "Begin");  // PlayIntroSound never came
}

}  // namespace
}  // namespace engine
