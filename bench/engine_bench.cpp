// Frame-loop costs of the engine core: components, routines and tweens.
#include <benchmark/benchmark.h>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/routine.h"
#include "engine/tween/tweens.h"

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

// One frame with 10,000 running tweens: half moving transforms, half plain float values.
void BM_FrameWith10000Tweens(benchmark::State& state) {
    Fresh();
    std::vector<float> values(5000, 0.0f);
    for (int i = 0; i < 5000; ++i) {
        auto* t = GameObject::Create("moved")->transform();
        Tweens::Move(t, {100, 50, 0}, 1e6f);
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f);
    }
    FrameLoop::Step(1.0f / 60);
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    state.counters["tweens"] = Tweens::TotalPlaying();
    Fresh();
}
BENCHMARK(BM_FrameWith10000Tweens);

}  // namespace
