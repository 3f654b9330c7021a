#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class RecordingAudioBackend;

// The audio engine's front: which backend sounds go to. The default is a RecordingAudioBackend
// (silent), so tests and headless runs make no sound; the window calls UseSdlMixer() at start-up.
// Voices are advanced at the start of every frame (input phase) and their gains, pitches and
// pauses pushed to the backend in the render phase; both systems register the first time a voice
// starts after a process-state reset. A reset stops every voice and shuts the backend down
// (closing the sound device). Main thread only.
class Audio {
public:
    // Makes `backend` the one sounds go to; null: back to a fresh recording backend. Voices that
    // play now are stopped in the old backend (which is shut down) and carry on in the new one
    // from where they are.
    static void SetBackend(std::shared_ptr<IAudioBackend> backend);
    static IAudioBackend& backend();
    // The current backend when it is the recording one, else null.
    static RecordingAudioBackend* recording();
    // Opens the sound device through SDL_mixer and makes it the backend. When that fails (no
    // sound device, say) it logs one warning per process state and keeps the current backend, so
    // sounds stay silent; returns whether sound is on.
    static bool UseSdlMixer();
    // Voices playing, paused or waiting out a delay.
    static int voiceCount();
};

}  // namespace engine
