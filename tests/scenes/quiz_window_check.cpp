// A check of the quiz board's stage in the game's window (run under Xvfb): from the title menu a
// mouse click on Play enters the room, the games list leads to the quiz. The curtains (a skeleton
// placed on the quiz's canvas) are read back from the drawn frames: closed across the stage while
// the host introduces the game, and drawn aside to the edges once taps have hurried the host and
// they opened. Exit status 0 when every check holds; each failed check prints one line. The
// pictures land in OUT_DIR (quiz_curtains_closed.png, quiz_curtains_open.png).
//
//   quiz_window_check OUT_DIR SAVE_DIR   (SAVE_DIR: a data folder whose save opens the quiz)
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_runner.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/render/png.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "minigames/quiz/jax_wood_squares_transitions.h"
#include "scenes/scenes.h"
#include "window_check_support.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::UiCentre;

// A click at a screen point (origin bottom-left), through SDL's event queue.
void Click(float x, float y) {
    const int wx = static_cast<int>(std::lround(x));
    const int wy = static_cast<int>(std::lround(engine::Device::ScreenHeight() - y));
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = wx;
    e.motion.y = wy;
    SDL_PushEvent(&e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b{};
        b.button.type = type;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = wx;
        b.button.y = wy;
        SDL_PushEvent(&b);
    }
}

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The colour at a window point (origin top left, as the picture is looked at).
    std::vector<int> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

bool Take(engine::SdlRenderer& draw, const std::string& file, Shot& shot) {
    shot.width = engine::Device::ScreenWidth();
    shot.height = engine::Device::ScreenHeight();
    return draw.ReadPixels(shot.rgba) && engine::Png::WriteFile(file, shot.width, shot.height, shot.rgba);
}

std::string Rgb(const std::vector<int>& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// The curtains' cloth: its colour, its folds' shade and their lit edges.
bool Cloth(const std::vector<int>& c) {
    const int tones[][3] = {{194, 69, 122}, {151, 54, 95}, {212, 125, 162}};
    for (const auto& t : tones)
        if (std::abs(c[0] - t[0]) <= 10 && std::abs(c[1] - t[1]) <= 10 && std::abs(c[2] - t[2]) <= 10) return true;
    return false;
}

// How many of the points across a window row show the cloth.
int ClothAcross(const Shot& shot, int x0, int x1, int y) {
    int n = 0;
    for (int x = x0; x < x1; x += 8) n += Cloth(shot.At(x, y));
    return n;
}

struct Script {
    std::string outDir;
    enum class Phase { Menu, Room, List, Quiz, Hurry, Done } phase = Phase::Menu;
    double phaseStart = 0;
    double lastTap = 0;

    void Next(Phase p, double now) {
        phase = p;
        phaseStart = now;
    }
    bool ClickUi(const std::string& path) {
        float x = 0, y = 0;
        if (!UiCentre(path, x, y)) return false;
        Click(x, y);
        return true;
    }
    void Fail(const std::string& what, double now) {
        Check(false, what);
        Next(Phase::Done, now);
    }
    static engine::SkeletonAnimation* Curtains() {
        JaxWoodSquares::JaxWoodSquaresTransitions* host = JaxWoodSquares::JaxWoodSquaresTransitions::instance.Get();
        return host ? host->curtainsSkeAnim.Get() : nullptr;
    }

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        const double in = now - phaseStart;
        switch (phase) {
            case Phase::Menu:
                if (now > 3.5 && game::World::instance && ClickUi("Canvas/UIContainer/UIMenu/PlayButton"))
                    Next(Phase::Room, now);
                else if (now > 20)
                    Fail("the title menu's Play button appears", now);
                break;
            case Phase::Room:
                if (game::World::inGame && in > 2.5) {
                    if (!ClickUi("Canvas/UIContainer/UIGame/NoDecorate/GamesButton"))
                        return Fail("the games button", now);
                    Next(Phase::List, now);
                } else if (in > 10) {
                    Fail("Play leads into the room", now);
                }
                break;
            case Phase::List:
                if (in > 2.5) {
                    if (!ClickUi("Canvas/UIContainer/GamesList/JaxWoodSquaresGame/Play"))
                        return Fail("the games list shows the quiz", now);
                    Next(Phase::Quiz, now);
                }
                break;
            case Phase::Quiz:
                // Past the opening fade, while the host speaks before closed curtains.
                if (Curtains() && in > 2.5) {
                    Shot shot;
                    Check(Take(draw, outDir + "/quiz_curtains_closed.png", shot), "screenshot of the closed curtains");
                    const int left = ClothAcross(shot, 420, 630, 600), right = ClothAcross(shot, 650, 1000, 600);
                    Check(left > 15 && right > 30,
                          "closed curtains cover the stage (" + std::to_string(left) + " of 27 and " +
                              std::to_string(right) + " of 44 points) " + Rgb(shot.At(700, 600)));
                    Next(Phase::Hurry, now);
                } else if (in > 15) {
                    Fail("the quiz opens from the games list", now);
                }
                break;
            case Phase::Hurry: {
                engine::SkeletonAnimation* curtains = Curtains();
                engine::TrackEntryPtr entry =
                    curtains && curtains->state() ? curtains->state()->GetCurrent(0) : nullptr;
                if (entry && entry->animationName() == "curtainsOpen" && entry->IsComplete()) {
                    Shot shot;
                    Check(Take(draw, outDir + "/quiz_curtains_open.png", shot), "screenshot of the open curtains");
                    const int middle = ClothAcross(shot, 300, 980, 400);
                    Check(middle == 0, "open curtains leave the stage free (" + std::to_string(middle) +
                                           " points of cloth) " + Rgb(shot.At(640, 400)));
                    const int edges = ClothAcross(shot, 0, 80, 250) + ClothAcross(shot, 1200, 1280, 250);
                    Check(edges > 12, "they hang gathered at both edges (" + std::to_string(edges) + " of 20 points)");
                    Next(Phase::Done, now);
                } else if (in > 40) {
                    Fail("taps hurry the host and the curtains open", now);
                } else if (now - lastTap > 0.3) {
                    lastTap = now;
                    Click(640, engine::Device::ScreenHeight() - 90.0f);
                }
                break;
            }
            case Phase::Done:
                break;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quiz_window_check OUT_DIR SAVE_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string error;
    engine::Settings::SetAssetsRoot(engine::Resources::Root());
    if (!engine::Settings::LoadDefault(error)) {
        std::fprintf(stderr, "quiz_window_check: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(out + "/data", ec);
    std::filesystem::create_directories(out + "/data");
    std::filesystem::copy(argv[2], out + "/data", std::filesystem::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "quiz_window_check: cannot copy %s: %s\n", argv[2], ec.message().c_str());
        return 2;
    }
    engine::PersistentData::SetPath(out + "/data");
    game::RegisterScenes();

    Script script;
    script.outDir = out;
    engine::WindowOptions window;
    window.seconds = 90;  // a limit; the script ends it sooner
    window.fixedFrames = true;
    window.afterDraw = [&](double now, engine::SdlRenderer& draw) {
        script.AfterDraw(now, draw);
        return script.phase != Script::Phase::Done;
    };
    const int code = engine::RunWindow(window);
    if (script.phase != Script::Phase::Done) Check(false, "the script ran to its end");
    if (code != 0 && code != 2) Check(false, "the program's exit status is 0 (got " + std::to_string(code) + ")");
    if (code == 2) return 2;
    return windowcheck::failures == 0 ? 0 : 1;
}
