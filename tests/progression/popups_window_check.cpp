// A check of the popups in the game's window (run under Xvfb): from the title menu a mouse click on
// Play enters the room (three saved dolls); with the developer menu on, each of its popup buttons is
// clicked in turn, the popup of that kind must open and hold the room, and a click on its X must
// close it and give the room back. Exit status 0 when every check holds; each failed check prints
// one line. A picture of each open popup lands in OUT_DIR (popup_<kind>.png).
//
//   popups_window_check OUT_DIR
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
#include "progression/popup_controller.h"
#include "progression/popup_dev_menu.h"
#include "scenes/scenes.h"
#include "scenes/window_check_support.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::Click;
using windowcheck::Follow;

// A mouse click at a window point (origin top left), through SDL's event queue.
void ClickTopLeft(float x, float y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(x));
        e.button.y = static_cast<int>(std::lround(y));
        SDL_PushEvent(&e);
    }
}

std::vector<game::PopupController*> OpenPopups() {
    std::vector<game::PopupController*> out;
    for (game::PopupController* p : engine::GameObject::FindObjectsOfType<game::PopupController>())
        if (!p->closed() && p->gameObject()->activeInHierarchy()) out.push_back(p);
    return out;
}

struct Script {
    std::string outDir;
    enum class Phase { Menu, Entering, Open, Shown, Closing, Done } phase = Phase::Menu;
    double phaseStart = 0;
    int kind = 0;

    void Next(Phase p, double now) {
        phase = p;
        phaseStart = now;
    }
    std::string Name() const { return "popup kind " + std::to_string(kind); }

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        const double in = now - phaseStart;
        game::World* world = game::World::instance.Get();
        switch (phase) {
            case Phase::Menu:
                Follow(*this, windowcheck::ClickPlay(now), Phase::Entering, now);
                break;
            case Phase::Entering:
                if (Follow(*this, windowcheck::EnterRoom(in), Phase::Open, now) && world)
                    world->devMenu = true;
                break;
            case Phase::Open: {
                if (!world) {
                    Check(false, "the room stays");
                    Next(Phase::Done, now);
                    break;
                }
                const float h = static_cast<float>(engine::Device::ScreenHeight());
                const engine::Rect r = game::PopupDevMenu::RowRect(static_cast<game::Popups>(kind), h - world->yStartPos);
                ClickTopLeft(r.x + r.width / 2, r.y + r.height / 2);
                Next(Phase::Shown, now);
                break;
            }
            case Phase::Shown:
                if (in > 1) {
                    std::vector<game::PopupController*> open = OpenPopups();
                    const bool one = open.size() == 1 && open[0]->popupType == static_cast<game::Popups>(kind);
                    Check(one, Name() + " opens from the developer menu");
                    Check(world && world->popupActive, Name() + " holds the room");
                    std::vector<uint8_t> rgba;
                    if (draw.ReadPixels(rgba))
                        engine::Png::WriteFile(outDir + "/popup_" + std::to_string(kind) + ".png",
                                               engine::Device::ScreenWidth(), engine::Device::ScreenHeight(), rgba);
                    float x = 0, y = 0;
                    bool found = false;
                    if (one) {
                        engine::Transform* t = open[0]->transform();
                        engine::Transform* close = t->Find("Card/Close");
                        if (!close) close = t->Find("Close");
                        if (auto* rt = close ? dynamic_cast<engine::RectTransform*>(close) : nullptr) {
                            engine::Canvas::ForceUpdateCanvases();
                            const engine::Rect s = rt->GetScreenRect();
                            x = s.x + s.width / 2;
                            y = s.y + s.height / 2;
                            found = true;
                        }
                    }
                    Check(found, Name() + " has its X");
                    if (found) Click(x, y);
                    Next(Phase::Closing, now);
                }
                break;
            case Phase::Closing:
                if (in > 1) {
                    Check(OpenPopups().empty(), Name() + " closes with its X");
                    Check(world && !world->popupActive, Name() + " gives the room back");
                    if (++kind == game::kPopupsCount)
                        Next(Phase::Done, now);
                    else
                        Next(Phase::Open, now);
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
    if (!windowcheck::Start("popups_window_check", argc, argv, out)) return 2;
    Kelvanto::SavedData::SetInt("FirstGiftCoins", 1);  // the shop button shows
    Kelvanto::SavedData::Save();

    Script script;
    script.outDir = out;
    return windowcheck::Run(script, 80);
}
