#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// One sound to start: a voice id (unique while the process state lives), the clip, the effective
// gain (see AudioSource::EffectiveGain; may exceed 1 for a one-shot scaled above 1), the pitch
// (playback speed, clamped to [0, 3]), looping, the delay that was asked for before the start
// (informational: the engine waits it out itself and starts the voice when it is over) and the
// position in the clip to start from (seconds).
struct VoiceStart {
    int voice = 0;
    std::shared_ptr<AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    float delay = 0;
    float position = 0;
};

// Where sounds go. The engine keeps the clock of every voice itself (Time::unscaledDeltaTime,
// pitch, looping, delays, clip ends) and tells the backend what to do: start, stop, and changes
// of gain, pitch and pause while a voice plays. A seek or a change of looping reaches the backend
// as a stop and a start at the new position. A voice that reaches its end is stopped by the
// engine, so a backend needs no end callback. Main thread only.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual void StartVoice(const VoiceStart& start) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // The backend is being replaced or the process state reset: the engine has stopped every
    // voice; release the device.
    virtual void Shutdown() {}
};

}  // namespace engine
