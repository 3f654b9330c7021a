// Costs of the render module: draw lists, CPU stamps into render textures, PNG.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"

namespace {

using namespace engine;

void Fresh() {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    // A fixed seed gives the same random layout on every run, so timings stay comparable.
    Random::InitState(1);
}

// The position is set after parenting and in world space, so it holds under any parent. The
// renderer is returned for callers to adjust colour or rotation.
SpriteRenderer* AddSprite(Transform* parent, Vector3 pos, int order) {
    GameObject* go = GameObject::Create("s", parent);
    go->transform()->SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::CreateSolid("s", 64, 64, Color::White());
    sr->sortingOrder = order;
    return sr;
}

// The draw list of a room: 1,000 sprites, a third of them in 50 sorting groups (dolls).
void BM_RenderQueueBuild1000Sprites(benchmark::State& state) {
    Fresh();
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    std::vector<Transform*> groups;
    for (int g = 0; g < 50; ++g) {
        GameObject* go = GameObject::Create("doll");
        // Orders 0 to 4 repeat, so ten groups share each order.
        go->AddComponent<SortingGroup>()->sortingOrder = g % 5;
        groups.push_back(go->transform());
    }
    for (int i = 0; i < 1000; ++i) {
        // Every third index, 334 in all, goes under a group. As 3 and 50 share no factor, i % 50
        // reaches all the groups, six or seven sprites each; the rest have no parent.
        Transform* parent = i % 3 == 0 ? groups[static_cast<size_t>(i) % groups.size()] : nullptr;
        AddSprite(parent,
                  {Random::Range(-8.0f, 8.0f), Random::Range(-5.0f, 5.0f), Random::Range(-3.0f, 3.0f)},
                  Random::Range(-2, 3));
    }
    for (auto _ : state) benchmark::DoNotOptimize(RenderQueue::Build(*cam));
    Fresh();
}
BENCHMARK(BM_RenderQueueBuild1000Sprites);

// One brush step of the colouring book: two stamps rendered into a region's paint texture
// (1840 x 1884, kept between frames).
void BM_CameraRenderTwoStampsIntoRegion(benchmark::State& state) {
    Fresh();
    RenderTexture region(1840, 1884);
    auto* cam = GameObject::Create("draw")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    // Half the texture's height at 100 pixels a unit, 9.42, so one unit covers 100 pixels and the
    // second stamp's 0.3 offset is 30.
    cam->orthographicSize = 1884 / 100.0f * 0.5f;
    // Without a clear, each render blends over the paint left by the one before, and the cost of
    // wiping the texture stays out of the timing.
    cam->clearFlags = CameraClearFlags::Nothing;
    cam->targetTexture = &region;
    AddSprite(nullptr, {0, 0, 0}, 0)->color = Color(1, 0, 0, 0.8f);
    AddSprite(nullptr, {0.3f, 0, 0}, 0)->transform()->SetLocalEulerAngles({0, 0, 30});
    for (auto _ : state) cam->Render();
    // The texture is a local that the camera only points to, so the link is cut before the scene
    // is torn down.
    cam->targetTexture = nullptr;
    Fresh();
}
BENCHMARK(BM_CameraRenderTwoStampsIntoRegion);

void BM_RenderTextureClearRegion(benchmark::State& state) {
    RenderTexture region(1840, 1884);
    for (auto _ : state) region.Clear(Color::White());
}
BENCHMARK(BM_RenderTextureClearRegion);

// The saved drawing of a 1000 x 1200 region: 180 x 216 pixels.
void BM_PngEncodeSavedDrawing(benchmark::State& state) {
    Fresh();
    Texture2D t(180, 216);
    // Hue runs across the width and every row is the same, so the timing stands for a smooth
    // picture, not for noise that compresses badly.
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            t.SetPixel(x, y, Color::HSVToRGB(static_cast<float>(x) / 180, 0.6f, 0.9f));
    for (auto _ : state) benchmark::DoNotOptimize(t.EncodeToPNG());
}
BENCHMARK(BM_PngEncodeSavedDrawing);

void BM_PngDecodeSavedDrawing(benchmark::State& state) {
    Fresh();
    Texture2D t(180, 216);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            t.SetPixel(x, y, Color::HSVToRGB(static_cast<float>(x) / 180, 0.6f, 0.9f));
    // Encoded once outside the loop, so only decoding is timed; the same target texture is loaded
    // again each time.
    auto bytes = t.EncodeToPNG();
    Texture2D back;
    for (auto _ : state) benchmark::DoNotOptimize(back.LoadImage(bytes));
}
BENCHMARK(BM_PngDecodeSavedDrawing);

}  // namespace
