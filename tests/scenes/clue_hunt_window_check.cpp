// A check of the clue hunt, the locks and the games list in the game's window (run under Xvfb): from
// the title menu into a room with three dolls, the capsule placed and two clues waiting. The mouse
// drags the magnifier from its corner over each clue and holds it there: both are found, the capsule
// throws a ball that lands. The patio's lock shows its progress arc (read back from the frame: the
// filled half bright, the rest faint) and opens when the furniture reaches it. The games list shows
// the three games the dolls opened with their Play buttons and the quiz board locked. Exit status 0
// when every check holds; each failed check prints one line. The pictures land in OUT_DIR.
//
//   clue_hunt_window_check OUT_DIR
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
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/storage/json_mapping.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "foundation/saved_data.h"
#include "progression/clue_item.h"
#include "progression/item_spy_glass.h"
#include "progression/vobble_capsule.h"
#include "progression/zuzu_ball.h"
#include "scenes/scenes.h"
#include "window_check_support.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::UiCentre;

// Mouse events at a screen point (origin bottom-left), through SDL's event queue.
void Mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    const int wx = static_cast<int>(std::lround(x));
    const int wy = static_cast<int>(std::lround(engine::Device::ScreenHeight() - y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = wx;
        e.motion.y = wy;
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

void Click(float x, float y) {
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Mouse(SDL_MOUSEBUTTONUP, x, y);
}

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // RGB of the pixel at a screen point (origin bottom-left).
    std::vector<int> At(float x, float y) const {
        const int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return {0, 0, 0};
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4;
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

engine::Camera* Cam() {
    game::World* world = game::World::instance.Get();
    return world ? world->gameCamera.Get() : nullptr;
}

engine::Vector2 Screen(engine::Vector3 p) { return Cam()->WorldToScreenPoint(p).XY(); }

game::ClueItem* Clue(const std::string& name) {
    if (game::World* world = game::World::instance.Get())
        for (const auto& h : world->clueItems)
            if (h && h->clueName == name) return h.Get();
    return nullptr;
}

struct Script {
    std::string outDir;
    enum class Phase { Menu, Entering, Drag, Hold, Released, Throw, Lock, Opened, Games, Done } phase = Phase::Menu;
    double phaseStart = 0;
    int clue = 0;  // 0: Star1, 1: Star2
    engine::Vector2 from, to;
    int frame = 0;
    engine::Vector2 lockAt;

    void Next(Phase p, double now) {
        phase = p;
        phaseStart = now;
        frame = 0;
    }
    const char* ClueName() const { return clue == 0 ? "Star1" : "Star2"; }

    static bool AllPlayButtonsUp() {
        for (const char* game : {"Coloring", "Dancing", "Zerizezaziduzira"}) {
            float x = 0, y = 0;
            if (!UiCentre(std::string("Canvas/UIContainer/GamesList/") + game + "Game/Play", x, y)) return false;
        }
        return true;
    }

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        const double in = now - phaseStart;
        ++frame;
        switch (phase) {
            case Phase::Menu: {
                float x = 0, y = 0;
                if (now > 3.5 && game::World::instance && UiCentre("Canvas/UIContainer/UIMenu/PlayButton", x, y)) {
                    Click(x, y);
                    Next(Phase::Entering, now);
                } else if (now > 20) {
                    Check(false, "the title menu's Play button appears");
                    Next(Phase::Done, now);
                }
                break;
            }
            case Phase::Entering:
                if (game::World::inGame && in > 2.5) {
                    game::ItemSpyGlass* glass = game::ItemSpyGlass::instance.Get();
                    Check(glass && glass->gameObject()->activeSelf(), "clues wait: the magnifier shows at its corner");
                    if (!glass || !Clue("Star1")) {
                        Next(Phase::Done, now);
                        break;
                    }
                    Next(Phase::Drag, now);
                } else if (in > 10) {
                    Check(false, "Play leads into the room");
                    Next(Phase::Done, now);
                }
                break;
            case Phase::Drag: {
                game::ItemSpyGlass* glass = game::ItemSpyGlass::instance.Get();
                game::ClueItem* target = Clue(ClueName());
                if (!glass || !target) {
                    Next(Phase::Done, now);
                    break;
                }
                if (frame == 1) {
                    from = glass->spyGlassUI->GetScreenRect().center();
                    const engine::Vector3 c = target->transform()->position();
                    to = Screen({c.x, c.y - 0.6f, 0});  // the lens rides 0.6 above the finger
                    Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
                } else if (frame <= 21) {
                    const engine::Vector2 p = engine::Vector2::Lerp(from, to, static_cast<float>(frame - 1) / 20);
                    Mouse(SDL_MOUSEMOTION, p.x, p.y);
                } else {
                    Next(Phase::Hold, now);
                }
                break;
            }
            case Phase::Hold:
                Mouse(SDL_MOUSEMOTION, to.x + static_cast<float>(frame % 2), to.y);
                if (in > 1.2) {
                    Mouse(SDL_MOUSEBUTTONUP, to.x, to.y);
                    game::ClueItem* target = Clue(ClueName());
                    Check(target && target->isFound, std::string("the magnifier held over ") + ClueName() + " found it");
                    Next(Phase::Released, now);
                }
                break;
            case Phase::Released:
                if (in > 1.5) {
                    if (clue == 0) {
                        clue = 1;
                        Next(Phase::Drag, now);
                    } else {
                        Next(Phase::Throw, now);
                    }
                }
                break;
            case Phase::Throw: {
                game::World* world = game::World::instance.Get();
                size_t balls = 0;
                for (const auto& b : world->zuzuBalls) balls += b ? 1 : 0;
                if (balls > 0 && in > 0.5) {
                    Shot shot;
                    Check(Take(draw, outDir + "/thrown_ball.png", shot), "screenshot of the thrown ball");
                    Check(Kelvanto::SavedData::GetJSON("ClueList", "").find("\"isConsumed\":true") != std::string::npos,
                          "both clues are used up");
                    world->CenterCameraOn(16);  // the patio's lock
                    Next(Phase::Lock, now);
                } else if (in > 8) {
                    Check(false, "the full capsule throws a ball that lands");
                    Next(Phase::Done, now);
                }
                break;
            }
            case Phase::Lock:
                if (in > 0.5) {
                    engine::GameObject* lock = engine::GameObject::Find("Lock_PATIO_AREA");
                    Check(lock != nullptr, "the patio's lock stands in the room");
                    if (!lock) {
                        Next(Phase::Done, now);
                        break;
                    }
                    Shot shot;
                    Check(Take(draw, outDir + "/lock_arc.png", shot), "screenshot of the patio's lock");
                    lockAt = Screen(lock->transform()->position());
                    // Four gifts of six: (4 - 1) / 6 of the ring, the right half, clockwise from the top.
                    const std::vector<int> filled = shot.At(lockAt.x + 18, lockAt.y + 18);
                    const std::vector<int> faint = shot.At(lockAt.x - 18, lockAt.y - 18);
                    Check(filled[1] > 150 && filled[1] > filled[0] + 60, "the arc's filled half is bright green " + Rgb(filled));
                    Check(faint[1] + 40 < filled[1], "the rest of the ring is faint " + Rgb(faint));
                    // Furniture reaches the patio's level: the lock opens.
                    Kelvanto::SavedData::SetInt("ToyGiftIndex", 7);
                    game::World::instance->ExtendRoom();
                    Next(Phase::Opened, now);
                }
                break;
            case Phase::Opened:
                if (in > 0.5) {
                    Check(Kelvanto::SavedData::GetInt("PATIO_AREA", 0) == 1, "the patio is saved open");
                    Check(engine::GameObject::Find("Lock_PATIO_AREA") == nullptr, "its lock is gone");
                    Shot shot;
                    Check(Take(draw, outDir + "/lock_open.png", shot), "screenshot of the opened patio");
                    const std::vector<int> there = shot.At(lockAt.x + 18, lockAt.y + 18);
                    Check(!(there[1] > 150 && there[1] > there[0] + 60), "no arc where the lock stood " + Rgb(there));
                    float x = 0, y = 0;
                    if (UiCentre("Canvas/UIContainer/UIGame/NoDecorate/GamesButton", x, y)) Click(x, y);
                    Next(Phase::Games, now);
                }
                break;
            case Phase::Games:
                // The entries come up one after another: wait for the last Play button (a loaded machine
                // draws fewer frames a second), then look.
                if (in > 1 && (in > 8 || AllPlayButtonsUp())) {
                    Shot shot;
                    Check(Take(draw, outDir + "/games_list.png", shot), "screenshot of the games list");
                    for (const char* game : {"Coloring", "Dancing", "Zerizezaziduzira"}) {
                        float x = 0, y = 0;
                        const bool found = UiCentre(std::string("Canvas/UIContainer/GamesList/") + game + "Game/Play", x, y);
                        const std::vector<int> c = found ? shot.At(x - 35, y) : std::vector<int>{0, 0, 0};
                        Check(found && c[1] > 150 && c[1] > c[0] + 60, std::string(game) + " shows its Play button " + Rgb(c));
                    }
                    float x = 0, y = 0;
                    const bool found = UiCentre("Canvas/UIContainer/GamesList/JaxWoodSquaresGame", x, y);
                    const std::vector<int> c = found ? shot.At(x - 80, y + 80) : std::vector<int>{255, 255, 255};
                    Check(found && c[0] < 110 && c[1] < 110 && c[2] < 110, "the quiz board is shown locked " + Rgb(c));
                    Next(Phase::Done, now);
                }
                break;
            case Phase::Done:
                break;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: clue_hunt_window_check OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string error;
    engine::Settings::SetAssetsRoot(engine::Resources::Root());
    if (!engine::Settings::LoadDefault(error)) {
        std::fprintf(stderr, "clue_hunt_window_check: %s\n", error.c_str());
        return 2;
    }
    std::filesystem::remove_all(out + "/data");
    std::filesystem::create_directories(out + "/data");
    engine::PersistentData::SetPath(out + "/data");
    windowcheck::SeedSave();
    // The three dolls came from the shop's list, as every hatched doll does: the capsule's ball must
    // bring a fourth, not one of theirs (which would lock the clothes race again).
    for (int t = 0; t < 3; ++t) Kelvanto::SavedData::SetInt("Shop_" + game::DollTypesName(t), 1);
    Kelvanto::SavedData::SetInt("EyeSpy", 1);
    Kelvanto::SavedData::SetInt("EyeSpyUnlocked", 1);
    Kelvanto::SavedData::SetInt("GamesUnlocked", 1);
    Kelvanto::SavedData::SetInt("ToyGiftIndex", 4);
    Kelvanto::SavedData::SetInt("clueCount", 2);
    Kelvanto::SavedData::SetJSON("ClueList",
                                 R"({"list":[{"isFound":false,"isConsumed":false,"clueName":"Star1","cluePosition":{"x":-5.0,"y":4.2}},)"
                                 R"({"isFound":false,"isConsumed":false,"clueName":"Star2","cluePosition":{"x":5.0,"y":4.6}}]})");
    Kelvanto::SavedData::Save();
    game::RegisterScenes();

    Script script;
    script.outDir = out;
    engine::WindowOptions window;
    window.seconds = 60;  // a limit; the script ends it sooner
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
