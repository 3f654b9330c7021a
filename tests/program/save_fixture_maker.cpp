// Plays the game far enough to leave a save the game wrote itself: the house starts, Play is pressed,
// the room hands out its free first ball, two more dolls come in (as the developer menu's "Spawn Next
// Doll" brings them), coins are credited through the coin counter, the room runs a few seconds (the
// dolls' positions are saved) and the app quits as a closed window does (quit notifications, saves).
//
//   save_fixture_maker DATA_DIR          make the save (exit status 0 when it holds the three dolls)
//   save_fixture_maker --room DATA_DIR   start from the save in DATA_DIR, press Play and print what
//                                        the room holds: "room: D dolls, B balls, C coins, T dropped coins"
//
// tests/program/fixtures/three_dolls/ was made by it (see the README there).
#include <cstdio>
#include <string>

#include "engine/core/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/settings.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/zuzu_ball.h"
#include "scenes/scenes.h"
#include "world/animal_data.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/world.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Steps frames until done() or the frame limit; false when the limit came first.
template <class Done>
bool StepUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        engine::FrameLoop::Step(kDt);
    }
    return done();
}

void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(kDt);
}
}  // namespace

int main(int argc, char** argv) {
    const bool room = argc == 3 && std::string(argv[1]) == "--room";
    if (argc != 2 && !room) {
        std::fprintf(stderr, "usage: save_fixture_maker [--room] DATA_DIR\n");
        return 2;
    }
    const char* dataDir = argv[argc - 1];
    std::string error;
    engine::Settings::SetAssetsRoot(engine::Resources::Root());
    if (!engine::Settings::LoadDefault(error)) {
        std::fprintf(stderr, "save_fixture_maker: %s\n", error.c_str());
        return 2;
    }
    engine::PersistentData::SetPath(dataDir);
    if (!engine::PersistentData::EnsureExists()) return 2;
    game::RegisterScenes();
    engine::Random::InitState(20261227);  // the same walk, the same dropped coins, every time
    engine::SceneManager::LoadScene(0);

    // The title menu, then Play (the button's handler), then the fade into the room.
    if (!StepUntil([] { return game::World::instance.Get() != nullptr; }, 60 * 20)) {
        std::fprintf(stderr, "save_fixture_maker: the house did not start\n");
        return 1;
    }
    Steps(60);
    game::World::instance.Get()->StartGame();
    if (!StepUntil([] { return game::World::inGame; }, 60 * 10)) {
        std::fprintf(stderr, "save_fixture_maker: Play did not lead into the room\n");
        return 1;
    }
    Steps(30);

    game::World* world = game::World::instance.Get();
    if (room) {
        int dolls = 0, balls = 0;
        for (const auto& d : world->dolls) dolls += d ? 1 : 0;
        for (const auto& b : world->zuzuBalls) balls += b ? 1 : 0;
        const game::CoinsBar* bar = world->coinsBar.Get();
        std::printf("room: %d dolls, %d balls, %d coins, %zu dropped coins\n", dolls, balls,
                    bar ? bar->value : -1, world->listTrash.list.size());
        engine::Application::NotifyQuit();
        return 0;
    }
    // The developer menu's "Spawn Next Doll", for the next two doll types.
    for (int type = 1; type <= 2; ++type) {
        const std::string name = game::DollTypesName(type);
        ++game::BallShopController::ownedCount;
        world->LoadAdult({-4.0f + 4.0f * static_cast<float>(type), 0, 0}, engine::Quaternion(),
                         world->gameParent.Get(), game::AnimalData(type, game::DollLifeTypes::Adult), true,
                         false);
        Kelvanto::SavedData::SetInt(name, 1);
    }
    if (game::CoinsBar* bar = world->coinsBar.Get()) bar->AddCoins(125, {});
    // Long enough for the dolls to drop a coin or two (each doll one every 20 to 40 s).
    Steps(60 * 120);

    engine::Application::NotifyQuit();

    int dolls = 0;
    for (int type = 0; type <= 2; ++type)
        if (game::World::SavedInt(game::DollTypesName(type), -1) >= 0) ++dolls;
    std::printf("save_fixture_maker: %d dolls, %d coins saved in %s\n", dolls,
                game::World::SavedInt("Coins", 0), dataDir);
    return dolls == 3 ? 0 : 1;
}
