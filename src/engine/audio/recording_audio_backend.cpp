/*
 * Mirrors the calls it gets in two places: a map of the voices now live and a log of events that
 * later calls only append to. Start, gain, pitch and pause calls change the map first, and Record
 * then copies the changed voice, so each event holds the state after its call. Except for
 * StartVoice, a call naming an id not in the map leaves no trace in either place.
 */
#include "engine/audio/recording_audio_backend.h"

#include "engine/core/time.h"

namespace engine {

void RecordingAudioBackend::Record(AudioEvent::Kind kind, const RecordedVoice& v) {
    AudioEvent e;
    e.kind = kind;
    e.voice = v.voice;
    e.clip = v.clip;
    e.gain = v.gain;
    e.pitch = v.pitch;
    e.loop = v.loop;
    e.time = Time::unscaledTime();
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::StartVoice(const VoiceStart& start) {
    RecordedVoice v;
    v.voice = start.voice;
    v.clip = start.clip ? start.clip->name : std::string();
    v.gain = start.gain;
    v.pitch = start.pitch;
    v.loop = start.loop;
    // An id that is still live is overwritten here, with no Stop event for the voice it replaces.
    voices_[start.voice] = v;
    Record(AudioEvent::Kind::Start, v);
    // Record copies only what a RecordedVoice holds, so the start's delay and position are added
    // to the event it has just appended.
    events_.back().delay = start.delay;
    events_.back().position = start.position;
}

void RecordingAudioBackend::StopVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Logged before the erase, because the event is copied out of the map entry.
    Record(AudioEvent::Kind::Stop, it->second);
    voices_.erase(it);
}

void RecordingAudioBackend::SetGain(int voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.gain = gain;
    Record(AudioEvent::Kind::Gain, it->second);
}

void RecordingAudioBackend::SetPitch(int voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.pitch = pitch;
    Record(AudioEvent::Kind::Pitch, it->second);
}

void RecordingAudioBackend::SetPaused(int voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = paused;
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, it->second);
}

void RecordingAudioBackend::Shutdown() {
    // Live voices vanish without Stop events, and the log stays readable after the shutdown.
    voices_.clear();
    ++shutdowns_;
}

std::vector<AudioEvent> RecordingAudioBackend::EventsOf(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

const RecordedVoice* RecordingAudioBackend::FindVoice(const std::string& clipName) const {
    // The map is ordered by id, so of several voices with this clip the lowest id is returned.
    for (const auto& [id, v] : voices_)
        if (v.clip == clipName) return &v;
    return nullptr;
}

}  // namespace engine
