#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

// The voice table behind AudioSource (internal to the audio module).
namespace engine {
class AudioSource;
}

namespace engine::audio_voices {

// Starts a voice of `source` (the main one unless oneShot, replacing a main voice it has) and
// returns its id. delay waits before the start; position is where in the clip it starts.
int Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale, float delay,
          float position);
// Every voice of the source.
void StopAll(const AudioSource& source);
void SetPaused(const AudioSource& source, bool paused);
// Any voice of the source that is not paused (waiting out a delay counts).
bool AnyPlaying(const AudioSource& source);
// The main voice's position; false when it has none.
bool MainPosition(const AudioSource& source, float& out);
// Moves the main voice to `position`; false when it has none.
bool SeekMain(const AudioSource& source, float position);

}  // namespace engine::audio_voices
