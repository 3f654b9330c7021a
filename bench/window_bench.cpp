// Frame time of the window renderer: one DrawFrame and Present of a busy room on the current
// display, with the renderer the window runner makes (SDL's software one), in a window of the
// logical size (run it under xvfb-run where there is no screen, e.g.
// SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x720x24" window_bench). Skipped when SDL
// finds no display.
// With WINDOW_BENCH_PNG=<file> the last frame is written there, to see what was measured.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_mapping.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/png.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kDolls[] = {"Zarabel", "Mimsel",  "Pralla", "Rivetta", "Tollie",
                        "Blossa",  "Orbelle", "Velvra", "Purrla",  "Amplo"};
const char* kEmoji[] = {"Emoji/Heart", "Emoji/Star", "Emoji/Music", "Icons/Poop", "UI/MindBubble"};

void Fresh() {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    Random::InitState(7);
    Device::SetScreenSize(kWidth, kHeight);
}

// A room: a camera, 200 named placeholders, a few emoji bubbles, a line, 10 dolls from their
// skeleton files, and a canvas with texts and images.
void BuildRoom() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("prop");
        go->transform()->SetPosition({Random::Range(-8.5f, 8.5f), Random::Range(-4.5f, 4.5f), 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        int w = Random::Range(40, 260), h = Random::Range(40, 260);
        sr->sprite = Sprite::CreateSolid("Prop" + std::to_string(i % 40), w, h,
                                         Sprites::PlaceholderColor("Prop" + std::to_string(i)));
        sr->sortingOrder = Random::Range(-2, 3);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("emoji");
        go->transform()->SetPosition({-7.0f + 1.5f * static_cast<float>(i), 3.5f, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Get(kEmoji[i % 5]);
        sr->sortingOrder = 5;
    }
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-8, -4, 0}, {0, -3, 0}, {8, -4, 0}});
    line->startWidth = line->endWidth = 0.1f;
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("doll");
        go->transform()->SetPosition({-7.2f + 1.6f * static_cast<float>(i), -2.5f, 0});
        auto* doll = go->AddComponent<SkeletonAnimation>();
        doll->skeletonDataName = kDolls[i];
        doll->sortingOrder = 3;
        if (doll->Initialize())
            doll->skeleton()->SetSkin(std::string(kDolls[i]) + (i % 2 ? "_sideRight" : "_front"));
    }
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::CreateWith<RectTransform>("label", canvas->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({260, 40});
        rt->SetAnchoredPosition({-500.0f + 200.0f * static_cast<float>(i), 300});
        auto* text = go->AddComponent<Text>();
        text->text = "Coins " + std::to_string(100 * i);
        text->fontSize = 24;
        GameObject* icon = GameObject::CreateWith<RectTransform>("icon", canvas->transform());
        auto* irt = static_cast<RectTransform*>(icon->transform());
        irt->SetSizeDelta({64, 64});
        irt->SetAnchoredPosition({-500.0f + 200.0f * static_cast<float>(i), -300});
        icon->AddComponent<Image>()->sprite = Sprites::Get(i % 2 ? "UI/Coin" : "Emoji/Star");
    }
    FrameLoop::Step(1.0f / 60);  // Start, first layout
}

void BM_WindowFrameOfARoom(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError((std::string("no display: ") + SDL_GetError()).c_str());
        return;
    }
    if (IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
        std::string why = std::string("no display (run under xvfb-run); SDL video driver: ") +
                          (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        SDL_Quit();
        state.SkipWithError(why.c_str());
        return;
    }
    TTF_Init();
    SDL_Window* window = SDL_CreateWindow("window_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, 0);
    // The window runner's renderer, so the figure is the game's.
    SDL_Renderer* sdl = window ? SdlRenderer::CreateWindowRenderer(window) : nullptr;
    Fresh();
    {
        SdlRenderer draw;
        std::string error;
        if (!sdl || !draw.Open(sdl, kWidth, kHeight, kFont, error)) {
            state.SkipWithError(("cannot draw: " + error + SDL_GetError()).c_str());
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(sdl, &info);
            state.SetLabel(std::string("SDL renderer ") + info.name);
            BuildRoom();
            draw.DrawFrame();  // fills the text and glyph caches
            // The two halves as counters too (a GPU driver may finish the drawing in Present).
            using Clock = std::chrono::steady_clock;
            Clock::duration inDraw{}, inPresent{};
            for (auto _ : state) {
                Clock::time_point t0 = Clock::now();
                draw.DrawFrame();
                Clock::time_point t1 = Clock::now();
                draw.Present(kWidth, kHeight);
                inPresent += Clock::now() - t1;
                inDraw += t1 - t0;
            }
            auto ms = [&](Clock::duration d) {
                return std::chrono::duration<double, std::milli>(d).count() /
                       static_cast<double>(state.iterations());
            };
            state.counters["draw_ms"] = ms(inDraw);
            state.counters["present_ms"] = ms(inPresent);
            std::vector<uint8_t> rgba;
            if (const char* png = std::getenv("WINDOW_BENCH_PNG"); png && draw.ReadPixels(rgba))
                Png::WriteFile(png, kWidth, kHeight, rgba);
        }
    }
    Fresh();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}
BENCHMARK(BM_WindowFrameOfARoom)->Unit(benchmark::kMillisecond);

}  // namespace
