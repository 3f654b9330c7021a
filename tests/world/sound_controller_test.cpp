/*
 * Plays effects through a placeholder sound controller and checks what reaches a recording audio
 * backend and which sound objects remain. Plain one-shots go through one shared source, while
 * positional sounds and loops get an object of their own. One-shot objects remove themselves after
 * playing, and loops stay listed in the controller until stopped. The tests step the engine before
 * they read the recorded starts or check that an object is gone, so the order of play, step and
 * check matters.
 */
#include "world/sound_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "world/sound_source.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;

class SoundControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = SoundController::CreatePlaceholder();
    }
    engine::RecordingAudioBackend& rec() { return *engine::Audio::recording(); }
    std::vector<AudioEvent> Starts() const { return engine::Audio::recording()->EventsOf(AudioEvent::Kind::Start); }
    int SoundObjects() const {
        return static_cast<int>(GameObject::FindObjectsOfType<SoundSource>(true).size());
    }
    // Which recording plays is picked at random, so a test can name the effect but has to accept
    // either of its two clips.
    static bool ClipOf(const AudioEvent& e, const std::string& effect) {
        return e.clip == effect + "_1" || e.clip == effect + "_2";
    }

    SoundController* controller = nullptr;
};

struct PlayCase {
    const char* what;
    std::function<AudioSource*(SoundController&)> play;
    const char* clip;  // null: nothing plays
    bool positional;
    // Compared only for sounds on the shared source; the -1 in the positional cases is a filler
    // that is not read.
    float gain;
};

