// Speed of the 2D physics: queries (which bring every moved transform in first) and fixed steps
// over a room-sized scene.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"

namespace {

using namespace engine;

// `statics` boxes along a floor, `bodies` dynamic circles above it.
void BuildRoom(int statics, int bodies) {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    auto* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider2D>()->SetSize({200, 1});
    // Items stand at even steps from x = -100: 50 of them are 4 apart, 200 are 1 apart, and 800
    // are 0.25 apart, so that at 800 the 0.8 wide boxes overlap. Centred at y 1.5 and 2 high, they
    // rest on the floor's top at 0.5.
    for (int i = 0; i < statics; ++i) {
        auto* go = GameObject::Create("Item" + std::to_string(i));
        go->transform()->SetPosition({-100.0f + 200.0f * i / statics, 1.5f, static_cast<float>(i % 7)});
        go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 2});
    }
    // Circles start at heights 5, 6 and 7 in turn, clear of the items' tops at 2.5.
    for (int i = 0; i < bodies; ++i) {
        auto* go = GameObject::Create("Doll" + std::to_string(i));
        go->transform()->SetPosition({-90.0f + 180.0f * i / bodies, 5.0f + i % 3, 0});
        go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
        go->AddComponent<Rigidbody2D>();
    }
}

void BM_OverlapPoint(benchmark::State& state) {
    BuildRoom(static_cast<int>(state.range(0)), 20);
    float x = -100;
    // The point sweeps the row at the items' mid height in steps of 0.37 and wraps past 100. With
    // 50 items most points fall in gaps; with 800 each inner point lies in several boxes. No frame
    // is stepped, so the bodies stay where they were built.
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics2D::OverlapPoint({x, 1.5f}));
        x = x > 100 ? -100 : x + 0.37f;
    }
    ProcessState::ResetAll();
}
BENCHMARK(BM_OverlapPoint)->Arg(50)->Arg(200)->Arg(800);

void BM_OverlapBoxAll(benchmark::State& state) {
    BuildRoom(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::OverlapBoxAll({0, 1.5f}, {10, 3}, 15));
    ProcessState::ResetAll();
}
BENCHMARK(BM_OverlapBoxAll)->Arg(200);

void BM_FixedStep(benchmark::State& state) {
    BuildRoom(200, static_cast<int>(state.range(0)));
    // The argument sets the bodies here, not the items. No warm-up runs first, so the early
    // iterations include the drop.
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    ProcessState::ResetAll();
}
BENCHMARK(BM_FixedStep)->Arg(20)->Arg(100);

}  // namespace
