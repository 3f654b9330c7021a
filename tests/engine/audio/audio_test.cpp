/*
 * Covers the audio system as a whole: swapping the backend under running voices, resetting
 * everything, and using SDL for real output. Voices belong to the audio system and not to the
 * backend, so a new backend can be told to start them where they are. When SDL cannot open a
 * device, a recording backend takes its place and sources keep working without sound. The SDL
 * tests choose the driver through an environment variable, which must be set before UseSdlMixer is
 * called.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "support/engine_test.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;
using engine::RecordingAudioBackend;

class AudioTest : public testsupport::EngineTest {
protected:
    // The environment belongs to the whole process, so the driver choice is removed here to keep
    // it from reaching later tests. The engine is torn down first, while the variable still has
    // the value the test ran with.
    void TearDown() override {
        EngineTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }

    // Looping keeps the 0.5 s clip from running out, so a missing voice means that something
    // stopped it.
    AudioSource* MakeLoop(const std::string& clipName) {
        auto* source = GameObject::Create(clipName)->AddComponent<AudioSource>();
        source->clip = AudioClip::CreateTone(clipName, 0.5f, 523);
        source->loop = true;
        return source;
    }
};

TEST_F(AudioTest, AnotherBackendTakesOverPlayingVoicesWhereTheyAre) {
    // The test shares ownership so that it can still read the recording after the audio system has
    // let go of the backend.
    auto first = std::make_shared<RecordingAudioBackend>();
    Audio::SetBackend(first);
    AudioSource* source = MakeLoop("Room");
    source->volume = 0.7f;
    source->Play();
    auto* waiting = MakeLoop("Later");
    waiting->PlayDelayed(5);
    // 12 frames are 0.2 s, which is the position the second backend must start from. The other
    // source is still waiting out its 5 s.
    Step(12);

    auto second = std::make_shared<RecordingAudioBackend>();
    Audio::SetBackend(second);
    // The old backend is emptied and shut down exactly once, so no voice sounds in both.
    EXPECT_TRUE(first->voices().empty());
    EXPECT_EQ(first->shutdownCount(), 1);
    auto starts = second->EventsOf(AudioEvent::Kind::Start);
    ASSERT_EQ(starts.size(), 1u) << "a voice still waiting out its delay starts later, in the new backend";
    EXPECT_EQ(starts[0].clip, "Room");
    EXPECT_NEAR(starts[0].position, 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(starts[0].gain, 0.7f);
    EXPECT_TRUE(starts[0].loop);
    EXPECT_EQ(Audio::recording(), second.get());

    Audio::SetBackend(nullptr);
    ASSERT_NE(Audio::recording(), nullptr);
    EXPECT_NE(Audio::recording(), second.get()) << "null gives a fresh recording backend";
    // The voice moves along this time too, from the second backend to the fresh one.
    EXPECT_NE(Audio::recording()->FindVoice("Room"), nullptr);
}

TEST_F(AudioTest, ResetStopsEveryVoiceAndShutsTheBackendDown) {
    auto backend = std::make_shared<RecordingAudioBackend>();
    Audio::SetBackend(backend);
    MakeLoop("Music")->Play();
    // These three settings live outside any source. Each is moved off its default so that the
    // checks after the reset show it was restored.
    engine::AudioMixer::main()->SetFloat("MusicVolume", -80);
    engine::AudioListener::SetVolume(0);
    engine::AudioListener::SetPause(true);

    engine::ProcessState::ResetAll();
    EXPECT_TRUE(backend->voices().empty());
    EXPECT_EQ(backend->EventsOf(AudioEvent::Kind::Stop).size(), 1u);
    EXPECT_EQ(backend->shutdownCount(), 1);
    EXPECT_EQ(Audio::voiceCount(), 0);
    EXPECT_NE(Audio::recording(), backend.get());
    // Starts at 1 so that the 0 below must have been written by GetFloat.
    float db = 1;
    ASSERT_TRUE(engine::AudioMixer::main()->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(AudioTest, WithoutASoundDeviceTheSdlBackendFallsBackToSilence) {
    // SDL knows no driver of this name, so opening the device fails even on a machine with a sound
    // card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(Audio::UseSdlMixer());
    EXPECT_FALSE(Audio::UseSdlMixer());
    int warnings = 0;
    // Only the start of the line is compared, because the text in the brackets is SDL's own and
    // can vary.
    for (const auto& line : logLines())
        if (line.rfind("[warning] Audio: no sound device (", 0) == 0) ++warnings;
    EXPECT_EQ(warnings, 1) << "logged once";
    ASSERT_NE(Audio::recording(), nullptr);
    MakeLoop("Still")->Play();
    EXPECT_NE(Audio::recording()->FindVoice("Still"), nullptr);
}

// The one test that opens a device: SDL's dummy driver, which plays into nothing.
TEST_F(AudioTest, SdlBackendPlaysOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::UseSdlMixer()) << "see the log: " << (logLines().empty() ? "" : logLines().back());
    EXPECT_TRUE(Audio::UseSdlMixer()) << "a second call keeps the open device";
    // The cast gives null if a fallback backend had been installed instead.
    auto* sdl = dynamic_cast<engine::SdlMixerBackend*>(&Audio::backend());
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(sdl->isOpen());

    AudioSource* music = MakeLoop("Tune");
    music->clip = AudioClip::CreateTone("Tune", 2, 330);  // the long placeholder
    music->outputAudioMixerGroup = "Music";
    music->Play();
    AudioSource* sfx = MakeLoop("Click");
    sfx->loop = false;
    sfx->pitch = 1.5f;
    // At pitch 1.5 the 0.5 s clip lasts about 0.33 s, so it is still sounding after the 5 frames
    // below. The delayed play needs 3 of them to start. With the looping tune, that makes three
    // voices.
    sfx->PlayOneShot(sfx->clip, 0.5f);
    sfx->PlayDelayed(0.05f);
    Step(5);
    EXPECT_EQ(sdl->activeVoices(), 3);

    music->SetTime(1.5f);  // a loop started mid-clip
    music->Pause();
    // The volume changes while the voice is paused, so the backend has to take a gain for a voice
    // that is not sounding.
    engine::AudioMixer::main()->SetFloat("MusicVolume", -10);
    Step(2);
    music->UnPause();
    // Ends the one-shot and the delayed sound together, which leaves the tune as the only voice.
    sfx->Stop();
    Step(2);
    EXPECT_EQ(sdl->activeVoices(), 1);
    EXPECT_TRUE(music->isPlaying());

    engine::ProcessState::ResetAll();
    // SDL returns the set of running subsystems from those asked about, so 0 means that audio has
    // been shut down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the reset closes the device";
    EXPECT_NE(Audio::recording(), nullptr);
}

}  // namespace
