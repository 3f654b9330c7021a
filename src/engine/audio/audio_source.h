#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

// Plays clips. One main voice (Play, PlayDelayed; follows clip, loop and time) and any number of
// one-shots (PlayOneShot: the clip given, never looping, each with its own volume scale).
//
// Timing: audio runs in real time, so voices advance by Time::unscaledDeltaTime() × pitch at the
// start of each frame (input phase) and keep going while the game's time scale is 0. A voice
// started during a frame first advances in the next one, so a 0.3 s clip started in an Update is
// still playing 17 frames (at 60 per second) later and has stopped in the 18th. A non-looping
// voice stops at its clip's end; a looping one wraps.
//
// isPlaying() is true while any voice of the source plays, one-shots included, and also while a
// PlayDelayed waits out its delay (as the usual engine reports it); it is false while the source
// is paused, and stays true while AudioListener::SetPause holds every voice.
//
// Gain: volume (clamped 0..1) × the one-shot's volume scale × the output group's mixer gain ×
// AudioListener::volume() × distance attenuation, and 0 when muted. Gains, pitch and pause are
// re-sent to the backend every frame after LateUpdate (render phase), so changes to the source,
// the mixer or the listener reach playing sounds within the frame they were made in.
//
// Lifecycle: OnEnable plays the clip when playOnAwake is set; OnDisable (the component or its
// object switched off, or destroyed) stops every voice. Playing a source that is not active and
// enabled does nothing but log a warning. Changing clip does not touch a playing voice: the next
// Play uses the new clip. Main thread only.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;  // playback speed, clamped to [0, 3]
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // Mixer group the sound goes through (AudioMixer::main()); empty: straight to the output.
    // An unknown name plays through "Master" (warned once per name).
    std::string outputAudioMixerGroup;
    // 0: not positional (2D); 1: fully attenuated by distance to the listener (3D).
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    // Logarithmic: 1 within minDistance, then minDistance / d; linear: from 1 at minDistance to 0
    // at maxDistance. Either way a positional sound beyond maxDistance is silent.
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Starts the clip from the beginning (or from a time set while stopped), replacing the main
    // voice. No clip: nothing happens.
    void Play();
    // As Play, the start after `delay` seconds of real time.
    void PlayDelayed(float delay);
    // Plays a clip once over whatever plays, scaled by volumeScale (may exceed 1). A null clip
    // logs a warning.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1);
    // Stops every voice of this source.
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    // Position of the main voice in its clip (seconds); with no main voice, where the next Play
    // starts. Setting seeks the playing voice (clamped to the clip).
    float time() const;
    void SetTime(float seconds);

    // The gain a voice of this source has now (see above).
    float EffectiveGain(float volumeScale = 1) const;
    // Distance attenuation alone (1 for a 2D source).
    float Attenuation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    void StartMain(float delay);
    float pendingTime_ = 0;
};

}  // namespace engine
