// One frame of the house room with ten dolls: the real house scene, its room loaded from a save
// holding ten adult dolls spread over the room, stepped for a few seconds first so that the
// dolls walk, wait and talk among the furniture colliders. Each iteration is one whole frame at
// 1/60 s (input, fixed steps with the 3D and 2D physics, the dolls' frame, skeletons, routines,
// tweens, the render-data passes). The counters say what the dolls were doing at the end.
//
// BM_RoomFrameWithTenDollsFourSeated is the same room with four of the dolls using furniture: the
// bed, the drum kit and the guitar (their stays made endless, so the four stay seated for the whole
// run) and the swing chair (its section repeated without end), each driving its doll's animation
// loops every frame.
//
// BM_RoomFrameDrawnInTheWindow draws that room in a window the way the game's window does (the
// software renderer, 1280x720): each iteration steps a frame (not timed) and times drawing and
// showing it. Run it under Xvfb (xvfb-run -a -s "-screen 0 1280x720x24"); without a display it is
// skipped.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_mapping.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/render/png.h"
#include "engine/storage/persistent_data.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/furniture/furniture_swing_chair.h"
#include "world/furniture/toy_base.h"
#include "world/world.h"

namespace {

using Kelvanto::SavedData;

constexpr float kFrame = 1.0f / 60;
constexpr int kDolls = 10;

void Steps(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine::FrameLoop::Step(kFrame);
}

// A save of ten adult dolls, seen before, spread over the room.
void SaveTenDolls() {
    SavedData::Init();
    for (int t = 0; t < kDolls; ++t) {
        const std::string name = game::DollTypesName(t);
        SavedData::SetInt(name, 1);
        SavedData::SetInt(name + "Number", t);
        SavedData::SetInt("dollId " + std::to_string(t) + "_first_time_appear", 1);
        SavedData::SetString(name + "x", std::to_string(-10 + 2 * t) + ".00");
        SavedData::SetString(name + "z", std::to_string(t % 3 - 2) + ".00");
    }
    SavedData::SetInt("DollID", kDolls);
}

// The house room loaded from a save of ten adult dolls spread over the room, stepped until the dolls
// are under way; null (and the state skipped) when it does not come up. `folder` holds the save.
game::World* BuildRoom(benchmark::State& state, std::string& folder) {
    char pattern[] = "/tmp/partyhouse-room-bench-XXXXXX";
    folder = ::mkdtemp(pattern);
    engine::ProcessState::ResetAll();
    engine::Log::SetEchoToStderr(false);
    engine::PersistentData::SetPath(folder);
    engine::Random::InitState(2026);
    SaveTenDolls();

    game::RegisterScenes();
    engine::SceneManager::LoadScene("Game");
    engine::FrameLoop::Step(kFrame);
    game::World* world = game::World::instance.Get();
    if (!world) {
        state.SkipWithError("the house scene did not build");
        return nullptr;
    }
    world->StartGame();
    for (int i = 0; i < 600 && !game::World::inGame; ++i) engine::FrameLoop::Step(kFrame);
    Steps(8);  // the dolls are under way
    if (static_cast<int>(world->dolls.size()) != kDolls) {
        state.SkipWithError(("the room holds " + std::to_string(world->dolls.size()) + " dolls").c_str());
        return nullptr;
    }
    return world;
}

void BM_RoomFrameWithTenDolls(benchmark::State& state) {
    std::string folder;
    game::World* world = BuildRoom(state, folder);
    if (!world) return;

    for (auto _ : state) engine::FrameLoop::Step(kFrame);

    int walking = 0, waiting = 0, talking = 0, other = 0;
    for (const auto& handle : world->dolls) {
        const game::DollBehaviour* doll = handle.Get();
        if (!doll) continue;
        switch (doll->State()) {
            case game::AnimalState::Walking: ++walking; break;
            case game::AnimalState::Waiting: ++waiting; break;
            case game::AnimalState::Talking: ++talking; break;
            default: ++other; break;
        }
    }
    state.counters["walking"] = walking;
    state.counters["waiting"] = waiting;
    state.counters["talking"] = talking;
    state.counters["other"] = other;

    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}

void BM_RoomFrameWithTenDollsFourSeated(benchmark::State& state) {
    std::string folder;
    game::World* world = BuildRoom(state, folder);
    if (!world) return;
    int seated = 0;
    for (const char* name : {"Bed", "Drums", "Guitar", "SwingChair"}) {
        engine::GameObject* go = engine::GameObject::Find(std::string("Room/") + name);
        auto* piece = go ? go->GetComponent<game::ToyBase>() : nullptr;
        if (!piece) continue;
        // A doll may have walked in already; else the first doll that can take the seat (not in a
        // jump, a talk or another piece) gets it.
        for (const auto& handle : world->dolls) {
            game::DollBehaviour* doll = handle.Get();
            if (piece->animal || !doll || doll->State() == game::AnimalState::InToy) continue;
            doll->SetState(game::AnimalState::Waiting);
            if (piece->EquipToy(doll, false, false)) break;
        }
        if (!piece->animal) continue;
        piece->timeInToy = 1e9f;
        if (auto* swing = dynamic_cast<game::FurnitureSwingChair*>(piece)) swing->loopCounter = 1 << 30;
        ++seated;
    }
    if (seated != 4) {
        state.SkipWithError(("only " + std::to_string(seated) + " dolls took a seat").c_str());
        return;
    }
    Steps(2);

    for (auto _ : state) engine::FrameLoop::Step(kFrame);

    int inToy = 0;
    for (const auto& handle : world->dolls)
        if (const game::DollBehaviour* doll = handle.Get(); doll && doll->State() == game::AnimalState::InToy)
            ++inToy;
    state.counters["seated"] = inToy;

    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}

// The start of the room (house scene built, Play, the room loaded and one second stepped) from a save
// with the ten dolls and state.range(0) dropped coins in its list: the room places at most its drop
// limit, so a damaged save with thousands costs what a full room costs.
void BM_RoomStartWithSavedCoins(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        char pattern[] = "/tmp/partyhouse-room-bench-XXXXXX";
        const std::string folder = ::mkdtemp(pattern);
        engine::ProcessState::ResetAll();
        engine::Log::SetEchoToStderr(false);
        engine::PersistentData::SetPath(folder);
        engine::Random::InitState(2026);
        SaveTenDolls();
        std::string list = "{\"list\":[";
        for (int i = 0; i < coins; ++i)
            list += std::string(i ? "," : "") + "{\"x\":" + std::to_string(i % 20 - 10) + ",\"z\":-1,\"y\":0,\"coinAmount\":1}";
        SavedData::SetJSON("TrashList", list + "]}");
        game::RegisterScenes();
        state.ResumeTiming();

        engine::SceneManager::LoadScene("Game");
        engine::FrameLoop::Step(kFrame);
        if (game::World* world = game::World::instance.Get()) world->StartGame();
        for (int i = 0; i < 600 && !game::World::inGame; ++i) engine::FrameLoop::Step(kFrame);
        Steps(1);

        state.PauseTiming();
        game::World* world = game::World::instance.Get();
        state.counters["coins_placed"] = world ? static_cast<double>(world->listTrash.list.size()) : -1;
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomStartWithSavedCoins)->Arg(0)->Arg(51)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RoomFrameDrawnInTheWindow(benchmark::State& state) {
    constexpr int kWidth = 1280, kHeight = 720;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        engine::IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
        const std::string why = std::string("no display (run under xvfb-run): ") + SDL_GetError();
        SDL_Quit();
        state.SkipWithError(why.c_str());
        return;
    }
    TTF_Init();
    SDL_Window* window = SDL_CreateWindow("room_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, 0);
    SDL_Renderer* sdl = window ? engine::SdlRenderer::CreateWindowRenderer(window) : nullptr;
    std::string folder;
    {
        engine::SdlRenderer draw;
        std::string error;
        engine::Device::SetScreenSize(kWidth, kHeight);
        game::World* world = nullptr;
        if (!sdl || !draw.Open(sdl, kWidth, kHeight, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) {
            state.SkipWithError(("cannot draw: " + error).c_str());
        } else if ((world = BuildRoom(state, folder)) != nullptr) {
            engine::Device::SetScreenSize(kWidth, kHeight);
            draw.DrawFrame();  // fills the text and glyph caches
            for (auto _ : state) {
                state.PauseTiming();
                engine::FrameLoop::Step(kFrame);
                state.ResumeTiming();
                draw.DrawFrame();
                draw.Present(kWidth, kHeight);
            }
            std::vector<uint8_t> rgba;
            if (const char* png = std::getenv("ROOM_BENCH_PNG"); png && draw.ReadPixels(rgba))
                engine::Png::WriteFile(png, kWidth, kHeight, rgba);
        }
        engine::ProcessState::ResetAll();
    }
    if (!folder.empty()) std::filesystem::remove_all(folder);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}
// The window first: after a run of the room without SDL, SDL's X11 video no longer starts in this
// process (seen with SDL 2.26 under Xvfb).
BENCHMARK(BM_RoomFrameDrawnInTheWindow)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_RoomFrameWithTenDolls)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_RoomFrameWithTenDollsFourSeated)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
