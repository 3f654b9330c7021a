/*
 * Checks a source's requests, works out how loud it is, and hands the playback itself to
 * audio_voices. pendingTime_ carries a seek that no main voice took over to the next Play; Stop,
 * and so OnDisable, clears it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_voices.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

struct SourceState {
    std::set<std::string> warnedGroups;
};

SourceState& S() {
    static ResettableState<SourceState> s;
    return s.Get();
}

float MixerGain(const std::string& group) {
    // An empty name skips the mixer, Master's fader included.
    if (group.empty()) return 1;
    AudioMixer* mixer = AudioMixer::main();
    // The insert runs only for unknown groups, and its result is true the first time a name goes
    // in, so each name is warned about once per state.
    if (!mixer->HasGroup(group) && S().warnedGroups.insert(group).second)
        Log::Warning("Audio: no mixer group \"" + group + "\"; the sound plays through Master");
    return mixer->GroupGain(group);
}

}  // namespace

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("Audio: ") + what + " on an audio source that is not active and enabled (" + name() +
                 ")");
    return false;
}

void AudioSource::StartMain(float delay) {
    if (!clip || !CanPlay(delay > 0 ? "PlayDelayed" : "Play")) return;
    // Taken only after the checks, so a refused Play leaves the pending position for a later one.
    // One start uses it up.
    float start = pendingTime_;
    pendingTime_ = 0;
    audio_voices::Start(*this, clip, false, 1, delay, start);
}

void AudioSource::Play() { StartMain(0); }

void AudioSource::PlayDelayed(float delay) { StartMain(std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Log::Warning("Audio: PlayOneShot with no clip (" + name() + ")");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    audio_voices::Start(*this, oneShotClip, true, volumeScale, 0, 0);
}

void AudioSource::Stop() {
    pendingTime_ = 0;
    audio_voices::StopAll(*this);
}

void AudioSource::Pause() { audio_voices::SetPaused(*this, true); }

void AudioSource::UnPause() { audio_voices::SetPaused(*this, false); }

bool AudioSource::isPlaying() const { return audio_voices::AnyPlaying(*this); }

float AudioSource::time() const {
    float t = 0;
    return audio_voices::MainPosition(*this, t) ? t : pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    float t = std::clamp(seconds, 0.0f, clip ? clip->length : 0.0f);
    if (!audio_voices::SeekMain(*this, t)) pendingTime_ = t;
}

float AudioSource::Attenuation() const {
    float blend = std::isnan(spatialBlend) ? 0.0f : std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0) return 1;
    float d = Vector3::Distance(transform()->position(), AudioListener::Position());
    float minD = std::max(minDistance, 0.0f);
    float att;
    // Written as a negation so that a NaN distance is silent too. The order of the tests also
    // keeps the divisors above zero: past minD and within maxDistance, both d and maxDistance -
    // minD are positive.
    if (!(d <= maxDistance))
        att = 0;
    else if (d <= minD)
        att = 1;
    else if (rolloffMode == AudioRolloffMode::Linear)
        att = (maxDistance - d) / (maxDistance - minD);
    else
        att = minD / d;
    // Blends towards full gain: with distances 1 and 5 and a source 3 away, Linear gives 0.5, and
    // a blend of 0.5 turns that into 0.75.
    return 1 + (att - 1) * blend;
}

float AudioSource::EffectiveGain(float volumeScale) const {
    if (mute) return 0;
    float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // There is no upper limit here, so a one-shot scale of 2 doubles the gain.
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    return v * scale * MixerGain(outputAudioMixerGroup) * AudioListener::volume() * Attenuation();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
