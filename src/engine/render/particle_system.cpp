/*
 * Ages, moves and spawns particles on the CPU and works out the box they fill for drawing. Play,
 * Pause and Stop set the state that Simulate reads on each step. A step handles the live particles
 * first and emits afterwards, so a newborn stays at its birth place until the next step. Particles
 * left after a plain stop go on ageing and moving, since that part of the step checks only the
 * pause flag.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
// Lifetimes that round to zero after repeated float steps still end on time.
constexpr float kLifetimeSlack = 1e-6f;
}  // namespace

void ParticleSystem::Play() {
    RenderSystem::EnsureRegistered();
    // Resuming keeps the clock and the carried fraction, so the cycle goes on from where it
    // paused.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Checked for each particle, so a burst larger than the room left fills up to the cap and the
    // rest is dropped.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Transform* t = transform();
    Particle p;
    p.position = t ? t->position() : Vector3::Zero();
    if (shapeRadius > 0) p.position += Vector3(Random::insideUnitCircle() * shapeRadius);
    p.velocity = Vector3(Random::onUnitCircle() * startSpeed);
    p.color = startColor;
    p.size = startSize;
    p.remainingLifetime = startLifetime;
    p.startLifetime = startLifetime;
    particles_.push_back(p);
}

float ParticleSystem::time() const {
    // The lower limit keeps fmod away from a zero divisor. With a duration of 5, 12 seconds since
    // Play read as 2 when looping and as 5 when not.
    double d = std::max(duration, 1e-4f);
    if (!loop) return static_cast<float>(std::min(time_, d));
    return static_cast<float>(std::fmod(time_, d));
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0 || paused_) return;

    // Age, move and drop the particles that are done.
    std::erase_if(particles_, [dt](Particle& p) {
        // The predicate runs once per particle, so ageing inside it takes dt off exactly once.
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= kLifetimeSlack;
    });
    for (Particle& p : particles_) {
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
    }

    if (playing_ && emitting_) {
        const double d = std::max(duration, 1e-4f);
        const double from = time_;
        double to = time_ + dt;
        if (!loop) to = std::min(to, d);
        if (emissionEnabled && to > from) {
            // At 10 per second and steps of 0.04 s the carry goes 0.4, 0.8, 1.2: the third step
            // emits one and keeps 0.2.
            emitCarry_ += rateOverTime * (to - from);
            int n = static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= n;
            Emit(n);
            // Bursts on [from, to): a burst at 0 fires in the first step.
            for (const ParticleBurst& b : bursts) {
                if (b.time < 0 || b.time >= d) continue;
                // The cycles this step may touch. From 4.9 to 5.1 with d = 5, a burst at 0 gives
                // cycles 0 and 1; only the one at 5 s lies in the step, so it fires once.
                long first = loop ? static_cast<long>(std::floor((from - b.time) / d)) : 0;
                long last = loop ? static_cast<long>(std::floor((to - b.time) / d)) : 0;
                for (long k = std::max(first, 0L); k <= last; ++k) {
                    double at = static_cast<double>(k) * d + b.time;
                    if (at >= from && at < to) Emit(b.count);
                }
            }
        }
        // Advances even with emission disabled, so a non-looping system still reaches its end.
        time_ = time_ + dt;
        if (!loop && time_ >= d) emitting_ = false;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    RenderSystem::EnsureRegistered();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    time_ = 0;
}

ParticleSystem* ParticleSystemRenderer::system() const {
    return gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
}

Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* ps = system();
    // Without particles the box below would stay inverted at infinity.
    if (!ps || ps->particles().empty()) return Renderer::bounds();
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (const Particle& p : ps->particles()) {
        float h = std::abs(p.size) * 0.5f;
        lo = {std::min(lo.x, p.position.x - h), std::min(lo.y, p.position.y - h),
              std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x + h), std::max(hi.y, p.position.y + h),
              std::max(hi.z, p.position.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool ParticleSystemRenderer::HasContent() const {
    ParticleSystem* ps = system();
    return ps && ps->particleCount() > 0;
}

}  // namespace engine
