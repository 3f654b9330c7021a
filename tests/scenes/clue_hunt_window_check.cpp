// A check of the clue hunt, the locks and the games list in the game's window (run under Xvfb): from
// the title menu into a room with three dolls, the capsule placed and two clues waiting. The mouse
// drags the magnifier from its corner over each clue and holds it there: both are found, the capsule
// throws a ball that lands. The patio's lock shows its progress arc (read back from the frame: the
// ring's filled half green, the rest not) and opens when the furniture reaches it. The games list shows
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
#include "engine/render/sprite_renderer.h"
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
using windowcheck::Follow;
using windowcheck::Rgb;
using windowcheck::Shot;
using windowcheck::Take;
using windowcheck::UiCentre;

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
            case Phase::Menu:
                Follow(*this, windowcheck::ClickPlay(now), Phase::Entering, now);
                break;
            case Phase::Entering:
                if (Follow(*this, windowcheck::EnterRoom(in), Phase::Drag, now)) {
                    game::ItemSpyGlass* glass = game::ItemSpyGlass::instance.Get();
                    Check(glass && glass->gameObject()->activeSelf(), "clues wait: the magnifier shows at its corner");
                    if (!glass || !Clue("Star1")) Next(Phase::Done, now);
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
                    windowcheck::PushMouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
                } else if (frame <= 21) {
                    const engine::Vector2 p = engine::Vector2::Lerp(from, to, static_cast<float>(frame - 1) / 20);
                    windowcheck::PushMouse(SDL_MOUSEMOTION, p.x, p.y);
                } else {
                    Next(Phase::Hold, now);
                }
                break;
            }
            case Phase::Hold:
                windowcheck::PushMouse(SDL_MOUSEMOTION, to.x + static_cast<float>(frame % 2), to.y);
                if (in > 1.2) {
                    windowcheck::PushMouse(SDL_MOUSEBUTTONUP, to.x, to.y);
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
                    // Read on the ring itself, 45 degrees off the top (its picture's ring runs at 70 of
                    // its 80 pixels of half width).
                    float onRing = 18;
                    if (engine::Transform* arc = lock->transform()->Find("Look/Arc"))
                        if (auto* sr = arc->gameObject()->GetComponent<engine::SpriteRenderer>()) {
                            const engine::Bounds b = sr->bounds();
                            onRing = (Screen(b.max()).x - Screen(b.min()).x) / 2 * 70 / 80 / std::sqrt(2.0f);
                        }
                    const SDL_Color filled = shot.At(lockAt.x + onRing, lockAt.y + onRing);
                    const SDL_Color rest = shot.At(lockAt.x - onRing, lockAt.y - onRing);
                    Check(filled.g > 150 && filled.g > filled.r + 60, "the arc's filled half is bright green " + Rgb(filled));
                    Check(!(rest.g > rest.r + 60), "the rest of the ring is not " + Rgb(rest));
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
                    const SDL_Color there = shot.At(lockAt.x + 18, lockAt.y + 18);
                    Check(!(there.g > 150 && there.g > there.r + 60), "no arc where the lock stood " + Rgb(there));
                    Follow(*this, windowcheck::OpenGamesList(), Phase::Games, now);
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
                        const SDL_Color c = found ? shot.At(x - 35, y) : SDL_Color{0, 0, 0, 0};
                        Check(found && c.g > 150 && c.g > c.r + 60, std::string(game) + " shows its Play button " + Rgb(c));
                    }
                    float x = 0, y = 0;
                    const bool found = UiCentre("Canvas/UIContainer/GamesList/JaxWoodSquaresGame", x, y);
                    const SDL_Color c = found ? shot.At(x - 80, y + 80) : SDL_Color{255, 255, 255, 255};
                    Check(found && c.r < 110 && c.g < 110 && c.b < 110, "the quiz board is shown locked " + Rgb(c));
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
    std::string out;
    if (!windowcheck::Start("clue_hunt_window_check", argc, argv, out)) return 2;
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

    Script script;
    script.outDir = out;
    return windowcheck::Run(script, 60);
}
