#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

// Sound out through SDL_mixer (the window's backend; Audio::UseSdlMixer sets it up). Each voice
// plays on its own mixer channel from a chunk made of the clip's 16-bit PCM (generated clips make
// theirs on first use), resampled for the voice's pitch and converted to the device's format;
// the converted PCM is cached per clip and pitch. Gains map to channel volumes (clamped to 0..1:
// the mixer cannot amplify). Pitch is applied when a voice starts: a change while it plays is
// heard from its next start. All calls do nothing while the device is closed.
class SdlMixerBackend : public IAudioBackend {
public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Starts SDL's audio subsystem and opens the device (44.1 kHz stereo, 16-bit). False, with
    // SDL's reason in `error`, when either fails; nothing stays open then.
    bool Open(std::string& error);
    void Close();
    bool isOpen() const { return open_; }
    // Voices with a mixer channel now (tests).
    int activeVoices() const { return static_cast<int>(voices_.size()); }

    void StartVoice(const VoiceStart& start) override;
    void StopVoice(int voice) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void SetPaused(int voice, bool paused) override;
    void Shutdown() override { Close(); }

private:
    // A clip's PCM in the device's format at one pitch.
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        const int16_t* source = nullptr;  // the samples it was made from (a clip updated in place differs)
        std::vector<uint8_t> bytes;
    };
    struct Playing {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<Converted> pcm;
        std::vector<uint8_t> rotated;  // a loop started mid-clip: its tail, then its head
    };
    std::shared_ptr<Converted> Convert(const std::shared_ptr<AudioClip>& clip, float pitch);
    void Release(Playing& p);
    bool Owns(const Playing& p) const;

    bool open_ = false;
    int deviceFrequency_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    int frameBytes_ = 0;
    std::map<int, Playing> voices_;
    std::map<std::pair<const AudioClip*, int>, std::shared_ptr<Converted>> cache_;
};

}  // namespace engine
