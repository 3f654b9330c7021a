/*
 * Keeps the game, unscaled, fixed and real clocks in one resettable state. BeginFrame moves the
 * game, unscaled and real clocks and counts the frame. Between BeginFixedStep and EndFixedStep,
 * deltaTime, time and timeAsDouble read the fixed values instead, while AdvanceFixedTime moves the
 * fixed clock separately.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace engine {
namespace {
struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float fixedDelta = 1.0f / 60.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtime = 0;
    float scale = 1;
    float maxDelta = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixed = false;
};
TimeState& S() {
    static ResettableState<TimeState> s;
    return s.Get();
}
}  // namespace

float Time::deltaTime() { return S().inFixed ? S().fixedDelta : S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
float Time::fixedDeltaTime() { return S().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDelta = std::max(0.0001f, seconds); }
// Float grows coarse in long runs: from 131072 seconds, about 36 hours, neighbouring values are
// 1/64 second apart, so the sums are kept as doubles.
float Time::time() { return static_cast<float>(S().inFixed ? S().fixedTime : S().time); }
double Time::timeAsDouble() { return S().inFixed ? S().fixedTime : S().time; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
double Time::realtimeSinceStartupAsDouble() { return S().realtime; }
float Time::timeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
float Time::maximumDeltaTime() { return S().maxDelta; }
int Time::frameCount() { return S().frameCount; }
bool Time::inFixedTimeStep() { return S().inFixed; }

void Time::BeginFrame(float unscaledDt, double realNow) {
    auto& s = S();
    unscaledDt = std::max(0.0f, unscaledDt);
    s.unscaledDelta = unscaledDt;
    // The cap comes before the scale: a 0.5 second frame at scale 0.5 gives 1/3 * 0.5, about
    // 0.167, while unscaledDelta stays 0.5.
    s.delta = std::min(unscaledDt, s.maxDelta) * s.scale;
    s.time += s.delta;
    s.unscaledTime += unscaledDt;
    s.realtime = realNow;
    ++s.frameCount;
}

void Time::BeginFixedStep() { S().inFixed = true; }
void Time::EndFixedStep() { S().inFixed = false; }
void Time::AdvanceFixedTime() { S().fixedTime += S().fixedDelta; }

}  // namespace engine
