#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

struct Particle {
    Vector3 position;  // world
    Vector3 velocity;  // world units per second
    Color color;
    float size = 1;
    float remainingLifetime = 0;
    float startLifetime = 0;
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 1;
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

// A simple particle emitter, simulated on the CPU in world space. The render system advances
// every active, enabled system once per frame (Render phase) by the frame time (scaled unless
// useUnscaledTime) times simulationSpeed; Simulate does the same by hand.
//
// One step of dt: live particles age by dt (those at the end of their lifetime go), move and fall
// with gravity; then, while emitting, rateOverTime × dt particles (fractions carry over) and the
// bursts whose time falls in the step are born at the transform's position (within shapeRadius),
// moving at startSpeed in a random direction of the x/y plane (engine Random). A non-looping
// system stops emitting at `duration` and stops playing once its last particle is gone.
//
// playOnAwake starts it whenever it is enabled; disabling stops and clears it (so a pooled effect
// starts afresh each time its object is activated).
class ParticleSystem : public Component {
public:
    // main
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    // emission
    bool emissionEnabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // shape
    float shapeRadius = 0;

    // Starts (from time 0 when stopped) or resumes after Pause; nothing while playing.
    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();          // removes every particle
    void Emit(int count);  // now, whatever the play state
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return isPlaying() && emitting_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const;
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    std::vector<Particle> particles_;
    double time_ = 0;  // since Play, across cycles
    double emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
};

// Draws the particles of the ParticleSystem on its object (as dots of their size and colour, for
// the window backend); its sorting layer and order place them.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystem* system() const;
    Bounds bounds() const override;  // the live particles, grown by half their size
    bool HasContent() const override;
};

}  // namespace engine
