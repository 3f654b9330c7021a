// Costs of the colouring book's per-pixel work, in the scene as the game builds it: a brush frame
// of 20 stamps, a glitter bucket on a 1024 x 1024 region (both within half a 60 fps frame, 8 ms),
// and the save of a drawing's two images against libspng's own encode of the same pixels (at most
// 1.5 times that).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/render/png.h"
#include "engine/render/render_texture.h"
#include "engine/storage/persistent_data.h"
#include "foundation/saved_data.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/coloring_part.h"
#include "minigames/colouring/coloring_save.h"
#include "minigames/colouring/glitter_effect.h"
#include "minigames/colouring/palette_controller.h"
#include "scenes/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Book {
    std::string dir;
    Book() {
        engine::ProcessState::ResetAll();
        engine::Log::SetEchoToStderr(false);
        engine::Random::InitState(1);
        // One folder per process: several runs of this program may share the machine.
        dir = (std::filesystem::temp_directory_path() / ("coloring_bench_" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::PersistentData::SetPath(dir);
        Kelvanto::SavedData::Init();
        game::RegisterScenes();
        engine::SceneManager::LoadScene("Coloring");
        for (int i = 0; i < 30; ++i) engine::FrameLoop::Step(kFrame);
        c().OpenPicture(0);
        engine::FrameLoop::Step(kFrame);
    }
    ~Book() { std::filesystem::remove_all(dir); }
    static game::ColoringController& c() { return *game::ColoringController::instance.Get(); }
    static game::ColoringPart* Region(const std::string& name) {
        for (game::ColoringPart* p : c().Regions(false))
            if (p->gameObject()->name == name) return p;
        return nullptr;
    }
};

void BM_BrushFrameOf20Stamps(benchmark::State& state) {
    Book book;
    game::ColoringPart* paper = Book::Region("Background");  // 1000 x 1200 pixels
    Book::c().SetupCamera(paper);
    game::ColoringMode* plain = game::PaletteController::instance->coloringModes.front().Get();
    plain->OnDrawStart(engine::Color::Red());
    float x = -4;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i, x += 0.08f) {  // a disc and a bridging bar each
            if (x > 4) x = -4;
            plain->DrawBrush({x, 1, 0}, {x - 0.08f, 1, 0}, 40.0f / 128, true);
        }
        engine::FrameLoop::Step(kFrame);
        // What the window then does: the region's picture recomposed where the paint changed.
        benchmark::DoNotOptimize(paper->rend->TakeChangedArea());
    }
}
BENCHMARK(BM_BrushFrameOf20Stamps)->Unit(benchmark::kMillisecond);

void BM_GlitterBucketOn1024Region(benchmark::State& state) {
    Book book;
    Book::c().SetupCamera(Book::Region("Wall"));
    engine::RenderTexture big(1024, 1024);
    engine::Camera* cam = Book::c().drawCamera.Get();
    cam->targetTexture = &big;
    cam->orthographicSize = 5.12f;
    game::GlitterEffect* glitter = game::GlitterEffect::instance.Get();
    glitter->SetDrawColor(engine::Color::Blue());
    for (auto _ : state) {
        glitter->DrawBucket();
        engine::FrameLoop::Step(kFrame);
    }
    cam->targetTexture = nullptr;
}
BENCHMARK(BM_GlitterBucketOn1024Region)->Unit(benchmark::kMillisecond);
// The same with the CPU time of every thread (the camera draws large batches in bands on workers).
BENCHMARK(BM_GlitterBucketOn1024Region)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The process's CPU time so far (every thread's), in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_SaveBothImagesAgainstPlainEncode(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Book book;
    game::ColoringSave* save = Book::c().save.Get();
    game::PaletteController* palettes = game::PaletteController::instance.Get();
    const int w = save->width, h = save->height;
    // The very pixels the save writes: a painted wall over the white paper, read back, in both lights.
    Book::c().SetupCamera(Book::Region("Wall"));
    Book::c().drawCamera->targetTexture->Clear(engine::Color::Red());
    std::vector<uint8_t> day, night;
    int rw = 0, rh = 0, nw = 0, nh = 0;
    save->shouldRender = true;  // as while the game saves: the light switches leave the palettes alone
    save->ConvertToImage();
    palettes->ChangeLight();
    save->ConvertToImage();
    palettes->ChangeLight();
    if (!engine::Png::ReadFile(game::ColoringSave::ImagePath(0, false), rw, rh, day) || rw != w || rh != h ||
        !engine::Png::ReadFile(game::ColoringSave::ImagePath(0, true), nw, nh, night) || nw != w || nh != h) {
        state.SkipWithError("the first save did not read back");
        return;
    }
    // The pair as the game saves it: the first image is written on a worker while the second is
    // rendered, encoded and written here; the span ends when EndPair has waited for the first and
    // flushed the folder, both files on the disk. "main_ms" is the main thread's own part of it
    // (the wait for the worker left out). "ratio" is against the library's default (thorough)
    // encode of the two images, the goal's yardstick; "ratio_quick" against the quick encode the
    // save uses, so the file handling shows apart. CPU time counts the worker too; "save_cpu_ms"
    // is the CPU time of the save alone (both threads).
    double saveSeconds = 0, mainSeconds = 0, encodeSeconds = 0, quickSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        auto t0 = Clock::now();
        save->BeginPair(0);
        palettes->ChangeLight();  // as SaveDrawing does between the two images
        const bool written = save->EndPair();
        auto t1 = Clock::now();
        cpuSeconds += ProcessCpuSeconds() - cpu0;
        palettes->ChangeLight();
        if (!written) {
            state.SkipWithError("a save failed");
            break;
        }
        auto t1b = Clock::now();
        benchmark::DoNotOptimize(engine::Png::Encode(w, h, day));
        benchmark::DoNotOptimize(engine::Png::Encode(w, h, night));
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(engine::Png::Encode(w, h, day, engine::Png::Effort::Quick));
        benchmark::DoNotOptimize(engine::Png::Encode(w, h, night, engine::Png::Effort::Quick));
        auto t3 = Clock::now();
        const double span = std::chrono::duration<double>(t1 - t0).count();
        saveSeconds += span;
        mainSeconds += span - save->lastWaitSeconds;
        encodeSeconds += std::chrono::duration<double>(t2 - t1b).count();
        quickSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(span);
    }
    save->shouldRender = false;
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saveSeconds / n * 1e3;
    state.counters["main_ms"] = mainSeconds / n * 1e3;
    state.counters["save_cpu_ms"] = cpuSeconds / n * 1e3;
    state.counters["encode_ms"] = encodeSeconds / n * 1e3;
    state.counters["ratio"] = encodeSeconds > 0 ? saveSeconds / encodeSeconds : 0;
    state.counters["ratio_quick"] = quickSeconds > 0 ? saveSeconds / quickSeconds : 0;
}
BENCHMARK(BM_SaveBothImagesAgainstPlainEncode)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The parts of one image's save: the render of the picture into the save camera's texture.
void BM_SaveCameraRender(benchmark::State& state) {
    Book book;
    engine::Camera* cam = Book::c().save->cam.Get();
    for (auto _ : state) cam->Render();
}
BENCHMARK(BM_SaveCameraRender)->Unit(benchmark::kMillisecond);

}  // namespace
