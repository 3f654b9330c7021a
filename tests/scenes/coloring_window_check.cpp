// A check of the colouring book in the game's window (run under Xvfb): from the title menu a mouse
// click on Play enters the room, the games list leads to the colouring book, the first picture is
// opened and its wall painted with a mouse drag. The painted pixels are read back from the drawn
// frame; Done saves the drawing, and back in the house its frame shows the paint. Exit status 0
// when every check holds; each failed check prints one line. The pictures land in OUT_DIR
// (coloring_painted.png, house_painting.png).
//
//   coloring_window_check OUT_DIR
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "foundation/saved_data.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/painting.h"
#include "scenes/scenes.h"
#include "window_check_support.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::Follow;
using windowcheck::PushMouse;
using windowcheck::Rgb;
using windowcheck::Shot;
using windowcheck::Take;

// Every click moves the pointer there first.
bool ClickUi(const std::string& path) { return windowcheck::ClickUi(path, true); }

// Compares red, green and blue separately and ignores alpha. The wanted colour is first turned
// into 0 to 255 steps, and a channel passes when it is off by at most the tolerance: with the
// default 12 and a wanted 200, 188 to 212 pass and 187 fails.
bool Near(SDL_Color c, engine::Color want, int tolerance = 12) {
    const engine::Color32 w(want);
    return std::abs(c.r - w.r) <= tolerance && std::abs(c.g - w.g) <= tolerance &&
           std::abs(c.b - w.b) <= tolerance;
}

engine::Vector3 ScreenOf(engine::Camera* cam, engine::Vector3 world) {
    return cam->WorldToScreenPoint(world);
}

// A state machine: a call of AfterDraw handles the current phase and either waits, moves on
// through Next or gives up through Fail. Picture sets paint, uploadsBefore and dragStep, and the
// later phases read them, so that order must hold.
struct Script {
    std::string outDir;
    enum class Phase { Menu, Room, List, Book, Picture, Drag, Painted, House, Done } phase = Phase::Menu;
    double phaseStart = 0;
    engine::Color paint;
    long uploadsBefore = 0;
    int dragStep = 0;

