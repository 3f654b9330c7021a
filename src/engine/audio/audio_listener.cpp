/*
 * Keeps the process-wide volume and pause, plus a list of enabled listeners that decides where
 * sounds are heard. OnEnable appends and OnDisable removes, so Position takes the one enabled
 * longest, then the main camera, then the origin.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

struct ListenerState {
    float volume = 1;
    bool paused = false;
    std::vector<Handle<AudioListener>> listeners;  // enabled ones, in enable order
};

ListenerState& S() {
    static ResettableState<ListenerState> s;
    return s.Get();
}

}  // namespace

float AudioListener::volume() { return S().volume; }

void AudioListener::SetVolume(float value) {
    // std::clamp would let a NaN through into the gain of every sound.
    if (std::isnan(value)) return;
    S().volume = std::clamp(value, 0.0f, 1.0f);
}

bool AudioListener::pause() { return S().paused; }

void AudioListener::SetPause(bool paused) { S().paused = paused; }

Vector3 AudioListener::Position() {
    for (const auto& h : S().listeners)
        if (AudioListener* l = h.Get(); l && l->isActiveAndEnabled()) return l->transform()->position();
    if (Camera* cam = Camera::main()) return cam->transform()->position();
    return Vector3::Zero();
}

void AudioListener::OnEnable() { S().listeners.emplace_back(this); }

void AudioListener::OnDisable() {
    // Empty handles are swept out in the same pass, so they do not pile up in the list.
    std::erase_if(S().listeners, [this](const Handle<AudioListener>& h) { return !h || h.Get() == this; });
}

}  // namespace engine
