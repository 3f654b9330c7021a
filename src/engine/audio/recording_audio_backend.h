#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// One call the engine made to the backend.
struct AudioEvent {
    enum class Kind { Start, Stop, Gain, Pitch, Pause, Resume };
    Kind kind = Kind::Start;
    int voice = 0;
    std::string clip;  // the voice's clip name
    float gain = 0;    // the voice's gain after the call
    float pitch = 1;   // the voice's pitch after the call
    bool loop = false;
    float delay = 0;     // Start: the delay that was waited out before it
    float position = 0;  // Start: the clip position it starts from (s)
    float time = 0;      // Time::unscaledTime() when the call came
};

// A voice the recording backend was told to start and not yet to stop.
struct RecordedVoice {
    int voice = 0;
    std::string clip;
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

// The silent backend: remembers every call. It is the default backend, so tests and headless runs
// make no sound; tests read what would have played.
class RecordingAudioBackend : public IAudioBackend {
public:
    void StartVoice(const VoiceStart& start) override;
    void StopVoice(int voice) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void SetPaused(int voice, bool paused) override;
    void Shutdown() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind) const;
    // Voices playing (or paused) now, by id.
    const std::map<int, RecordedVoice>& voices() const { return voices_; }
    // The first live voice of a clip, or null.
    const RecordedVoice* FindVoice(const std::string& clipName) const;
    int shutdownCount() const { return shutdowns_; }
    void Clear() { events_.clear(); }

private:
    void Record(AudioEvent::Kind kind, const RecordedVoice& v);
    std::vector<AudioEvent> events_;
    std::map<int, RecordedVoice> voices_;
    int shutdowns_ = 0;
};

}  // namespace engine
