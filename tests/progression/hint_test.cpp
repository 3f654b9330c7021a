/*
 * Lets hints run on simulated time and checks when they play. SetUp creates the HintManager before
 * any hint, and MakeHint gives each hint its own animator, whose event writes the engine time into
 * a vector shared with the test. The tests then judge the gaps between the recorded plays, or read
 * the hint's timer and the manager's lists directly.
 */
#include "progression/hint.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/skeleton/animator.h"
#include "progression/hint_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

// A repeatable run, a camera that sees x from -8.9 to 8.9, the manager, and hints on objects at chosen x.
class HintTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The intervals' spread comes from a fixed seed, so each run draws the same intervals: a free
        // draw can starve one kind for the whole run, which the exclusion allows.
        engine::Application::SetRepeatable(true);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        // This size is half the view's height; the 8.9 to each side follows for a 16:9 picture, as
        // 5 * 16 / 9 is about 8.89.
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        engine::GameObject::Create("HintManager")->AddComponent<HintManager>();
    }
    struct Probe {
        Hint* hint;
        std::vector<float> plays;
    };
    // A hint of `type` on an object at x; its animator's "Hint" state counts the plays.
    Hint* MakeHint(float x, HintType type, std::shared_ptr<std::vector<float>> plays) {
        engine::GameObject* owner = engine::GameObject::Create("Ball");
        owner->transform()->SetPosition({x, 0, 0});
        auto controller = std::make_shared<engine::AnimatorController>();
        // "Hint" lasts half a second and falls back to the looping "Idle", so every later play
        // enters the state afresh and fires its event again.
        controller->AddState("Idle", 1, true).AddState("Hint", 0.5f, false, "Idle");
        // The event sits at time 0 of the state, so the recorded time is the start of the play.
        controller->AddEvent("Hint", 0, "Hinted");
        auto* animator = owner->AddComponent<engine::Animator>();
        animator->controller = controller;
        // The handler holds its own share of the vector, which keeps it alive even when the test
        // passes in a temporary.
        animator->AddEventHandler("Hinted", [plays](const std::string&) { plays->push_back(engine::Time::time()); });
        // The hint is a child of the ball, so destroying the ball takes the hint with it; the last
        // test relies on this.
        engine::GameObject* go = engine::GameObject::Create("Hint", owner->transform());
        auto* hint = go->AddComponent<Hint>();
        hint->animator = animator;
        hint->animationClip = "Hint";
        hint->type = type;
        hint->state = HintState::Enable;
        return hint;
    }
};

TEST_F(HintTest, IntervalsAreTheRepeatIntervalMinusTwoToPlusOneWholeSeconds) {
    Hint* hint = MakeHint(0, HintType::HintTapEgg, std::make_shared<std::vector<float>>());
    std::set<float> seen;
    for (int i = 0; i < 400; ++i) seen.insert(hint->NewInterval());
    // With a repeat interval of 10, minus 2 to plus 1 gives 8 to 11. Comparing whole sets rejects
    // fractions and values outside the range, and also requires that all four turn up in the 400
    // draws.
    EXPECT_EQ(seen, (std::set<float>{8, 9, 10, 11}));
}

TEST_F(HintTest, TwoBallsInViewNeverPlayWithinFourSecondsAndBothWaitAFreshIntervalAfterEither) {
    auto a = std::make_shared<std::vector<float>>(), b = std::make_shared<std::vector<float>>();
    Hint* first = MakeHint(-2, HintType::HintTapEgg, a);
    Hint* second = MakeHint(3, HintType::HintTapEgg, b);
    StepSeconds(80);
    // The plays of both balls are merged and sorted, so a gap is measured between neighbours in
    // time, whichever ball played.
    std::vector<float> all(a->begin(), a->end());
    all.insert(all.end(), b->begin(), b->end());
    std::sort(all.begin(), all.end());
    // Without enough plays, the loop below would pass while checking little or nothing.
    ASSERT_GE(all.size(), 4u);
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_GE(all[i] - all[i - 1], 4.0f) << "play " << i;
        EXPECT_GE(all[i] - all[i - 1], 8.0f - 0.05f) << "both restart after a play: at least 8 s";
        EXPECT_LT(all[i] - all[i - 1], 12.0f) << "and at most 11 s (a frame more)";
    }
    EXPECT_GE(all[0], 5 + 8 - 0.05f) << "the first after the wait and an interval";
    (void)first;
    (void)second;
}

TEST_F(HintTest, ABallOutOfViewNeverPlaysButItsIntervalRestarts) {
    auto plays = std::make_shared<std::vector<float>>();
    Hint* far = MakeHint(40, HintType::HintTapEgg, plays);
    float highest = 0;
    // 2400 frames, or 40 s at 60 frames a second, enough for several intervals to run out. The
    // timer is read after every frame so that its peak before a restart isn't missed.
    for (int i = 0; i < 60 * 40; ++i) {
        Step();
        highest = std::max(highest, far->repeatIntervalTimer);
    }
    EXPECT_TRUE(plays->empty());
    EXPECT_LE(highest, 11.05f) << "the interval restarts every time it is reached";
    // A hint out of view must not occupy the manager, or it would hold back the hints that can be
    // seen.
    EXPECT_EQ(HintManager::instance->state, HintManState::None);
}

TEST_F(HintTest, ABallHintAndAGiftHintKeepTheirOwnIntervalsButShareTheExclusion) {
    auto egg = std::make_shared<std::vector<float>>(), gift = std::make_shared<std::vector<float>>();
    MakeHint(0, HintType::HintTapEgg, egg);
    MakeHint(2, HintType::HintTapGift, gift);
    StepSeconds(90);
    ASSERT_FALSE(egg->empty());
    ASSERT_FALSE(gift->empty());
    std::vector<float> all(egg->begin(), egg->end());
    all.insert(all.end(), gift->begin(), gift->end());
    std::sort(all.begin(), all.end());
    // The kinds restart separately, so plays of different kinds can follow closer than a full
    // interval. Just the shared 4 s gap holds for the merged list, unlike the 8 s between two
    // balls.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i] - all[i - 1], 4.0f);
}

TEST_F(HintTest, ADestroyedHintLeavesTheManagerAndIsRegisteredOnlyOnce) {
    Hint* hint = MakeHint(0, HintType::HintTapGift, std::make_shared<std::vector<float>>());
    Step();
    // The hint has had a frame to register by itself; enabling it and handing it over again must
    // not add a second entry.
    hint->Enable();
    HintManager::ManageHint(hint);
    EXPECT_EQ(HintManager::instance->giftHints.size(), 1u) << "no duplicates";
    engine::Object::Destroy(hint->transform()->parent()->gameObject());
    Step();
    EXPECT_TRUE(HintManager::instance->giftHints.empty());
    // A gift hint that plays now restarts only hints that exist.
    Hint* other = MakeHint(1, HintType::HintTapGift, std::make_shared<std::vector<float>>());
    Step();
    // The reset goes through the registered gift hints, so an entry left over from the destroyed
    // one would be touched here.
    HintManager::ResetGiftHintTimers();
    EXPECT_EQ(other->repeatIntervalTimer, 0);
}

}  // namespace
}  // namespace game
