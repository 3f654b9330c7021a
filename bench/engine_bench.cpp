// Frame-loop costs of the engine core: components, routines and tweens.
#include <benchmark/benchmark.h>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/routine.h"

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        transform()->SetLocalPosition({angle, 0, 0});
    }
};

void Fresh() {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
}

// One frame with 1,000 active components, each moving its transform.
void BM_FrameWith1000Components(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < 1000; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    FrameLoop::Step(1.0f / 60);  // Start
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    Fresh();
}
BENCHMARK(BM_FrameWith1000Components);

Routine WaitLong() { co_await WaitForSeconds{1e9f}; }

// One frame with 1,000 routines waiting on game time.
void BM_FrameWith1000WaitingRoutines(benchmark::State& state) {
    Fresh();
    auto* host = GameObject::Create("host")->AddComponent<Spinner>();
    for (int i = 0; i < 1000; ++i) host->StartRoutine(WaitLong());
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    Fresh();
}
BENCHMARK(BM_FrameWith1000WaitingRoutines);

}  // namespace
