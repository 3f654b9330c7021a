// The game's art in the window (run under Xvfb): the title menu and its privacy page, the room, the
// shop, a popup and each minigame are reached as a player does (mouse clicks pushed into SDL's event
// queue; the minigames are loaded by name one after the other), a screenshot of each is written to OUT_DIR,
// and in each the window drew no placeholder: every sprite on screen had its picture. A failed
// check names the sprites still drawn as placeholders. Exit status 0 when every check holds.
//
//   art_window_check OUT_DIR
#include <functional>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "foundation/saved_data.h"
#include "scenes/window_check_support.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::ClickUi;
using windowcheck::UiCentre;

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
    enum class Phase { Running, Done } phase = Phase::Running;

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        if (phase == Phase::Done) return;
        const Step& step = steps[at];
        const double in = now - stepStart;
        if (!step.ready(in)) {
            if (in > 30) {
                Check(false, "the " + step.name + " is reached");
                phase = Phase::Done;
            }
            return;
        }
        Check(windowcheck::WriteShot(draw, outDir + "/" + step.name + ".png"), "screenshot of the " + step.name);
        std::string missing;
        for (const std::string& path : draw.placeholderPaths()) missing += (missing.empty() ? "" : ", ") + path;
        Check(draw.placeholdersDrawn() == 0, "the " + step.name + " drew no placeholder (" +
                                                 std::to_string(draw.placeholdersDrawn()) + " drawn" +
                                                 (missing.empty() ? "" : ": " + missing) + ")");
        if (step.next) step.next();
        stepStart = now;
        if (++at == steps.size()) phase = Phase::Done;
    }
};

bool InRoom(double in) { return game::World::inGame && in > 3; }

Step Minigame(const std::string& scene) {
    return {scene, [scene](double in) { return engine::SceneManager::GetActiveScene().name == scene && in > 3; },
            nullptr};
}

}  // namespace

int main(int argc, char** argv) {
    Script script;
    if (!windowcheck::Start("art_window_check", argc, argv, script.outDir)) return 2;
    // The house's buttons are out: its games and shop have been shown before.
    Kelvanto::SavedData::SetInt("GamesUnlocked", 1);
    Kelvanto::SavedData::SetInt("FirstGiftCoins", 1);
    Kelvanto::SavedData::Save();
    engine::Random::InitState(2026);
    engine::Application::SetRepeatable(true);

    // Each minigame follows the one before, loaded by its scene name.
    const std::vector<std::string> minigames = {"Coloring", "DanceMiniGame", "ClothesMiniGame", "JaxWoodSquares",
                                                "SequenceMiniGame"};
    auto load = [](const std::string& scene) { return [scene] { engine::SceneManager::LoadScene(scene); }; };
    script.steps = {
        {"title_menu",
         [](double in) {
             float x = 0, y = 0;
             return in > 3.5 && game::World::instance && UiCentre(windowcheck::kPlayButton, x, y);
         },
         [] {
             if (game::World* w = game::World::instance.Get()) w->PrivacyPolicy();
         }},
        {"privacy_page", [](double in) { return in > 1.5; },
         [] { ClickUi("Canvas/UIContainer/PrivacyPolicy/Close"); }},
        {"title_menu_again", [](double in) { return in > 1.5; },
         [] { ClickUi(windowcheck::kPlayButton); }},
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

    return windowcheck::Run(script, 120);
}
