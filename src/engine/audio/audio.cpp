/*
 * Plays sounds as a list of voices whose clocks run here, not in the sound device: the backend is
 * told to start, stop and change voices, and the end of a clip is decided from the tracked
 * position. Calls in audio_voices create and edit voices; each frame AdvanceAll moves positions
 * and removes finished voices in the input phase, then SyncAll sends changed gain, pitch, pause
 * and loop in the render phase. All of it shares the AudioState behind S(), and because positions
 * are kept here, SetBackend can move running voices to another backend.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_voices.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Float sums of frame times land a hair short of a clip's length; this much counts as the end.
constexpr double kEndSlack = 1e-5;

// position is in clip seconds, delayLeft in frame time that pitch does not scale. The sent fields
// hold what the backend was last told, so Push can send differences alone.
struct Voice {
    int id = 0;
    Handle<AudioSource> owner;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    float volumeScale = 1;
    double position = 0;
    double delayLeft = 0;
    float delayAsked = 0;  // reported with the first start only
    bool paused = false;   // by its source
    bool started = false;  // the backend has it
    float sentGain = 0;
    float sentPitch = 1;
    bool sentPaused = false;
    bool sentLoop = false;
    // The frame it was created in, when created inside one: a voice started by an input-phase
    // handler that ran before the audio update must not be credited with that frame's time.
    int startFrame = -1;
};

struct AudioState {
    std::shared_ptr<IAudioBackend> backend;
    std::vector<Voice> voices;
    // Starts at 1, as Start returns 0 when there was no clip to play.
    int nextVoice = 1;
    bool registered = false;
    bool deviceWarned = false;
};

IAudioBackend& BackendOf(AudioState& s) {
    if (!s.backend) s.backend = std::make_shared<RecordingAudioBackend>();
    return *s.backend;
}

// Does nothing for a voice still in its delay or already stopped, so callers need not check.
void StopInBackend(AudioState& s, Voice& v) {
    if (!v.started) return;
    v.started = false;
    BackendOf(s).StopVoice(v.id);
}

// Stops every voice and releases the device (reset, exit).
void Shutdown(AudioState& s) {
    for (auto& v : s.voices) StopInBackend(s, v);
    s.voices.clear();
    if (s.backend) s.backend->Shutdown();
}

// Owns the state and shuts the backend down before every reset and at exit (a plain
// ResettableState would move a fresh value over it without closing the device).
struct StateHolder {
    AudioState state;
    StateHolder() {
        ProcessState::RegisterReset([this] {
            Shutdown(state);
            // registered falls back to false too, so the next Start adds the frame systems again.
            state = AudioState{};
        });
    }
    ~StateHolder() { Shutdown(state); }
};

AudioState& S() {
    static StateHolder holder;
    return holder.state;
}

// A NaN pitch plays at 1 and a negative one becomes 0, which holds the position still.
float EffectivePitch(const AudioSource& s) { return std::isnan(s.pitch) ? 1.0f : std::clamp(s.pitch, 0.0f, 3.0f); }
bool EffectiveLoop(const Voice& v, const AudioSource& s) { return !v.oneShot && s.loop; }
bool EffectivePaused(const Voice& v) { return v.paused || AudioListener::pause(); }
float EffectiveGain(const Voice& v, const AudioSource& s) { return s.EffectiveGain(v.oneShot ? v.volumeScale : 1); }

void StartInBackend(AudioState& s, Voice& v, const AudioSource& src) {
    VoiceStart start;
    start.voice = v.id;
    start.clip = v.clip;
    start.gain = EffectiveGain(v, src);
    start.pitch = EffectivePitch(src);
    start.loop = EffectiveLoop(v, src);
    start.delay = v.delayAsked;
    start.position = static_cast<float>(v.position);
    v.delayAsked = 0;
    v.started = true;
    v.sentGain = start.gain;
    v.sentPitch = start.pitch;
    v.sentLoop = start.loop;
    v.sentPaused = false;
    IAudioBackend& backend = BackendOf(s);
    backend.StartVoice(start);
    // The start itself carries no pause, so a paused voice is started first and the pause follows
    // as its own call.
    if (EffectivePaused(v)) {
        v.sentPaused = true;
        backend.SetPaused(v.id, true);
    }
}

// Sends what changed since the last call. Looping reaches the backend as a restart.
void Push(AudioState& s, Voice& v, const AudioSource& src) {
    // A voice still in its delay reads its settings from the source when it starts.
    if (!v.started) return;
    if (EffectiveLoop(v, src) != v.sentLoop) {
        StopInBackend(s, v);
        StartInBackend(s, v, src);
        return;
    }
    IAudioBackend& backend = BackendOf(s);
    float gain = EffectiveGain(v, src);
    if (gain != v.sentGain) {
        v.sentGain = gain;
        backend.SetGain(v.id, gain);
    }
    float pitch = EffectivePitch(src);
    if (pitch != v.sentPitch) {
        v.sentPitch = pitch;
        backend.SetPitch(v.id, pitch);
    }
    bool paused = EffectivePaused(v);
    if (paused != v.sentPaused) {
        v.sentPaused = paused;
        backend.SetPaused(v.id, paused);
    }
}

// True when the voice is over (the caller removes it).
bool Advance(AudioState& s, Voice& v, const AudioSource& src, double dt) {
    const double pitch = EffectivePitch(src);
    if (v.delayLeft > 0) {
        // With 0.04 s of delay left, dt 0.1 and pitch 2, delayLeft becomes -0.06 and the voice
        // starts 0.12 s in.
        v.delayLeft -= dt;
        if (v.delayLeft > 1e-6) return false;
        v.position += -v.delayLeft * pitch;  // the part of the frame after the delay ended
        v.delayLeft = 0;
        // A delay that ended with up to 1e-6 s left gives a position just below 0, and a short
        // clip may already be passed; both are pulled back into the clip.
        v.position = std::clamp(v.position, 0.0, static_cast<double>(v.clip->length));
        StartInBackend(s, v, src);
    } else {
        v.position += dt * pitch;
    }
    const double length = v.clip->length;
    if (v.position < length - kEndSlack) return false;
    if (!EffectiveLoop(v, src) || length <= 0) return true;
    // A loop wraps without a word to the backend, which was told to loop at the start: in a 2 s
    // clip 5.5 becomes 1.5. A position within the slack of the end goes to 0.
    v.position = std::fmod(v.position, length);
    if (v.position > length - kEndSlack) v.position = 0;
    return false;
}

// Input phase: advance every voice by the real time of this frame.
void AdvanceAll() {
    auto& s = S();
    const double dt = Time::unscaledDeltaTime();
    const bool listenerPaused = AudioListener::pause();
    // Erasing moves the next voice into slot i, so i steps on only when nothing was removed. A
    // voice whose source is gone is removed even while paused.
    for (size_t i = 0; i < s.voices.size();) {
        Voice& v = s.voices[i];
        AudioSource* src = v.owner.Get();
        bool over = !src;
        if (src && !v.paused && !listenerPaused && v.startFrame != Time::frameCount())
            over = Advance(s, v, *src, dt);
        if (over) {
            StopInBackend(s, v);
            s.voices.erase(s.voices.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Render phase: the gains, pitches and pauses of this frame's game state.
void SyncAll() {
    auto& s = S();
    for (auto& v : s.voices)
        if (AudioSource* src = v.owner.Get()) Push(s, v, *src);
}

void EnsureSystems(AudioState& s) {
    if (s.registered) return;
    s.registered = true;
    FrameLoop::AddSystem(FramePhase::Input, [] { AdvanceAll(); });
    FrameLoop::AddSystem(FramePhase::Render, [] { SyncAll(); });
}

Voice* MainVoice(AudioState& s, const AudioSource& source) {
    for (auto& v : s.voices)
        if (!v.oneShot && v.owner.Get() == &source) return &v;
    return nullptr;
}

}  // namespace

namespace audio_voices {

int Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale, float delay,
          float position) {
    auto& s = S();
    if (!clip) return 0;
    EnsureSystems(s);
    // A new main voice replaces the source's earlier one, which is why MainVoice finds at most
    // one; one-shots pile up beside it.
    if (!oneShot) {
        std::erase_if(s.voices, [&](Voice& v) {
            if (v.oneShot || v.owner.Get() != &source) return false;
            StopInBackend(s, v);
            return true;
        });
    }
    Voice v;
    v.id = s.nextVoice++;
    v.owner = &source;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    const double length = v.clip->length;
    v.position = std::isfinite(position) ? std::clamp(static_cast<double>(position), 0.0, length) : 0.0;
    v.delayLeft = std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0;
    v.delayAsked = static_cast<float>(v.delayLeft);
    v.startFrame = FrameLoop::inFrame() ? Time::frameCount() : -1;
    // A delayed voice reaches the backend later, from Advance, once its delay has run out.
    if (v.delayLeft <= 0) StartInBackend(s, v, source);
    s.voices.push_back(std::move(v));
    return s.voices.back().id;
}

void StopAll(const AudioSource& source) {
    auto& s = S();
    std::erase_if(s.voices, [&](Voice& v) {
        if (v.owner.Get() != &source) return false;
        StopInBackend(s, v);
        return true;
    });
}

void SetPaused(const AudioSource& source, bool paused) {
    auto& s = S();
    for (auto& v : s.voices) {
        if (v.owner.Get() != &source) continue;
        v.paused = paused;
        // Sent at once rather than in the next render phase, for one-shots as well.
        Push(s, v, source);
    }
}

// A voice waiting out its delay counts as playing, and a listener pause makes no difference.
bool AnyPlaying(const AudioSource& source) {
    for (const auto& v : S().voices)
        if (!v.paused && v.owner.Get() == &source) return true;
    return false;
}

bool MainPosition(const AudioSource& source, float& out) {
    Voice* v = MainVoice(S(), source);
    if (!v) return false;
    out = static_cast<float>(v->position);
    return true;
}

bool SeekMain(const AudioSource& source, float position) {
    auto& s = S();
    Voice* v = MainVoice(s, source);
    if (!v) return false;
    v->position = std::clamp(static_cast<double>(position), 0.0, static_cast<double>(v->clip->length));
    // The backend is given a position with a start, so a started voice is restarted; a delayed one
    // uses the new position when its delay ends.
    if (v->started) {
        StopInBackend(s, *v);
        StartInBackend(s, *v, source);
    }
    return true;
}

}  // namespace audio_voices

void Audio::SetBackend(std::shared_ptr<IAudioBackend> backend) {
    auto& s = S();
    // StopInBackend clears started, so the flags are noted first. Voices that were running start
    // again in the new backend from their tracked position, and delayed ones wait for Advance.
    std::vector<bool> wasStarted;
    for (auto& v : s.voices) {
        wasStarted.push_back(v.started);
        StopInBackend(s, v);
    }
    // Handing in the backend already in use restarts its voices without shutting it down.
    if (s.backend && s.backend != backend) s.backend->Shutdown();
    s.backend = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
    for (size_t i = 0; i < s.voices.size(); ++i) {
        Voice& v = s.voices[i];
        if (AudioSource* src = v.owner.Get(); src && wasStarted[i]) StartInBackend(s, v, *src);
    }
}

IAudioBackend& Audio::backend() { return BackendOf(S()); }

RecordingAudioBackend* Audio::recording() { return dynamic_cast<RecordingAudioBackend*>(&backend()); }

bool Audio::UseSdlMixer() {
    auto& s = S();
    if (auto* current = dynamic_cast<SdlMixerBackend*>(s.backend.get()); current && current->isOpen()) return true;
    auto sdl = std::make_shared<SdlMixerBackend>();
    std::string error;
    // On failure the current backend stays in place, and the warning is logged once until the next
    // reset.
    if (!sdl->Open(error)) {
        if (!s.deviceWarned) {
            s.deviceWarned = true;
            Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
        }
        return false;
    }
    SetBackend(std::move(sdl));
    return true;
}

int Audio::voiceCount() { return static_cast<int>(S().voices.size()); }

}  // namespace engine
