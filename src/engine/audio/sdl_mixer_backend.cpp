/*
 * Turns voice starts into SDL_mixer chunks. StartVoice gets device-format PCM from Convert, which
 * resamples for pitch and caches the result, then plays it on a free channel and remembers the
 * pair in voices_. Chunks point straight into PCM owned by the Playing entry, so a chunk must be
 * freed before its entry goes; Release does the first and its callers the second. The mixer reuses
 * channels of finished sounds, so later gain and pause calls first check through Owns that the
 * channel still belongs to the voice. Open must succeed before voices can start.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include "engine/platform/quiet_stderr.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr size_t kCacheSoftLimit = 64;

int ChannelVolume(float gain) {
    // NaN passes through clamp unchanged and has no meaningful integer value, so it is made silent
    // first. Otherwise a gain of 0.5 gives 64 of the mixer's 128 steps.
    if (std::isnan(gain)) return 0;
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pitch in hundredths: the cache key, and the resampling step actually used.
int PitchKey(float pitch) {
    // Rounding lets close pitches share one conversion: 1.234 and 1.228 both give 123 and play at
    // 1.23. The lower bound of 0.05 keeps the resampling step above zero even for a pitch of 0.
    if (std::isnan(pitch)) return 100;
    return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 3.0f) * 100));
}

// Linear resampling that plays `in` faster by `step` (a higher pitch, a shorter sound).
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int channels, double step) {
    const int frames = static_cast<int>(in.size()) / channels;
    if (frames == 0 || step == 1.0) return in;
    // 1000 frames at step 2 become 500, and at step 0.5 they become 2000. At least one frame is
    // kept, so a very short clip does not vanish at high pitch.
    const int outFrames = std::max(1, static_cast<int>(std::floor(frames / step)));
    std::vector<int16_t> out(static_cast<size_t>(outFrames) * channels);
    for (int i = 0; i < outFrames; ++i) {
        double pos = i * step;
        int i0 = std::min(static_cast<int>(pos), frames - 1);
        // The last frame has no successor, so it is blended with itself: with 1000 frames and step
        // 0.5, output frame 1999 sits at 999.5 and takes frame 999 for both ends.
        int i1 = std::min(i0 + 1, frames - 1);
        double frac = pos - i0;
        for (int c = 0; c < channels; ++c) {
            double a = in[static_cast<size_t>(i0) * channels + c];
            // Samples are interleaved, so each channel is blended with the same channel of the
            // next frame.
            double b = in[static_cast<size_t>(i1) * channels + c];
            out[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return out;
}

}  // namespace

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open(std::string& error) {
    if (open_) return true;
    // Without a sound device the sound system prints lines of its own; the caller reports one.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Each failure path undoes just the steps that had succeeded, so a later Open starts from
        // nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may run with other settings than those asked for, so conversions and frame sizes
    // follow what it reports.
    if (Mix_QuerySpec(&deviceFrequency_, &format, &deviceChannels_) == 0 || deviceChannels_ <= 0) {
        error = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceFormat_ = format;
    // Bytes for one sample on every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * deviceChannels_;
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlMixerBackend::Close() {
    if (!open_) return;
    // Chunks go first, while the PCM they point into is still alive; clearing the maps earlier
    // would leave channels reading freed memory.
    for (auto& [id, p] : voices_) Release(p);
    voices_.clear();
    cache_.clear();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::shared_ptr<SdlMixerBackend::Converted> SdlMixerBackend::Convert(const std::shared_ptr<AudioClip>& clip,
                                                                      float pitch) {
    clip->EnsureSamples();
    if (clip->samples.empty() || clip->channels <= 0) return nullptr;
    const int key = PitchKey(pitch);
    // Indexing creates an empty slot when the key is new. If the conversion fails below, the slot
    // stays null and the next call tries again.
    auto& slot = cache_[{clip.get(), key}];
    // The key holds a bare address, so a hit also needs the same living clip and the same sample
    // buffer. An expired clip or reallocated samples lead to a new conversion.
    if (slot && slot->clip.lock() == clip && slot->source == clip->samples.data()) return slot;

    std::vector<int16_t> pcm = Resample(clip->samples, clip->channels, key / 100.0);
    SDL_AudioCVT cvt{};
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->frequency,
                                  deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceFrequency_);
    if (built < 0) return nullptr;
    auto conv = std::make_shared<Converted>();
    conv->clip = clip;
    conv->source = clip->samples.data();
    const size_t inBytes = pcm.size() * sizeof(int16_t);
    // SDL converts in place and may need more room on the way than the input takes, so the buffer
    // is sized by len_mult and cut to the real length afterwards.
    conv->bytes.resize(inBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(conv->bytes.data(), pcm.data(), inBytes);
    size_t outBytes = inBytes;
    // 0 means the formats already match and the copied bytes are used as they are; 1 means a
    // conversion is needed.
    if (built == 1) {
        cvt.buf = conv->bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) < 0) return nullptr;
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    // Cut to whole frames: with 4-byte frames, 4410 bytes become 4408. StartVoice relies on this
    // when it turns frame numbers into byte offsets.
    conv->bytes.resize(outBytes / static_cast<size_t>(frameBytes_) * static_cast<size_t>(frameBytes_));
    slot = conv;

    // Keep the cache small: drop conversions no voice plays (the brush loop's pitch moves a lot).
    if (cache_.size() > kCacheSoftLimit)
        std::erase_if(cache_, [](const auto& entry) { return !entry.second || entry.second.use_count() == 1; });
    return conv;
}

bool SdlMixerBackend::Owns(const Playing& p) const {
    // Once a sound has ended its channel can be given to another voice; comparing chunks keeps a
    // late gain or pause call from reaching that newer sound.
    return p.channel >= 0 && p.chunk && Mix_GetChunk(p.channel) == p.chunk;
}

void SdlMixerBackend::Release(Playing& p) {
    // Freeing the chunk halts the channel only while it still plays this very chunk.
    if (p.chunk) Mix_FreeChunk(p.chunk);
    p.chunk = nullptr;
    p.channel = -1;
}

void SdlMixerBackend::StartVoice(const VoiceStart& start) {
    if (!open_ || !start.clip) return;
    // A restarted id gives up its old sound before anything else, so the old one is gone even if
    // the new start fails below.
    if (auto it = voices_.find(start.voice); it != voices_.end()) {
        Release(it->second);
        voices_.erase(it);
    }
    std::shared_ptr<Converted> pcm = Convert(start.clip, start.pitch);
    if (!pcm || pcm->bytes.empty()) return;

    const size_t frames = pcm->bytes.size() / static_cast<size_t>(frameBytes_);
    size_t offsetFrame = 0;
    if (start.clip->length > 0 && start.position > 0)
        offsetFrame = std::min(frames, static_cast<size_t>(frames * (start.position / start.clip->length)));
    const size_t offset = offsetFrame * static_cast<size_t>(frameBytes_);

    Playing p;
    p.pcm = pcm;
    Uint8* mem = pcm->bytes.data() + offset;
    size_t len = pcm->bytes.size() - offset;
    // For PCM ABCD started at C the rotated copy is CDAB. Repeating a chunk made of CD alone would
    // never play AB.
    if (start.loop && offset > 0 && offset < pcm->bytes.size()) {
        // Looping the rotated buffer sounds exactly like looping the clip from `position`.
        p.rotated.reserve(pcm->bytes.size());
        p.rotated.insert(p.rotated.end(), pcm->bytes.begin() + static_cast<std::ptrdiff_t>(offset), pcm->bytes.end());
        p.rotated.insert(p.rotated.end(), pcm->bytes.begin(), pcm->bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        mem = p.rotated.data();
        len = p.rotated.size();
    }
    if (len == 0) return;
    // The chunk borrows this memory without copying it, which is why p keeps both pcm and rotated
    // for as long as the chunk exists.
    p.chunk = Mix_QuickLoad_RAW(mem, static_cast<Uint32>(len));
    if (!p.chunk) return;
    // The first -1 picks any free channel; a loop count of -1 repeats until halted, and 0 plays
    // once.
    p.channel = Mix_PlayChannel(-1, p.chunk, start.loop ? -1 : 0);
    if (p.channel < 0) {  // every channel busy: this sound is dropped
        Mix_FreeChunk(p.chunk);
        return;
    }
    Mix_Volume(p.channel, ChannelVolume(start.gain));
    // A voice that ended by itself on this channel is over; let its chunk go.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.channel == p.channel) {
            Release(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // Moving p hands over the vector's heap buffer without relocating it, so the chunk's pointer
    // into rotated stays valid.
    voices_.emplace(start.voice, std::move(p));
}

void SdlMixerBackend::StopVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void SdlMixerBackend::SetGain(int voice, float gain) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && Owns(it->second)) Mix_Volume(it->second.channel, ChannelVolume(gain));
}

void SdlMixerBackend::SetPitch(int voice, float pitch) {
    // SDL_mixer cannot change a playing chunk's speed; the engine's clock follows the pitch and the
    // next start of the voice is resampled for it.
}

void SdlMixerBackend::SetPaused(int voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Owns(it->second)) return;
    if (paused)
        Mix_Pause(it->second.channel);
    else
        Mix_Resume(it->second.channel);
}

}  // namespace engine
