// A check of the quiz board's stage in the game's window (run under Xvfb): from the title menu a
// mouse click on Play enters the room, the games list leads to the quiz. The curtains (a skeleton
// placed on the quiz's canvas) are read back from the drawn frames: closed across the stage while
// the host introduces the game, and drawn aside to the edges once taps have hurried the host and
// they opened. Exit status 0 when every check holds; each failed check prints one line. The
// pictures land in OUT_DIR (quiz_curtains_closed.png, quiz_curtains_open.png).
//
//   quiz_window_check OUT_DIR
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/platform/device.h"
#include "engine/skeleton/skeleton_animation.h"
#include "foundation/saved_data.h"
#include "minigames/quiz/jax_wood_squares_transitions.h"
#include "window_check_support.h"
#include "world/doll_types.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::Click;
using windowcheck::Follow;
using windowcheck::Rgb;
using windowcheck::Shot;
using windowcheck::Take;

// The curtains' cloth: its colour, its folds' shade and their lit edges.
bool Cloth(SDL_Color c) {
    const int tones[][3] = {{194, 69, 122}, {151, 54, 95}, {212, 125, 162}};
    for (const auto& t : tones)
        if (std::abs(c.r - t[0]) <= 10 && std::abs(c.g - t[1]) <= 10 && std::abs(c.b - t[2]) <= 10) return true;
    return false;
}

// How many of the points across a row (window pixels, y down) show the cloth.
int ClothAcross(const Shot& shot, int x0, int x1, int y) {
    int n = 0;
    for (int x = x0; x < x1; x += 8)
        n += Cloth(shot.At(static_cast<float>(x), static_cast<float>(shot.height - 1 - y)));
    return n;
}
SDL_Color WindowPixel(const Shot& shot, int x, int y) {
    return shot.At(static_cast<float>(x), static_cast<float>(shot.height - 1 - y));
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
                Follow(*this, windowcheck::ClickPlay(now, true), Phase::Room, now);
                break;
            case Phase::Room:
                Follow(*this, windowcheck::EnterRoomAndOpenGamesList(in, true), Phase::List, now);
                break;
            case Phase::List:
                Follow(*this,
                       windowcheck::PickGame(in, 2.5, "Canvas/UIContainer/GamesList/JaxWoodSquaresGame/Play",
                                             "the games list shows the quiz", true),
                       Phase::Quiz, now);
                break;
            case Phase::Quiz:
                // Past the opening fade, while the host speaks before closed curtains.
                if (Curtains() && in > 2.5) {
                    Shot shot;
                    Check(Take(draw, outDir + "/quiz_curtains_closed.png", shot), "screenshot of the closed curtains");
                    const int left = ClothAcross(shot, 420, 630, 600), right = ClothAcross(shot, 650, 1000, 600);
                    Check(left > 15 && right > 30,
                          "closed curtains cover the stage (" + std::to_string(left) + " of 27 and " +
                              std::to_string(right) + " of 44 points) " + Rgb(WindowPixel(shot, 700, 600)));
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
                                           " points of cloth) " + Rgb(WindowPixel(shot, 640, 400)));
                    const int edges = ClothAcross(shot, 0, 80, 250) + ClothAcross(shot, 1200, 1280, 250);
                    Check(edges > 12, "they hang gathered at both edges (" + std::to_string(edges) + " of 20 points)");
                    Next(Phase::Done, now);
                } else if (in > 40) {
                    Fail("taps hurry the host and the curtains open", now);
                } else if (now - lastTap > 0.3) {
                    lastTap = now;
                    Click(640, static_cast<float>(engine::Device::ScreenHeight()) - 90.0f, true);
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
    std::string out;
    if (!windowcheck::Start("quiz_window_check", argc, argv, out)) return 2;
    // A fourth hatched doll opens the quiz in the games list.
    const std::string fourth = game::DollTypesName(3);
    Kelvanto::SavedData::SetInt(fourth, 1);
    Kelvanto::SavedData::SetInt(fourth + "Number", 3);
    Kelvanto::SavedData::SetInt("dollId 3_first_time_appear", 1);
    Kelvanto::SavedData::SetString(fourth + "x", "10.00");
    Kelvanto::SavedData::SetString(fourth + "z", "-1.00");
    Kelvanto::SavedData::SetInt("DollID", 4);
    Kelvanto::SavedData::SetInt("GamesUnlocked", 1);
    Kelvanto::SavedData::Save();

    Script script;
    script.outDir = out;
    return windowcheck::Run(script, 90);
}