TEST_F(SoundControllerTest, PlaysByEnumValue) {
    const PlayCase cases[] = {
        {"interface one-shot", [](SoundController& c) { return c.PlaySound(SoundsFX::ButtonClick); }, "ButtonClick",
         false, 1},
        {"one-shot at a volume", [](SoundController& c) { return c.PlaySound(SoundsFX::PopupShow, 0.5f); }, "PopupShow",
         false, 0.5f},
        {"older effect above full volume",
         [](SoundController& c) { return c.PlaySound(Sounds::DollPickup, 2); }, "DollPickup", false, 2},
        {"older effect ignores a delay when not positional",
         [](SoundController& c) { return c.PlaySound(Sounds::NotEnough, 1, false, 0, 1.5f); }, "NotEnough", false, 1},
        {"positional effect", [](SoundController& c) { return c.PlaySound(SoundsFX::BedSits, 0.3f, true, 4); },
         "BedSits", true, -1},
        {"positional older effect", [](SoundController& c) { return c.PlaySound(Sounds::AnimalDrop, 1, true, -3); },
         "AnimalDrop", true, -1},
        {"None", [](SoundController& c) { return c.PlaySound(SoundsFX::None); }, nullptr, false, 0},
        {"None, positional and delayed",
         [](SoundController& c) { return c.PlaySound(SoundsFX::None, 1, true, 2, 0.5f); }, nullptr, true, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one controller, so starts recorded by earlier cases are cleared. Sound
        // objects may still be playing from the case before, which is why their number is compared
        // with the count taken just before the call.
        rec().Clear();
        int objectsBefore = SoundObjects();
        AudioSource* src = c.play(*controller);
        Step();
        auto starts = Starts();
        if (!c.clip) {
            EXPECT_EQ(src, nullptr);
            EXPECT_TRUE(starts.empty());
            EXPECT_EQ(SoundObjects(), objectsBefore);
            continue;
        }
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_TRUE(ClipOf(starts[0], c.clip)) << starts[0].clip;
        ASSERT_TRUE(src);
        if (c.positional) {
            EXPECT_NE(src, controller->source.Get());
            EXPECT_EQ(SoundObjects(), objectsBefore + 1);
            // The caller gives only x; height and depth are fixed. The requested volume is not
            // applied to a positional sound: BedSits asks for 0.3 and its source stays at 1.
            engine::Vector3 p = src->transform()->position();
            EXPECT_FLOAT_EQ(p.y, 2.2f);
            EXPECT_FLOAT_EQ(p.z, -6);
            EXPECT_EQ(src->maxDistance, 25);
            EXPECT_EQ(src->volume, 1) << "the template's volume holds";
            EXPECT_EQ(src->transform()->parent(), nullptr);
        } else {
            EXPECT_EQ(src, controller->source.Get());
            EXPECT_EQ(SoundObjects(), objectsBefore);
            EXPECT_FLOAT_EQ(starts[0].gain, c.gain);
        }
    }
}

TEST_F(SoundControllerTest, EveryPlayPicksOneOfTheRecordings) {
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) controller->PlaySound(SoundsFX::ClickBuy);
    Step();
    for (const AudioEvent& e : Starts()) {
        ASSERT_TRUE(ClipOf(e, "ClickBuy")) << e.clip;
        // The comparison gives index 1 for a clip ending in 2 and index 0 otherwise. If both are
        // equally likely, 40 plays miss one of them about twice in 2 to the power of 40 runs.
        seen[e.clip.back() == '2'] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(SoundControllerTest, DelayedOneShotPlaysOnTheSharedSourceAfterTheDelay) {
    AudioSource* src = controller->PlaySound(SoundsFX::GiftBoxOpen, 0.8f, false, 0, 0.5f);
    EXPECT_EQ(src, controller->source.Get());
    StepSeconds(0.45f);
    EXPECT_TRUE(Starts().empty());
    StepSeconds(0.1f);
    auto starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(ClipOf(starts[0], "GiftBoxOpen"));
    EXPECT_FLOAT_EQ(starts[0].gain, 0.8f);
}

TEST_F(SoundControllerTest, DelayedOneShotIsDroppedWhenThePlayerWentAway) {
    controller->PlaySound(SoundsFX::GiftBoxOpen, 1, false, 0, 0.2f);
    engine::Object::Destroy(controller->gameObject());
    StepSeconds(0.5f);
    EXPECT_TRUE(Starts().empty());
}

TEST_F(SoundControllerTest, PositionalSoundRemovesItselfOnlyAfterItHasPlayed) {
    AudioSource* immediate = controller->PlaySound(SoundsFX::FoosballGoal, 1, true, 1);
    AudioSource* delayed = controller->PlaySound(SoundsFX::MakeupPowder, 1, true, 2, 1.0f);
    // Handles become empty when their object is destroyed, so they can be tested after the sounds
    // have removed themselves, when the raw pointers may no longer be used.
    engine::Handle<AudioSource> now(immediate), later(delayed);
    StepSeconds(0.5f);  // the 0.3 s clip is over, the delayed one waits
    EXPECT_FALSE(now) << "played and removed";
    ASSERT_TRUE(later) << "waiting for its start";
    EXPECT_TRUE(Starts().size() == 1u);
    // This brings the time to 1.1 seconds, so the delayed clip started at 1.0 and ends at 1.3. The
    // last step goes to 1.5, when its object must be gone. A source that is silent because it is
    // still waiting must not count as finished.
    StepSeconds(0.6f);
    ASSERT_TRUE(later) << "started after its delay and still playing";
    auto starts = Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(ClipOf(starts[1], "MakeupPowder"));
    EXPECT_FLOAT_EQ(starts[1].delay, 1.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(later);
}

TEST_F(SoundControllerTest, LoopsPlayUntilStoppedByName) {
    AudioSource* foosA = controller->PlayLoopSound(SoundsFX::FoosballPlaying, false, 3, 1);
    AudioSource* arcade = controller->PlayLoopSound(SoundsFX::ArcadePlaying, true, -2, 0.7f);
    AudioSource* foosB = controller->PlayLoopSound(SoundsFX::FoosballPlaying, false, 5, 1);
    engine::Handle<AudioSource> a(foosA), b(foosB), c(arcade);
    ASSERT_TRUE(foosA && foosB && arcade);
    EXPECT_TRUE(foosA->loop);
    EXPECT_FLOAT_EQ(foosA->transform()->position().x, 3) << "positional whatever the flag says";
    EXPECT_FLOAT_EQ(arcade->volume, 0.7f);
    EXPECT_FALSE(foosA->GetComponent<SoundSource>()->enabled()) << "a loop never removes itself";
    ASSERT_EQ(controller->loopingSounds.size(), 3u);
    EXPECT_EQ(controller->loopingSounds[0].identifier, "FoosballPlaying");
    EXPECT_EQ(controller->loopingSounds[1].identifier, "ArcadePlaying");

    StepSeconds(2);
    EXPECT_TRUE(a && b && c);
    EXPECT_TRUE(foosA->isPlaying());

    // Two loops have this name, and the first one in the list goes. The others keep their order,
    // so arcade moves to index 0, which the extra object below relies on.
    controller->StopLoopSound(SoundsFX::FoosballPlaying);
    Step();
    EXPECT_FALSE(a) << "the oldest loop of that name";
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
    ASSERT_EQ(controller->loopingSounds.size(), 2u);
    EXPECT_EQ(controller->loopingSounds[0].src.Get(), arcade);
    EXPECT_EQ(controller->loopingSounds[1].src.Get(), foosB);

    controller->StopLoopSound(SoundsFX::DrumsLoop);  // not looping: nothing
    controller->StopLoopSound(Sounds::DrawLoop);
    Step();
    EXPECT_EQ(controller->loopingSounds.size(), 2u);

    engine::GameObject* extra = GameObject::Create("BrushTrail");
    engine::Handle<GameObject> extraHandle(extra);
    controller->loopingSounds[0].extraObject = extra;
    // Stopping by pointer silences the source at once, but its object lives until the next step.
    // That is why arcade can still be read here and its handle is empty only afterwards.
    controller->StopLoopSound(arcade);
    EXPECT_FALSE(arcade->isPlaying());
    EXPECT_EQ(arcade->volume, 0);
    Step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(extraHandle) << "the entry's extra object goes with it";
    EXPECT_EQ(controller->loopingSounds.size(), 1u);
}

TEST_F(SoundControllerTest, LoopPitch) {
    // A fixed seed makes the pitches repeatable. A pitch of -1 asks for a random one from 0.95 to
    // 1.05, while 1.2 is used as given for the older loops.
    engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        AudioSource* src = controller->PlayLoopSound(Sounds::DrawLoop, false, 0, 0.5f, -1);
        ASSERT_TRUE(src);
        EXPECT_GE(src->pitch, 0.95f);
        EXPECT_LE(src->pitch, 1.05f);
        EXPECT_FLOAT_EQ(src->volume, 0.5f);
    }
    EXPECT_FLOAT_EQ(controller->PlayLoopSound(Sounds::EraseLoop, false, 0, 0.5f, 1.2f)->pitch, 1.2f);
    EXPECT_FLOAT_EQ(controller->PlayLoopSound(SoundsFX::ArcadePlaying, false, 0, 0.7f, 1.2f)->pitch, 1)
        << "an effect loop keeps the template's pitch";
    EXPECT_EQ(controller->PlayLoopSound(SoundsFX::None, false, 0, 1), nullptr);
}

TEST_F(SoundControllerTest, EmptyTablesAreSilentAndBrokenEntriesAreLogged) {
    controller->soundsFX.clear();
    // An empty table counts as having no sounds, not as an error. Calls that are not positional
    // still return the shared source, so a non-null result doesn't prove that anything plays; a
    // positional call returns null.
    EXPECT_EQ(controller->PlaySound(SoundsFX::ButtonClick), controller->source.Get());
    EXPECT_EQ(controller->PlaySound(SoundsFX::ButtonClick, 1, false, 0, 0.1f), controller->source.Get());
    EXPECT_EQ(controller->PlaySound(SoundsFX::ButtonClick, 1, true, 0), nullptr);
    EXPECT_FALSE(LogContains("SoundController"));

    controller->soundsFX = SoundController::PlaceholderSoundsFX();
    // Once the table has entries, a missing one is an error. PoolSits has an entry without clips,
    // ButtonClick lies beyond the shortened table and 99 is no listed effect; the calls log or
    // stay silent and start nothing.
    controller->soundsFX.resize(10);  // a scene that lists too few effects
    controller->soundsFX[4].clips.clear();
    EXPECT_EQ(controller->PlaySound(SoundsFX::PoolSits, 1, true, 0), nullptr);
    EXPECT_TRUE(LogContains("[error] SoundController: no clips for PoolSits"));
    EXPECT_EQ(controller->PlaySound(SoundsFX::ButtonClick), controller->source.Get());
    EXPECT_TRUE(LogContains("[error] SoundController: no clips for ButtonClick"));
    EXPECT_EQ(controller->PlaySound(static_cast<SoundsFX>(99)), controller->source.Get());
    // Long enough for the call delayed by 0.1 above to have started if it were going to.
    StepSeconds(0.3f);
    EXPECT_TRUE(Starts().empty());
    EXPECT_EQ(SoundObjects(), 0);
}

TEST_F(SoundControllerTest, OnePlayerSurvivesSceneChanges) {
    // Both scenes make their own player on loading, so each load brings in a rival. The one from
    // SetUp must survive, remain the instance and be the only one left.
    engine::SceneManager::AddToBuild("A", [](engine::Scene&) { SoundController::CreatePlaceholder(); });
    engine::SceneManager::AddToBuild("B", [](engine::Scene&) { SoundController::CreatePlaceholder(); });
    engine::Handle<SoundController> first(controller);
    engine::SceneManager::LoadScene("A");
    Step();
    engine::SceneManager::LoadScene("B");
    Step();
    EXPECT_TRUE(first);
    EXPECT_EQ(SoundController::instance.Get(), first.Get());
    EXPECT_EQ(GameObject::FindObjectsOfType<SoundController>(true).size(), 1u);

    // The instance outlives scenes, so this reset is what clears it.
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(SoundController::instance);
}

}  // namespace
}  // namespace game
