/*
 * Drives audio sources frame by frame and checks what reaches a recording backend, which keeps a
 * log of events and the list of current voices instead of making sound. A source owns one main
 * voice, used by Play and PlayDelayed, and may add one-shot voices on top. Play, Stop and Pause
 * reach the backend at once, while changes to gain, pitch, looping or the listener's pause are
 * picked up by the next frame step. Frames are 1/60 s, so the usual 0.3 s clip lasts 18 steps, and
 * many tests check the frame before the end and the end itself.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "support/engine_test.h"

namespace {

using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioRolloffMode;
using engine::AudioSource;
using engine::GameObject;
using engine::RecordingAudioBackend;
using engine::Vector3;

class AudioSourceTest : public testsupport::EngineTest {
protected:
    // The base class sets up the engine first; only then is there a backend to fetch. The pointer
    // is borrowed and holds good only while that backend stays installed.
    void SetUp() override {
        EngineTest::SetUp();
        rec_ = engine::Audio::recording();
        ASSERT_NE(rec_, nullptr) << "the recording backend is the default";
    }

    // The clip's name is the key for FindVoice, while warnings show the object's name with
    // "Source" added. The clip is set after the component joins an active object, so play-on-awake
    // has nothing to play and the tests start sounds themselves.
    AudioSource* MakeSource(const std::string& clipName, float clipLength = 0.3f) {
        auto* go = GameObject::Create(clipName + "Source");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = AudioClip::CreateTone(clipName, clipLength, 440);
        return source;
    }

    // Counts over the whole recording, so sounds that have ended are still included.
    int CountOf(AudioEvent::Kind kind) const { return static_cast<int>(rec_->EventsOf(kind).size()); }

    RecordingAudioBackend* rec_ = nullptr;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthInRealTimeThenStops) {
    AudioSource* source = MakeSource("Click");
    // Voices must advance by real time, or a time scale of 0 would keep the clip at its start.
    engine::Time::SetTimeScale(0);  // a paused game still hears its sounds
    source->Play();

    ASSERT_EQ(CountOf(AudioEvent::Kind::Start), 1);
    AudioEvent start = rec_->EventsOf(AudioEvent::Kind::Start)[0];
    EXPECT_EQ(start.clip, "Click");
    EXPECT_FLOAT_EQ(start.gain, 1);
    EXPECT_FLOAT_EQ(start.pitch, 1);
    EXPECT_FALSE(start.loop);
    EXPECT_FLOAT_EQ(start.position, 0);
    EXPECT_TRUE(source->isPlaying());

    // 17 frames are 0.283 s, just short of the 0.3 s clip; the next step reaches 18 frames and
    // ends it.
    Step(17);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 17 * kFrame, 1e-4);
    EXPECT_EQ(CountOf(AudioEvent::Kind::Stop), 0);

    Step(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(CountOf(AudioEvent::Kind::Stop), 1);
    EXPECT_TRUE(rec_->voices().empty());
    EXPECT_EQ(engine::Audio::voiceCount(), 0);
}

TEST_F(AudioSourceTest, SoundStartedByAnInputHandlerRunsItsFullLength) {
    AudioSource* source = MakeSource("Tap");
    bool tapped = false;
    // Registered before the audio systems, like a UI event system dispatching a click.
    engine::FrameLoop::AddSystem(engine::FramePhase::Input, [&] {
        // Plays in the first frame only; a restart on every frame would keep the clip from ever
        // running out.
        if (!tapped) source->Play();
        tapped = true;
    });
    MakeSource("Warmup")->Play();  // registers the audio systems after the handler
    Step(1);
    EXPECT_FLOAT_EQ(source->time(), 0) << "no time credited in the frame it started";
    // The starting frame does not count, so the clip gets 18 full frames after it: still playing
    // after 17, finished after one more.
    Step(17);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsUntilLoopingIsSwitchedOff) {
    AudioSource* source = MakeSource("Drums");
    source->loop = true;
    source->Play();
    Step(60);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);  // 1 s into a 0.3 s loop
    EXPECT_EQ(CountOf(AudioEvent::Kind::Stop), 0);

    // Looping off reaches the backend as a restart where it is, and the clip then runs out.
    source->loop = false;
    // The loop change is noticed in this step, which also advances the clip: 0.1 + 1/60 = 0.117 s
    // is where the second start begins.
    Step(1);
    auto starts = rec_->EventsOf(AudioEvent::Kind::Start);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FALSE(starts[1].loop);
    EXPECT_NEAR(starts[1].position, 0.1f + kFrame, 1e-3);
    // Takes the position from 0.117 to about 0.283 s, one frame short of the end; the two steps
    // after it leave a frame to spare for rounding.
    StepSeconds(0.2f - 2 * kFrame);
    EXPECT_TRUE(source->isPlaying());
    Step(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedStartsAfterTheDelay) {
    AudioSource* source = MakeSource("Whoosh");
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying()) << "a pending delayed play counts as playing";
    EXPECT_FLOAT_EQ(source->time(), 0);

    // 0.5 s is 30 frames. The backend hears nothing of the sound until the delay is over, and the
    // start event then carries the delay with a position of 0.
    Step(29);
    EXPECT_EQ(CountOf(AudioEvent::Kind::Start), 0);
    Step(1);
    auto starts = rec_->EventsOf(AudioEvent::Kind::Start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FLOAT_EQ(starts[0].delay, 0.5f);
    EXPECT_NEAR(starts[0].position, 0, 1e-4);

    // The clip gets its full 18 frames counted from the end of the delay, so waiting uses up none
    // of it.
    Step(17);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheMainVoiceWithTheirOwnScale) {
    AudioSource* source = MakeSource("Music");
    source->volume = 0.8f;
    source->Play();
    auto pop = AudioClip::CreateTone("Pop", 0.5f, 600);
    // The one-shot's gain is the source volume times its own scale: 0.8 * 0.5 = 0.4.
    source->PlayOneShot(pop, 0.5f);
    source->Play();  // restarting the main voice leaves the one-shot alone

    ASSERT_NE(rec_->FindVoice("Pop"), nullptr);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Pop")->gain, 0.4f);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Music")->gain, 0.8f);
    EXPECT_EQ(rec_->voices().size(), 2u);

    // 18 frames end the 0.3 s main clip. The 0.5 s one-shot needs 30, so the 12 frames further
    // down finish it.
    Step(18);
    EXPECT_EQ(rec_->FindVoice("Music"), nullptr);
    EXPECT_TRUE(source->isPlaying()) << "the one-shot still plays";
    EXPECT_FLOAT_EQ(source->time(), 0) << "time is the main voice's";
    Step(12);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    // 0.8 * 2 = 1.6: the scale is not clamped to 1. Stop then ends the one-shot together with the
    // main voice.
    source->PlayOneShot(pop, 2);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Pop")->gain, 1.6f) << "a one-shot may be louder than the source";
    source->Stop();
    EXPECT_TRUE(rec_->voices().empty());
    EXPECT_FALSE(source->isPlaying());
}

// One row of the gain table. The defaults describe a plain 2D source with gain 1, so a row names
// only what it changes. Designated initializers must follow the order of these fields, so
// reordering them breaks the rows.
struct GainCase {
    const char* name;
    float volume = 1;
    float scale = 1;
    const char* group = "";
    // Written to the mixer for every row, even those with no group, which shows that other groups
    // and ungrouped sources ignore it.
    float sfxDb = 0;
    float listenerVolume = 1;
    bool mute = false;
    float spatialBlend = 0;
    float distance = 0;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 25;
    float expected = 1;
};

TEST_F(AudioSourceTest, EffectiveGainTable) {
    using R = AudioRolloffMode;
    // The gain is the clamped volume times scale, group gain, listener volume and distance factor.
    // Logarithmic rolloff is minDistance / distance, so 1 / 4 = 0.25, and drops to 0 past the
    // maximum. Linear is the share of the range left: (20 - 10) / (20 - 0) = 0.5. The blend mixes
    // the 2D and 3D factors: half of 1 plus half of 0 gives 0.5.
    const std::vector<GainCase> cases = {
        {.name = "plain"},
        {.name = "volume", .volume = 0.5f, .expected = 0.5f},
        {.name = "volume clamps", .volume = 1.5f, .expected = 1},
        {.name = "negative volume", .volume = -1, .expected = 0},
        {.name = "one-shot scale", .volume = 0.5f, .scale = 2, .expected = 1},
        {.name = "SFX 0 dB", .group = "SFX", .expected = 1},
        {.name = "SFX -80 dB is silent", .group = "SFX", .sfxDb = -80, .expected = 0},
        {.name = "SFX -6 dB", .group = "SFX", .sfxDb = -6.0206f, .expected = 0.5f},
        {.name = "music ignores SFXVolume", .group = "Music", .sfxDb = -80, .expected = 1},
        {.name = "no group ignores the mixer", .sfxDb = -80, .expected = 1},
        {.name = "listener 0 mutes", .listenerVolume = 0, .expected = 0},
        {.name = "listener half", .volume = 0.5f, .listenerVolume = 0.5f, .expected = 0.25f},
        {.name = "mute", .mute = true, .expected = 0},
        {.name = "2D ignores distance", .distance = 1000, .expected = 1},
        {.name = "log within min", .spatialBlend = 1, .distance = 0.5f, .expected = 1},
        {.name = "log rolloff", .spatialBlend = 1, .distance = 4, .expected = 0.25f},
        {.name = "log at max", .spatialBlend = 1, .distance = 25, .expected = 0.04f},
        {.name = "beyond max is silent", .spatialBlend = 1, .distance = 26, .expected = 0},
        {.name = "linear halfway",
         .spatialBlend = 1,
         .distance = 10,
         .rolloff = R::Linear,
         .minDistance = 0,
         .maxDistance = 20,
         .expected = 0.5f},
        {.name = "linear within min", .spatialBlend = 1, .distance = 1, .rolloff = R::Linear, .expected = 1},
        {.name = "half blend beyond max", .spatialBlend = 0.5f, .distance = 30, .expected = 0.5f},
    };
    // The listener stays at the origin, so a source's x coordinate is its distance.
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = MakeSource(c.name);
        source->transform()->SetPosition({c.distance, 0, 0});
        source->volume = c.volume;
        source->outputAudioMixerGroup = c.group;
        source->mute = c.mute;
        source->spatialBlend = c.spatialBlend;
        source->rolloffMode = c.rolloff;
        source->minDistance = c.minDistance;
        source->maxDistance = c.maxDistance;
        // The mixer value and listener volume outlive a row, so both are set each time and no row
        // inherits them from the one before.
        ASSERT_TRUE(AudioMixer::main()->SetFloat("SFXVolume", c.sfxDb));
        AudioListener::SetVolume(c.listenerVolume);

        EXPECT_NEAR(source->EffectiveGain(c.scale), c.expected, 1e-4);
        // Sends the same gain through the real playing path, so the calculation and what the
        // backend receives cannot drift apart.
        source->PlayOneShot(source->clip, c.scale);
        ASSERT_NE(rec_->FindVoice(c.name), nullptr);
        EXPECT_NEAR(rec_->FindVoice(c.name)->gain, c.expected, 1e-4) << "the backend gets the same gain";
        source->Stop();
    }
}

TEST_F(AudioSourceTest, ListenerFallsBackToTheMainCamera) {
    AudioSource* source = MakeSource("Far");
    source->spatialBlend = 1;
    source->maxDistance = 5;
    source->transform()->SetPosition({10, 0, 0});
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0) << "no listener, no camera: heard from the origin";

    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({10, 0, -2});
    // The camera is 2 units away along z, so the logarithmic rolloff gives 1 / 2 = 0.5.
    EXPECT_NEAR(source->EffectiveGain(), 0.5f, 1e-5);

    auto* ears = GameObject::Create("Ears");
    ears->transform()->SetPosition({10, 0, 0});
    ears->AddComponent<AudioListener>();
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 1) << "a listener wins over the camera";
    // An inactive listener is passed over and the camera is used again.
    ears->SetActive(false);
    EXPECT_NEAR(source->EffectiveGain(), 0.5f, 1e-5);
}

TEST_F(AudioSourceTest, MixerListenerAndSourceChangesReachPlayingSounds) {
    AudioSource* source = MakeSource("Loop");
    source->loop = true;
    source->outputAudioMixerGroup = "SFX";
    source->Play();

    AudioMixer::main()->SetFloat("SFXVolume", -80);
    // Setting a mixer value does not touch the voice; the step works out the gain again and sends
    // it.
    Step(1);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Loop")->gain, 0);
    // Three further frames with the same gain must add no event to the one already recorded.
    Step(3);
    EXPECT_EQ(CountOf(AudioEvent::Kind::Gain), 1) << "a gain is sent only when it changes";

    // Three sources of gain change in the same frame: 0 dB gives 1, times 0.5 for the listener and
    // 0.5 for the source, makes 0.25.
    AudioMixer::main()->SetFloat("SFXVolume", 0);
    AudioListener::SetVolume(0.5f);
    source->volume = 0.5f;
    Step(1);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Loop")->gain, 0.25f);

    GameObject::Create("Ears")->AddComponent<AudioListener>();
    source->spatialBlend = 1;
    source->maxDistance = 25;
    source->transform()->SetPosition({30, 0, 0});
    Step(1);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Loop")->gain, 0) << "moved beyond the maximum distance";
    EXPECT_TRUE(source->isPlaying()) << "a silent voice still runs";
}

TEST_F(AudioSourceTest, PitchIsRecordedAndSetsThePlaybackSpeed) {
    AudioSource* source = MakeSource("Squeak");
    source->pitch = 2;
    source->Play();
    EXPECT_FLOAT_EQ(rec_->EventsOf(AudioEvent::Kind::Start)[0].pitch, 2);
    // At pitch 2 each frame covers 1/30 s of the clip: 8 frames reach 0.267 s and the ninth
    // reaches 0.3 s.
    Step(8);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying()) << "0.3 s at double speed lasts 0.15 s";

    source->pitch = 1;
    source->loop = true;
    source->Play();
    // Changed while the voice runs, so it goes out as a pitch event at the next step. The pitch of
    // 2 used earlier travelled inside its start event, which is why only one pitch event is
    // expected.
    source->pitch = 1.25f;
    Step(1);
    auto pitches = rec_->EventsOf(AudioEvent::Kind::Pitch);
    ASSERT_EQ(pitches.size(), 1u);
    EXPECT_FLOAT_EQ(pitches[0].pitch, 1.25f);
    source->pitch = 9;
    Step(1);
    EXPECT_FLOAT_EQ(rec_->FindVoice("Squeak")->pitch, 3) << "pitch is clamped";
}

TEST_F(AudioSourceTest, PauseHoldsThePosition) {
    AudioSource* source = MakeSource("Tick");
    source->Play();
    Step(6);
    // A paused source does not count as playing, yet its voice stays in the backend, marked as
    // paused. Both hold at once, without a step.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(rec_->FindVoice("Tick")->paused);
    // A full second passes and the position stays at 6 frames, 0.1 s. After UnPause the remaining
    // 12 frames play out.
    Step(60);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    source->UnPause();
    EXPECT_FALSE(rec_->FindVoice("Tick")->paused);
    Step(11);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEveryVoiceAndDelay) {
    AudioSource* a = MakeSource("A");
    AudioSource* b = MakeSource("B");
    a->Play();
    b->PlayDelayed(0.1f);
    // Uses up half of B's delay of 6 frames.
    Step(3);
    AudioListener::SetPause(true);
    // The listener's pause is picked up in this step, which already adds no time: A stays at 3
    // frames throughout.
    Step(1);
    EXPECT_TRUE(rec_->FindVoice("A")->paused);
    Step(60);
    EXPECT_NEAR(a->time(), 3 * kFrame, 1e-4);
    EXPECT_EQ(rec_->FindVoice("B"), nullptr) << "the delay waits too";
    EXPECT_TRUE(a->isPlaying()) << "the listener's pause does not stop the sources";

    AudioListener::SetPause(false);
    // Resuming also takes a step to arrive. The 4 frames from here on cover the 3 that B's delay
    // still had left.
    Step(1);
    EXPECT_FALSE(rec_->FindVoice("A")->paused);
    Step(3);
    EXPECT_NE(rec_->FindVoice("B"), nullptr);
}

TEST_F(AudioSourceTest, SourceThatGoesAwayStopsItsVoices) {
    // Each entry is a way for a source to stop being active. They run in turn on fresh sources and
    // must all leave nothing behind.
    const std::vector<std::pair<const char*, std::function<void(AudioSource*)>>> ways = {
        {"object destroyed", [](AudioSource* s) { engine::Object::Destroy(s->gameObject()); }},
        {"component destroyed", [](AudioSource* s) { engine::Object::Destroy(s); }},
        {"destroyed at once", [](AudioSource* s) { engine::Object::DestroyImmediate(s->gameObject()); }},
        {"object deactivated", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }},
    };
    for (const auto& [name, makeGone] : ways) {
        SCOPED_TRACE(name);
        AudioSource* source = MakeSource(name);
        source->loop = true;
        source->Play();
        source->PlayOneShot(source->clip);
        // Takes over the main voice that Play started, so two voices remain, not three: the
        // waiting main voice and the one-shot. Both a pending and a sounding voice are thus
        // covered.
        source->PlayDelayed(1);
        ASSERT_EQ(engine::Audio::voiceCount(), 2);
        makeGone(source);
        // Gives a deferred Destroy a frame to take effect. The source may be gone by now, so only
        // the backend and the voice count are looked at.
        Step(1);
        EXPECT_TRUE(rec_->voices().empty());
        EXPECT_EQ(engine::Audio::voiceCount(), 0);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    auto* go = GameObject::Create("Clock");
    // Kept inactive while the clip and loop are set, so that activation finds them ready and
    // starts the sound.
    go->SetActive(false);
    auto* ticking = go->AddComponent<AudioSource>();
    ticking->clip = AudioClip::CreateTone("Ticking", 1, 880);
    ticking->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(ticking->isPlaying());
    // Moves the position off 0, so the time check below tells a fresh start from a resumed one.
    Step(10);
    ticking->SetEnabled(false);
    EXPECT_FALSE(ticking->isPlaying());
    ticking->SetEnabled(true);
    EXPECT_TRUE(ticking->isPlaying());
    EXPECT_FLOAT_EQ(ticking->time(), 0);
    EXPECT_EQ(CountOf(AudioEvent::Kind::Start), 2);

    ticking->playOnAwake = false;
    ticking->SetEnabled(false);
    ticking->SetEnabled(true);
    EXPECT_FALSE(ticking->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAnInactiveSourceOrNoClipWarns) {
    AudioSource* source = MakeSource("Hidden");
    // With this left on, making the object active again further down would start the clip and
    // spoil the final count of 0.
    source->playOnAwake = false;
    source->gameObject()->SetActive(false);
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_TRUE(LogContains("[warning] Audio: Play on an audio source that is not active and enabled (HiddenSource)"));
    EXPECT_TRUE(LogContains("Audio: PlayOneShot on an audio source that is not active and enabled"));
    source->gameObject()->SetActive(true);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(LogContains("[warning] Audio: PlayOneShot with no clip (HiddenSource)"));
    source->clip = nullptr;
    source->Play();
    // Covers all the refused calls above: none of them reached the backend.
    EXPECT_EQ(CountOf(AudioEvent::Kind::Start), 0);
}

TEST_F(AudioSourceTest, SettingTimeSeeks) {
    AudioSource* source = MakeSource("Song", 1);
    // With no voice to move, the time is kept as the starting point of the next Play.
    source->SetTime(0.25f);
    source->Play();
    EXPECT_FLOAT_EQ(rec_->EventsOf(AudioEvent::Kind::Start)[0].position, 0.25f) << "a time set while stopped";

    // Seeking a running voice is a stop followed by a new start at the new position, hence two
    // starts and one stop.
    source->SetTime(0.9f);
    auto starts = rec_->EventsOf(AudioEvent::Kind::Start);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FLOAT_EQ(starts[1].position, 0.9f);
    EXPECT_EQ(CountOf(AudioEvent::Kind::Stop), 1);
    // From 0.9 s in a 1 s clip, 5 frames reach 0.983 s and the sixth reaches the end.
    Step(5);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());

    source->SetTime(7);
    EXPECT_FLOAT_EQ(source->time(), 1) << "clamped to the clip";
    // Stop clears the kept position as well, so the next Play would begin at 0.
    source->Stop();
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, UnknownMixerGroupPlaysThroughMasterAndWarnsOnce) {
    AudioSource* source = MakeSource("Odd");
    source->outputAudioMixerGroup = "Voices";
    source->Play();
    // Looks the unknown group up a second time, which must not log a second warning.
    source->Play();
    EXPECT_FLOAT_EQ(rec_->FindVoice("Odd")->gain, 1);
    int warnings = 0;
    for (const auto& line : logLines())
        if (line == "[warning] Audio: no mixer group \"Voices\"; the sound plays through Master") ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
