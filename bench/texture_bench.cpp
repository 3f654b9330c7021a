// Costs of the texture helpers against a plain copy of the same bytes, measured in the same run:
// a flood fill of a whole 2048x2048 texture, and a bilinear resize from 1024x1024 to 2048x2048.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/texture2d.h"
#include "foundation/texture_extension.h"
#include "foundation/texture_scale.h"

namespace {

using namespace engine;

void Fresh() {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
}

// The copy of 2048x2048 RGBA pixels (16 MiB): the yardstick of both helpers.
void BM_CopyOf2048Texture(benchmark::State& state) {
    Fresh();
    std::vector<Color32> from(2048u * 2048u, Color32{10, 20, 30, 255});
    std::vector<Color32> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Color32));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.size() * 4));
}
BENCHMARK(BM_CopyOf2048Texture)->Unit(benchmark::kMillisecond);

// One colour all over: the fill paints every pixel. Each round flips the colour, so every round
// paints the whole texture again.
void BM_FloodFillWhole2048Texture(benchmark::State& state) {
    Fresh();
    Texture2D tex(2048, 2048);
    tex.Fill(Color::White());
    const Color32 colours[2] = {{255, 0, 0, 255}, {255, 255, 255, 255}};
    int round = 0;
    for (auto _ : state) {
        Kelvanto::TextureExtension::FloodFillArea(tex, 1024, 1024, colours[round++ % 2]);
        benchmark::DoNotOptimize(tex.GetPixels32().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048 * 2048 * 4);
}
BENCHMARK(BM_FloodFillWhole2048Texture)->Unit(benchmark::kMillisecond);

void BM_BilinearResize1024To2048(benchmark::State& state) {
    Fresh();
    Texture2D source(1024, 1024);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            source.SetPixel32(x, y, Color32{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255});
    for (auto _ : state) {
        state.PauseTiming();
        Texture2D tex = source;
        state.ResumeTiming();
        Kelvanto::TextureScale::Bilinear(tex, 2048, 2048);
        benchmark::DoNotOptimize(tex.GetPixels32().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048 * 2048 * 4);
}
BENCHMARK(BM_BilinearResize1024To2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
