/*
 * Drives particle systems by fixed time steps and compares how many particles live after each one.
 * Simulate advances a single system by hand, while Step runs the frame loop, where time scale and
 * activation also matter. Births depend on the play state, but particles already born go on ageing
 * after a plain Stop and are frozen only by Pause. Start directions are random, so the movement
 * test seeds the generator first.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("fx");
        // Activation is the moment playOnAwake takes effect, so the object is inactive while the
        // flag is set. Setting it afterwards would come too late.
        go->SetActive(false);  // settings first, as a scene would
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        go->SetActive(true);
        return ps;
    }
    // Particle counts after each of `steps` steps of dt.
    static std::vector<int> Counts(ParticleSystem* ps, int steps, float dt) {
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            ps->Simulate(dt);
            out.push_back(ps->particleCount());
        }
        return out;
    }
};

TEST_F(ParticleSystemTest, RateAndLifetimeGiveASteadyCount) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);  // not playing: nothing is born
    ps->Play();
    // Rate 10 times 0.1 s is one birth per step, and 0.5 s of life is five steps. From the sixth
    // step on one particle dies for each one born, so the count stays at 5.
    EXPECT_EQ(Counts(ps, 8, 0.1f), (std::vector<int>{1, 2, 3, 4, 5, 5, 5, 5}));
    EXPECT_TRUE(ps->isEmitting());

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());  // the live ones fade out
    // With no births the particles go in the order they came, one per step.
    EXPECT_EQ(Counts(ps, 6, 0.1f), (std::vector<int>{4, 3, 2, 1, 0, 0}));
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 0;
    ps->duration = 1;
    ps->startLifetime = 0.3f;
    ps->bursts = {{0, 5}, {0.5f, 2}};
    ps->Play();
    // Steps of 1/8 s: the 0 burst in step 1 and 9, the 0.5 burst in step 5 and 13; each lives
    // three steps (0.3 s left, then 0.175, 0.05, gone).
    EXPECT_EQ(Counts(ps, 14, 0.125f), (std::vector<int>{5, 5, 5, 0, 2, 2, 2, 0, 5, 5, 5, 0, 2, 2}));
    // 14 steps of 0.125 s make 1.75 s; time wraps at the duration of 1 s and shows 0.75.
    EXPECT_NEAR(ps->time(), 0.75f, 1e-6f);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEndsAfterItsLastParticle) {
    ParticleSystem* ps = Make();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 8;
    ps->startLifetime = 0.25f;
    ps->Play();
    // Each step bears one particle and each particle lives two steps, so the count settles at 2.
    // The fourth step reaches 0.5 s and is the last with a birth.
    EXPECT_EQ(Counts(ps, 4, 0.125f), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_FALSE(ps->isEmitting());  // the duration is over
    EXPECT_TRUE(ps->isPlaying());    // but particles live on
    EXPECT_EQ(Counts(ps, 2, 0.125f), (std::vector<int>{1, 0}));
    // The system stops by itself once the last particle is gone, without a call to Stop.
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();  // from the start again
    EXPECT_EQ(Counts(ps, 1, 0.125f), (std::vector<int>{1}));
}

TEST_F(ParticleSystemTest, PauseClearEmitAndTheCap) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 100;
    ps->maxParticles = 7;
    ps->Play();
    // One second at rate 100 asks for 100 particles in a single step; the cap leaves 7.
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 7);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    // This is a copy, so the comparison after the next step is not made against the same storage.
    auto frozen = ps->particles()[0].position;
    // Ten seconds pass at once, yet the first particle must still be there and unmoved.
    ps->Simulate(10);
    EXPECT_EQ(ps->particles()[0].position, frozen);
    ps->Play();  // resumes
    EXPECT_TRUE(ps->isPlaying());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // Emit adds particles directly and needs neither Play nor a rate.
    ps->Emit(3);  // works while stopped
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleSystemTest, ParticlesStartAtTheEmitterAndMoveWithTheSameSeed) {
    auto run = [this] {
        // Seeded before the system is made, so both runs draw the same random numbers in the same
        // order.
        engine::Random::InitState(77);
        ParticleSystem* ps = Make();
        ps->transform()->SetPosition({2, 3, 1});
        ps->startSpeed = 2;
        ps->startColor = engine::Color::Red();
        ps->startSize = 0.5f;
        ps->Emit(1);
        // The reference is used only until Simulate, which may change the particle list; the final
        // position is read through a fresh call.
        const auto& p = ps->particles()[0];
        EXPECT_EQ(p.position, (engine::Vector3{2, 3, 1}));
        EXPECT_NEAR(p.velocity.Magnitude(), 2, 1e-5f);
        EXPECT_EQ(p.color, engine::Color::Red());
        EXPECT_EQ(p.size, 0.5f);
        // Gravity is switched on after the start values were checked, so it shows only in the
        // final position.
        ps->gravityModifier = 1;
        ps->Simulate(0.5f);
        return ps->particles()[0].position;
    };
    engine::Vector3 a = run();
    engine::Vector3 b = run();
    EXPECT_EQ(a, b);
}

TEST_F(ParticleSystemTest, TheFrameLoopRunsPlayOnAwakeSystemsAndDeactivationClears) {
    ParticleSystem* ps = Make(/*playOnAwake=*/true);
    ps->rateOverTime = 60;
    // Longer than the whole test, so no particle dies and the counts are births alone.
    ps->startLifetime = 10;
    EXPECT_TRUE(ps->isPlaying());
    // A frame is 1/60 s, so rate 60 gives one particle per frame.
    Step(30);
    EXPECT_EQ(ps->particleCount(), 30);

    // At scale 0 the frames run but no scaled time passes, so nothing is born until the system
    // switches to unscaled time. Ten frames then add ten particles.
    engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->useUnscaledTime = true;
    Step(10);
    EXPECT_EQ(ps->particleCount(), 40);
    engine::Time::SetTimeScale(1);

    // Deactivation drops live particles at once instead of letting them fade as Stop does.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    Step(5);
    // playOnAwake works on every activation, not only the first, and time starts from 0 again.
    ps->gameObject()->SetActive(true);  // a pooled effect starts afresh
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0, 1e-6f);
}

}  // namespace
