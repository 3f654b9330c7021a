/*
 * Advances a sweep position with game time and writes it to the graphic's material, with duration_
 * above 0 as the only sign that a sweep is running.
 */
#include "engine/ui/shine_effect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace engine {

Graphic* ShineEffect::Target() const {
    if (Graphic* g = target.Get()) return g;
    return GetComponent<Graphic>();
}

void ShineEffect::Write() const {
    Graphic* g = Target();
    if (!g) return;
    if (playing()) {
        g->material.SetFloat(Material::kShineLocation, location_);
        g->material.SetFloat(Material::kShineWidth, width);
    } else {
        // Reached through Play with no duration and through Stop, both of which zero duration_
        // before calling Write.
        g->material.ClearFloat(Material::kShineLocation);
        g->material.ClearFloat(Material::kShineWidth);
    }
}

void ShineEffect::Play(float duration) {
    duration_ = duration > 0 ? duration : 0;
    location_ = 0;
    Write();
}

void ShineEffect::Stop() {
    duration_ = 0;
    location_ = 0;
    Write();
}

void ShineEffect::Update() {
    if (!playing()) return;
    // playing() ensures a nonzero divisor; 0.5 seconds of a 2 second sweep add 0.25.
    location_ = std::min(1.0f, location_ + Time::deltaTime() / duration_);
    if (location_ >= 1) {
        Stop();
        return;
    }
    Write();
}

void ShineEffect::OnDisable() { Stop(); }

}  // namespace engine
