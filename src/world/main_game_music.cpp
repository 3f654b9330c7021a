/*
 * Fades music layers by nudging source volumes at the end of each frame in a routine. FadeIn and
 * FadeOut both cancel the running routine before starting their own, so two fades never pull on
 * the same sources. allSources points at this object's own room and beach layers; disco is handled
 * by name beside them.
 */
#include "world/main_game_music.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {
namespace {
void SetAll(const MusicAndVolume& layer, float volume) {
    for (const auto& s : layer.sources)
        if (s) s->volume = volume;
}

void StartSilent(const MusicAndVolume& layer) {
    for (const auto& s : layer.sources) {
        if (!s) continue;
        // Volume goes to 0 before Play, so no source starts at its old loudness.
        s->volume = 0;
        s->Play();
    }
}

void Nudge(const MusicAndVolume& layer, float delta) {
    // The step is the same for every layer, so quieter ones finish sooner: a layer with volume 0.5
    // is full after half a second and the clamp holds it there.
    for (const auto& s : layer.sources)
        if (s) s->volume = std::clamp(s->volume + delta, 0.0f, layer.volume);
}
}  // namespace

void MainGameMusic::Awake() { allSources = {&roomMusic, &beachMusic}; }

// A fade asked for before this component first woke (its object built inactive) still covers
// both layers.
void MainGameMusic::EnsureLayers() {
    if (allSources.empty()) allSources = {&roomMusic, &beachMusic};
}

void MainGameMusic::StopFade() {
    if (fadeRoutine_) StopRoutine(fadeRoutine_);
    fadeRoutine_ = {};
}

void MainGameMusic::FadeIn() {
    StopFade();
    EnsureLayers();
    for (MusicAndVolume* layer : allSources) StartSilent(*layer);
    StartSilent(discoMusic);
    if (gameObject()->activeInHierarchy()) fadeRoutine_ = StartRoutine(FadeInRoutine());
}

void MainGameMusic::FadeOut() {
    StopFade();
    // The old fade is already stopped at this point, even if no new one can start.
    if (!gameObject()->activeInHierarchy()) return;
    EnsureLayers();
    fadeRoutine_ = StartRoutine(FadeOutRoutine());
}

engine::Routine MainGameMusic::FadeInRoutine() {
    float elapsed = 0;
    while (elapsed < 1) {
        co_await engine::WaitForEndOfFrame{};
        float dt = engine::Time::deltaTime();
        elapsed = std::min(elapsed + dt, 1.0f);
        for (MusicAndVolume* layer : allSources) Nudge(*layer, dt);
    }
}

engine::Routine MainGameMusic::FadeOutRoutine() {
    float elapsed = 0;
    while (elapsed < 1) {
        co_await engine::WaitForEndOfFrame{};
        float dt = engine::Time::deltaTime();
        elapsed = std::min(elapsed + dt, 1.0f);
        for (MusicAndVolume* layer : allSources) Nudge(*layer, -dt);
        // Disco is missing from allSources and needs its own step, or it would play on at full
        // strength until the stop below.
        Nudge(discoMusic, -dt);
    }
    for (MusicAndVolume* layer : {&roomMusic, &beachMusic, &discoMusic}) {
        for (const auto& s : layer->sources) {
            if (!s) continue;
            // Stopping first keeps the restored volume from being heard; restoring it leaves the
            // sources ready for a plain Play.
            s->Stop();
            s->volume = layer->volume;
        }
    }
}

// The level is fixed, whatever the layer's volume; a fade still running goes on from it.
void MainGameMusic::DecreaseRoomMusicVolume() { SetAll(roomMusic, 0.2f); }
void MainGameMusic::ResetRoomMusicVolume() { SetAll(roomMusic, roomMusic.volume); }
void MainGameMusic::DecreaseBeachMusicVolume() { SetAll(beachMusic, 0.3f); }
void MainGameMusic::ResetBeachMusicVolume() { SetAll(beachMusic, beachMusic.volume); }

}  // namespace game
