/*
 * Turns a resource path into a shared sound clip, with a generated tone whenever no readable WAV
 * file is there. Get looks in the cache, then tries the file, then builds a tone, and caches
 * whichever it got; Register and Add work on the same state. A tone holds just a pitch and a
 * length until EnsureSamples fills in its PCM, and one made by Get depends on its name and length
 * alone, so it sounds the same in each run.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/storage/resources.h"

namespace engine {
namespace {

struct ClipState {
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    std::unordered_map<std::string, float> lengths;  // registered placeholder lengths
};

ClipState& S() {
    static ResettableState<ClipState> s;
    return s.Get();
}

// FNV-1a: stable across platforms and runs, unlike std::hash.
uint32_t Fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    // The bytes are taken as unsigned; a signed char would sign-extend values above 127 and change
    // the hash between platforms.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string LastPart(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// std::clamp passes NaN through, so both callers test for a finite length first.
float ClampLength(float seconds) { return std::clamp(seconds, 0.0f, AudioClips::kMaxGeneratedLength); }

int16_t ToSample(double v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// A short effect: the pitch rises by a fifth over the clip, with a quick attack and a decay, so
// effects are told apart by both pitch and shape.
void FillChirp(std::vector<int16_t>& out, int frames, int rate, double hz) {
    const double seconds = static_cast<double>(frames) / rate;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = hz * std::pow(1.5, seconds > 0 ? t / seconds : 0);
        // The phase is summed frame by frame because the pitch moves (440 Hz ends near 660); sin(2
        // * pi * f * t) with a changing f would sweep too far.
        phase += 2 * std::numbers::pi * f / rate;
        double attack = std::min(1.0, t / 0.005);
        double release = std::min(1.0, (seconds - t) / 0.01);
        // The exponential falls to about 5% (e^-3) by the end whatever the length; the linear
        // ramps, 5 ms in and 10 ms out, keep the edges from clicking.
        double env = attack * std::max(0.0, release) * std::exp(-3.0 * t / std::max(seconds, 1e-3));
        out[i] = ToSample(0.35 * env * std::sin(phase));
    }
}

// A long placeholder (music): quiet quarter-second notes of a pentatonic scale below the name's
// pitch, in an order drawn from the name, so each track is its own little tune.
void FillTune(std::vector<int16_t>& out, int frames, int rate, double hz, uint32_t seed) {
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const int noteFrames = std::max(1, rate / 4);
    uint32_t state = seed | 1u;
    double noteHz = hz / 2;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        int inNote = i % noteFrames;
        if (inNote == 0) {
            state = state * 1664525u + 1013904223u;  // LCG: the tune depends on the name only
            // The index uses the generator's upper bits, since the low three bits of a
            // power-of-two LCG repeat every 8 steps. With hz at 440 the notes start from 220:
            // scale entry 12 gives 440 and entry 16 about 554.
            noteHz = hz / 2 * std::pow(2.0, kScale[(state >> 16) % 8] / 12.0);
        }
        double t = static_cast<double>(inNote) / rate;
        double attack = std::min(1.0, t / 0.01);
        // Each note starts at zero and fades over its last 10 ms, so the pitch can switch at the
        // boundary without a click while the phase runs on.
        double release = std::min(1.0, static_cast<double>(noteFrames - inNote) / (0.01 * rate));
        phase += 2 * std::numbers::pi * noteHz / rate;
        out[i] = ToSample(0.2 * attack * release * std::exp(-4.0 * t) * std::sin(phase));
    }
}

// Reads "<path>.wav" into 16-bit samples; nullptr (and a warning) when it cannot.
std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name) {
    const std::string file = Resources::Root() + "/" + path + ".wav";
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        Log::Warning("Audio: cannot read " + path + ".wav (" + SDL_GetError() + "); a generated tone plays instead");
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    // Only the sample format changes; channels and rate stay as in the file. The result is 0 when
    // the data is already native 16-bit, 1 when a conversion is needed and negative on failure.
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                                  spec.freq);
    if (built < 0 || spec.channels == 0 || spec.freq <= 0) {
        Log::Warning("Audio: cannot convert " + path + ".wav (" + SDL_GetError() +
                     "); a generated tone plays instead");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&cvt) < 0) {
        Log::Warning("Audio: cannot convert " + path + ".wav (" + SDL_GetError() +
                     "); a generated tone plays instead");
        return nullptr;
    }
    // len_cvt is filled in by the conversion, so without one the input length counts.
    size_t bytes = built == 1 ? static_cast<size_t>(cvt.len_cvt) : length;
    // Rounds down to whole frames: 10 bytes of stereo are 5 values, of which 4 are kept.
    size_t frameValues = bytes / sizeof(int16_t) / spec.channels * spec.channels;
    std::vector<int16_t> samples(frameValues);
    std::memcpy(samples.data(), work.data(), frameValues * sizeof(int16_t));
    return AudioClip::Create(name, std::move(samples), spec.channels, spec.freq);
}

}  // namespace

int AudioClip::frameCount() const {
    if (!samples.empty() && channels > 0) return static_cast<int>(samples.size()) / channels;
    return static_cast<int>(std::lround(static_cast<double>(length) * frequency));
}

void AudioClip::EnsureSamples() {
    if (!generated()) return;
    const int frames = std::max(0, frameCount());
    // Once filled, frameCount counts the samples themselves, so a new length is noticed only if
    // the samples were cleared first, as Register does.
    if (static_cast<int>(samples.size()) == frames * channels && frames > 0) return;
    channels = 1;
    samples.assign(static_cast<size_t>(frames), 0);
    if (length <= 1.0f)
        FillChirp(samples, frames, frequency, toneHz);
    else
        FillTune(samples, frames, frequency, toneHz, Fnv1a(name));
}

std::shared_ptr<AudioClip> AudioClip::CreateTone(std::string name, float lengthSeconds, float hz) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::isfinite(lengthSeconds) ? ClampLength(lengthSeconds) : AudioClips::kDefaultLength;
    clip->frequency = AudioClips::kToneFrequency;
    // The pitch must end up positive, because generated() tells tones from loaded clips by it;
    // zero, negative and NaN all become 440.
    clip->toneHz = hz > 0 ? hz : 440;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> pcm, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = std::max(1, channels);
    clip->frequency = std::max(1, frequency);
    clip->samples = std::move(pcm);
    // A trailing partial frame is dropped: 5 stereo values become 4, which is 2 frames.
    clip->samples.resize(clip->samples.size() / clip->channels * clip->channels);
    clip->length = static_cast<float>(static_cast<double>(clip->samples.size() / clip->channels) /
                                      clip->frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& path) {
    if (path.empty()) {
        Log::Warning("Audio: a clip was asked for with an empty path");
        return nullptr;
    }
    auto& s = S();
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    std::string name = LastPart(path);
    std::shared_ptr<AudioClip> clip;
    if (Resources::Exists(path + ".wav")) clip = LoadWav(path, name);
    if (!clip) {
        auto len = s.lengths.find(path);
        clip = AudioClip::CreateTone(name, len == s.lengths.end() ? kDefaultLength : len->second, ToneFor(name));
    }
    // The fallback tone is cached too, so an unreadable file is tried and warned about once, not
    // on every Get.
    s.clips[path] = clip;
    return clip;
}

void AudioClips::Register(const std::string& path, float lengthSeconds) {
    if (path.empty() || !std::isfinite(lengthSeconds) || lengthSeconds <= 0) {
        Log::Warning("Audio: clip length for \"" + path + "\" must be a positive number of seconds");
        return;
    }
    auto& s = S();
    s.lengths[path] = lengthSeconds;
    if (auto it = s.clips.find(path); it != s.clips.end() && it->second->generated()) {
        it->second->length = ClampLength(lengthSeconds);
        it->second->samples.clear();  // made again at the new length when asked for
    }
}

void AudioClips::Add(const std::string& path, std::shared_ptr<AudioClip> clip) {
    if (path.empty() || !clip) {
        Log::Warning("Audio: a clip needs a path and a clip to be added");
        return;
    }
    S().clips[path] = std::move(clip);
}

// True only for clips already made or added; a registered length or a file on disk does not count.
bool AudioClips::Contains(const std::string& path) { return S().clips.count(path) > 0; }

float AudioClips::ToneFor(const std::string& name) {
    // The range is 0 to 23 semitones: 12 gives 880 Hz and 23 about 1661 Hz.
    int semitone = static_cast<int>(Fnv1a(name) % 24u);
    return static_cast<float>(440.0 * std::pow(2.0, semitone / 12.0));
}

}  // namespace engine
