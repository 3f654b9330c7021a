// The game's art in the window (run under Xvfb): the title menu, the room, the shop, a popup and
// each minigame are reached as a player does (mouse clicks pushed into SDL's event queue; the
// minigames are loaded by name one after the other), a screenshot of each is written to OUT_DIR,
// and in each the window drew no placeholder: every sprite on screen had its picture. A failed
// check names the sprites still drawn as placeholders. Exit status 0 when every check holds.
//
//   art_window_check OUT_DIR
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_runner.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/render/png.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "window_check_support.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::UiCentre;

// A click at a screen point (origin bottom-left); the window keeps the logical size.
void Click(float x, float y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(x));
        e.button.y = static_cast<int>(std::lround(engine::Device::ScreenHeight() - y));
        SDL_PushEvent(&e);
    }
}

bool ClickUi(const std::string& path) {
    float x = 0, y = 0;
    if (!UiCentre(path, x, y)) return false;
    Click(x, y);
    return true;
}

// One view to photograph: `ready` says when (seconds since the step began), then the shot is
// taken and `next` leads on to the following step's view.
struct Step {
    std::string name;
    std::function<bool(double in)> ready;
    std::function<void()> next;
};

struct Script {
    std::string outDir;
    std::vector<Step> steps;
    size_t at = 0;
    double stepStart = 0;
    bool done = false;

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        if (done) return;
        const Step& step = steps[at];
        const double in = now - stepStart;
        if (!step.ready(in)) {
            if (in > 30) {
                Check(false, "the " + step.name + " is reached");
                done = true;
            }
            return;
        }
        std::vector<uint8_t> rgba;
        const std::string file = outDir + "/" + step.name + ".png";
        Check(draw.ReadPixels(rgba) && engine::Png::WriteFile(file, engine::Device::ScreenWidth(),
                                                               engine::Device::ScreenHeight(), rgba),
              "screenshot of the " + step.name);
        std::string missing;
        for (const std::string& path : draw.placeholderPaths()) missing += (missing.empty() ? "" : ", ") + path;
        Check(draw.placeholdersDrawn() == 0, "the " + step.name + " drew no placeholder (" +
                                                 std::to_string(draw.placeholdersDrawn()) + " drawn" +
                                                 (missing.empty() ? "" : ": " + missing) + ")");
        if (step.next) step.next();
        stepStart = now;
        done = ++at == steps.size();
    }
};

bool InRoom(double in) { return game::World::inGame && in > 3; }

Step Minigame(const std::string& scene) {
    return {scene, [scene](double in) { return engine::SceneManager::GetActiveScene().name == scene && in > 3; },
            nullptr};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_window_check OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string error;
    engine::Settings::SetAssetsRoot(engine::Resources::Root());
    if (!engine::Settings::LoadDefault(error)) {
        std::fprintf(stderr, "art_window_check: %s\n", error.c_str());
        return 2;
    }
    std::filesystem::remove_all(out + "/data");
    std::filesystem::create_directories(out + "/data");
    engine::PersistentData::SetPath(out + "/data");
    windowcheck::SeedSave();
    // The house's buttons are out: its games and shop have been shown before.
    Kelvanto::SavedData::SetInt("GamesUnlocked", 1);
    Kelvanto::SavedData::SetInt("FirstGiftCoins", 1);
    Kelvanto::SavedData::Save();
    engine::Random::InitState(2026);
    engine::Application::SetRepeatable(true);
    game::RegisterScenes();

    // Each minigame follows the one before, loaded by its scene name.
    const std::vector<std::string> minigames = {"Coloring", "DanceMiniGame", "ClothesMiniGame", "JaxWoodSquares",
                                                "SequenceMiniGame"};
    auto load = [](const std::string& scene) { return [scene] { engine::SceneManager::LoadScene(scene); }; };
    Script script;
    script.outDir = out;
    script.steps = {
        {"title_menu",
         [](double in) {
             float x = 0, y = 0;
             return in > 3.5 && game::World::instance && UiCentre("Canvas/UIContainer/UIMenu/PlayButton", x, y);
         },
         [] { ClickUi("Canvas/UIContainer/UIMenu/PlayButton"); }},
        {"room", InRoom, [] { ClickUi("Canvas/UIContainer/UIGame/NoDecorate/ShopButton"); }},
        {"shop", [](double in) { return in > 2; },
         [] {
             if (game::World* w = game::World::instance.Get()) w->ShopClose();
         }},
        {"room_again", [](double in) { return in > 1.5; },
         [] { ClickUi("Canvas/UIContainer/UIGame/CoinsBar"); }},
        {"popup", [](double in) { return in > 2; }, load(minigames[0])},
    };
    for (size_t i = 0; i < minigames.size(); ++i) {
        script.steps.push_back(Minigame(minigames[i]));
        if (i + 1 < minigames.size()) script.steps.back().next = load(minigames[i + 1]);
    }

    engine::WindowOptions window;
    window.seconds = 120;  // a limit; the script ends it sooner
    window.fixedFrames = true;
    window.afterDraw = [&](double now, engine::SdlRenderer& draw) {
        script.AfterDraw(now, draw);
        return !script.done;
    };
    const int code = engine::RunWindow(window);
    if (!script.done) Check(false, "the script ran to its end");
    if (code != 0 && code != 2) Check(false, "the program's exit status is 0 (got " + std::to_string(code) + ")");
    if (code == 2) return 2;
    return windowcheck::failures == 0 ? 0 : 1;
}
