#pragma once
// What the window check programs share: their one-line checks, mouse input through SDL's queue,
// screenshots, the centre of a UI element, the steps from the title menu into the room and its
// games list, the save of three adult dolls standing apart that they start from, and the
// program's start and run around a script.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/render/png.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "world/doll_types.h"
#include "world/world.h"

namespace windowcheck {

inline int failures = 0;

inline void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// A mouse event at a screen point (origin bottom-left), through SDL's event queue, so it takes the
// same way as a real one. The window keeps its logical size, so no scaling applies. Motion carries
// the left button held (a drag).
inline void PushMouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    const int wx = static_cast<int>(std::lround(x));
    const int wy = static_cast<int>(std::lround(engine::Device::ScreenHeight() - y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.x = wx;
        e.motion.y = wy;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = wx;
        e.button.y = wy;
    }
    SDL_PushEvent(&e);
}

// A left click at a screen point (origin bottom-left); with moveFirst the pointer moves there first.
inline void Click(float x, float y, bool moveFirst = false) {
    if (moveFirst) PushMouse(SDL_MOUSEMOTION, x, y);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
}

// A frame read back from the window.
struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The colour at a screen point (origin bottom-left); transparent black outside the frame.
    SDL_Color At(float x, float y) const {
        const int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return SDL_Color{0, 0, 0, 0};
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4;
        return SDL_Color{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Reads the frame just drawn into `shot` and writes it to `file` as a PNG.
inline bool Take(engine::SdlRenderer& draw, const std::string& file, Shot& shot) {
    shot.width = engine::Device::ScreenWidth();
    shot.height = engine::Device::ScreenHeight();
    return draw.ReadPixels(shot.rgba) && engine::Png::WriteFile(file, shot.width, shot.height, shot.rgba);
}

inline bool WriteShot(engine::SdlRenderer& draw, const std::string& file) {
    Shot shot;
    return Take(draw, file, shot);
}

inline std::string Rgb(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The middle of an interface element in screen pixels (overlay canvases: world units are pixels).
inline bool UiCentre(const std::string& path, float& x, float& y) {
    engine::GameObject* go = engine::GameObject::Find(path);
    auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    if (!rt) return false;
    engine::Canvas::ForceUpdateCanvases();
    auto c = rt->GetWorldCorners();
    x = (c[0].x + c[2].x) / 2;
    y = (c[0].y + c[2].y) / 2;
    return true;
}

// A click on the middle of an interface element; false when it is not there.
inline bool ClickUi(const std::string& path, bool moveFirst = false) {
    float x = 0, y = 0;
    if (!UiCentre(path, x, y)) return false;
    Click(x, y, moveFirst);
    return true;
}

// The way in most checks share: the title menu's Play, the room, its games list. A step is called
// once each drawn frame from a phase of the check's script and says whether it still waits, is done
// (the script moves on) or failed (the failed check is printed; the script ends), see Follow.
enum class Step { Waiting, Done, Failed };

inline constexpr const char* kPlayButton = "Canvas/UIContainer/UIMenu/PlayButton";
inline constexpr const char* kGamesButton = "Canvas/UIContainer/UIGame/NoDecorate/GamesButton";

inline Step Failed(const std::string& what) {
    Check(false, what);
    return Step::Failed;
}

// Clicks the title menu's Play button once the house stands and the intro has passed (`now`: the
// game time); fails when the button has not come within 20 s.
inline Step ClickPlay(double now, bool moveFirst = false) {
    if (now > 3.5 && game::World::instance && ClickUi(kPlayButton, moveFirst)) return Step::Done;
    if (now > 20) return Failed("the title menu's Play button appears");
    return Step::Waiting;
}

// Done once the room is entered and `settle` seconds have passed since Play (`in`); fails after 10 s.
inline Step EnterRoom(double in, double settle = 2.5) {
    if (game::World::inGame && in > settle) return Step::Done;
    if (in > 10) return Failed("Play leads into the room");
    return Step::Waiting;
}

// Clicks the room's games button (the games list opens).
inline Step OpenGamesList(bool moveFirst = false) {
    return ClickUi(kGamesButton, moveFirst) ? Step::Done : Failed("the games button");
}

// EnterRoom, then OpenGamesList in the same frame.
inline Step EnterRoomAndOpenGamesList(double in, bool moveFirst = false) {
    const Step entered = EnterRoom(in);
    return entered == Step::Done ? OpenGamesList(moveFirst) : entered;
}

// Clicks the games list's element `path` (an entry or its Play button) `settle` seconds after the
// list opened (`in`); fails with `what` when it is not there.
inline Step PickGame(double in, double settle, const std::string& path, const std::string& what,
                     bool moveFirst = false) {
    if (in <= settle) return Step::Waiting;
    return ClickUi(path, moveFirst) ? Step::Done : Failed(what);
}

// Moves the script on after a step: to `next` when it is done, to the end when it failed. True
// when the step is done.
template <class Script>
bool Follow(Script& script, Step step, typename Script::Phase next, double now) {
    if (step == Step::Done) script.Next(next, now);
    if (step == Step::Failed) script.Next(Script::Phase::Done, now);
    return step == Step::Done;
}

// A seeded save: three adult dolls that have been seen before, standing apart in the room.
inline void SeedSave() {
    Kelvanto::SavedData::Init();
    for (int t = 0; t < 3; ++t) {
        const std::string name = game::DollTypesName(t);
        Kelvanto::SavedData::SetInt(name, 1);
        Kelvanto::SavedData::SetInt(name + "Number", t);
        Kelvanto::SavedData::SetInt("dollId " + std::to_string(t) + "_first_time_appear", 1);
        Kelvanto::SavedData::SetString(name + "x", std::to_string(-6 + 6 * t) + ".00");
        Kelvanto::SavedData::SetString(name + "z", "-1.00");
    }
    Kelvanto::SavedData::SetInt("DollID", 3);
    Kelvanto::SavedData::Save();
}

// The start every check shares: `program OUT_DIR` on the command line, the default settings, a
// fresh data folder under OUT_DIR and the seeded save. Returns false (after printing why) when the
// check cannot start; the program then exits with 2.
inline bool Start(const char* program, int argc, char** argv, std::string& outDir) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", program);
        return false;
    }
    outDir = argv[1];
    std::string error;
    engine::Settings::SetAssetsRoot(engine::Resources::Root());
    if (!engine::Settings::LoadDefault(error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    std::filesystem::remove_all(outDir + "/data");
    std::filesystem::create_directories(outDir + "/data");
    engine::PersistentData::SetPath(outDir + "/data");
    SeedSave();
    return true;
}

// Registers the scenes and runs the window with fixed frames, calling the script after each drawn
// frame until it reaches its Done phase (or `seconds` pass). The exit status: 0 when every check held
// and the script ran to its end, 2 when the window could not run, else 1.
template <class Script>
int Run(Script& script, double seconds) {
    game::RegisterScenes();
    engine::WindowOptions window;
    window.seconds = seconds;  // a limit; the script ends it sooner
    window.fixedFrames = true;
    window.afterDraw = [&](double now, engine::SdlRenderer& draw) {
        script.AfterDraw(now, draw);
        return script.phase != Script::Phase::Done;
    };
    const int code = engine::RunWindow(window);
    if (script.phase != Script::Phase::Done) Check(false, "the script ran to its end");
    if (code != 0 && code != 2) Check(false, "the program's exit status is 0 (got " + std::to_string(code) + ")");
    if (code == 2) return 2;
    return failures == 0 ? 0 : 1;
}

}  // namespace windowcheck