    // The phase and its start change together, because the waits and time limits in AfterDraw are
    // measured from phaseStart. Without the restart a new phase would inherit the time of the one
    // before and could act or give up at once.
    void Next(Phase p, double now) {
        phase = p;
        phaseStart = now;
    }
    static game::ColoringController* Book() { return game::ColoringController::instance.Get(); }
    // Ends the script as well as recording the failure, since Done does nothing more. A caller
    // with code after it in the same case must return, or a later Next would overwrite Done.
    void Fail(const std::string& what, double now) {
        Check(false, what);
        Next(Phase::Done, now);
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
                       windowcheck::PickGame(in, 1.5, "Canvas/UIContainer/GamesList/ColoringGame",
                                             "the games list opens", true),
                       Phase::Book, now);
                break;
            case Phase::Book:
                // The click needs both a live controller and a phase older than 2. While the
                // controller is missing the case just waits, and past 10 it fails.
                if (Book() && in > 2) {
                    if (!ClickUi("Canvas/UISelection/Picture0"))
                        return Fail("the selection screen shows", now);
                    Next(Phase::Picture, now);
                } else if (in > 10) {
                    Fail("the games list leads to the colouring book", now);
                }
                break;
            case Phase::Picture:
                if (in > 1) {
                    Check(Book() && Book()->isGamePlay, "a click on the first picture opens it");
                    // Drag and Painted use Book() without testing it again. They rely on this test
                    // and on the book staying open until Done is clicked.
                    if (!Book() || !Book()->isGamePlay) return Next(Phase::Done, now);
                    // Both values are taken before the button goes down: paint is the colour
                    // looked for in the later frames, and uploadsBefore lets Painted count just
                    // the uploads made from here on.
                    paint = Book()->drawColor;
                    uploadsBefore = draw.regionUploads();
                    const engine::Vector3 s = ScreenOf(Book()->gameCamera.Get(), {-2.5f, -2, 0});
                    PushMouse(SDL_MOUSEMOTION, s.x, s.y);
                    PushMouse(SDL_MOUSEBUTTONDOWN, s.x, s.y);
                    dragStep = 0;
                    Next(Phase::Drag, now);
                }
                break;
            case Phase::Drag: {
                ++dragStep;
                // dragStep runs from 1 to 30, one step a call, so x goes from -2.5 to 2.5 in steps
                // of 5 / 30, about 0.17: step 15 gives f = 0.5 and x = 0. The last step reaches f
                // = 1 and releases the button at the same spot in the same call.
                const float f = std::min(1.0f, static_cast<float>(dragStep) / 30);
                const engine::Vector3 s = ScreenOf(Book()->gameCamera.Get(), {-2.5f + 5 * f, -2, 0});
                PushMouse(SDL_MOUSEMOTION, s.x, s.y);
                if (f >= 1) {
                    PushMouse(SDL_MOUSEBUTTONUP, s.x, s.y);
                    Next(Phase::Painted, now);
                }
                break;
            }
            case Phase::Painted:
                if (in > 0.5) {
                    Shot shot;
                    Check(Take(draw, outDir + "/coloring_painted.png", shot),
                          "screenshot of the painted picture");
                    Check(Book()->hasChanges, "the drag painted the picture");
                    int painted = 0;
                    // Samples the left part of the stroke, starting 0.3 inside its end at -2.5.
                    // Twelve hits are enough, so a sample or two may miss the colour without
                    // failing the check.
                    for (float x = -2.2f; x <= -0.9f; x += 0.1f) {
                        const engine::Vector3 s = ScreenOf(Book()->gameCamera.Get(), {x, -2, 0});
                        painted += Near(shot.At(s.x, s.y), paint);
                    }
                    const engine::Vector3 mid = ScreenOf(Book()->gameCamera.Get(), {-1.5f, -2, 0});
                    Check(painted >= 12, std::to_string(painted) +
                                             " of 14 points along the stroke show the paint " +
                                             Rgb(shot.At(mid.x, mid.y)));
                    // A control point at the same x but 1.5 higher: it would show the paint if the
                    // drag had filled the whole wall instead of leaving a stroke.
                    const engine::Vector3 off = ScreenOf(Book()->gameCamera.Get(), {-1.5f, -0.5f, 0});
                    Check(!Near(shot.At(off.x, off.y), paint),
                          "beside the stroke the wall stays white " + Rgb(shot.At(off.x, off.y)));
                    // Each of the 30 drag steps may cause an upload, so the limit of 60 leaves
                    // room for some more, but not for uploads that go on without new paint. Zero
                    // fails too, as the stroke has to reach the renderer.
                    const long uploads = draw.regionUploads() - uploadsBefore;
                    Check(uploads > 0 && uploads < 60,
                          "the wall was re-uploaded only while its paint changed (" +
                              std::to_string(uploads) + " uploads)");
                    if (!ClickUi("Canvas/UIGame/Done")) return Fail("the Done button", now);
                    Next(Phase::House, now);
                }
                break;
            case Phase::House:
                // The age of 4 counts from the click on Done. As long as one of the three
                // conditions is missing the case waits, and past 20 it fails.
                if (game::World::instance && game::World::inGame && in > 4) {
                    Shot shot;
                    Check(Take(draw, outDir + "/house_painting.png", shot), "screenshot of the house");
                    std::error_code ec;
                    // With an error_code, exists returns false on a file system error instead of
                    // throwing, so such an error shows up as a failed check.
                    Check(std::filesystem::exists(game::Painting::DayPath(0), ec) &&
                              std::filesystem::exists(game::Painting::BlackLightPath(0), ec),
                          "Done wrote both images");
                    game::World* world = game::World::instance.Get();
                    // The list is tested for being empty before entry 0 is read. A null frame
                    // fails the check below and skips the pixel test, which needs its renderer.
                    game::Painting* frame = world->paintings.empty() ? nullptr : world->paintings[0].Get();
                    Check(frame && !frame->willDestroy, "frame 0 hangs the drawing");
                    if (frame) {
                        // The stroke at (-1.5, -2) of the 10 x 12 picture, 18 % of it in the frame.
                        const engine::Vector3 at =
                            frame->rend->transform()->position() + engine::Vector3{-0.27f, -0.36f, 0};
                        // The offset is the stroke's point times 0.18: -1.5 gives -0.27 and -2
                        // gives -0.36, so the pixel read lies on the stroke as the frame shows it.
                        const engine::Vector3 s = ScreenOf(world->gameCamera.Get(), at);
                        Check(Near(shot.At(s.x, s.y), paint, 20),
                              "the frame shows the paint " + Rgb(shot.At(s.x, s.y)));
                    }
                    Next(Phase::Done, now);
                } else if (in > 20) {
                    Fail("Done leads back into the room", now);
                }
                break;
            case Phase::Done:
                break;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    if (!windowcheck::Start("coloring_window_check", argc, argv, out)) return 2;
    // Written and saved before Run, so the flag is in place when the script enters the room and
    // opens the games list.
    Kelvanto::SavedData::SetInt("GamesUnlocked", 1);
    Kelvanto::SavedData::Save();

    Script script;
    script.outDir = out;
    return windowcheck::Run(script, 60);
}
