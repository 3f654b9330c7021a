// A check of the game in its window (run under Xvfb): the program starts at the intro, a mouse click
// on Play (pushed into SDL's event queue, so it takes the same way as a real one) fades into the room,
// a screenshot of the room is written, and a mouse drag of a doll moves it. The save it starts from
// holds three dolls. Exit status 0 when every check holds; each failed check prints one line.
//
//   room_window_check OUT_DIR
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_runner.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "window_check_support.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::Follow;
using windowcheck::SeedSave;
using windowcheck::PushMouse;
using windowcheck::WriteShot;

// The script, one step per frame: the phases below move on by game time.
struct Script {
    std::string outDir;
    enum class Phase { Menu, Entering, InRoom, Dragging, Released, Done } phase = Phase::Menu;
    double phaseStart = 0;
    engine::Handle<game::DollBehaviour> doll;
    engine::Vector3 dollStart;
    engine::Vector2 press;  // screen point of the press
    bool sawDragging = false;
    float maxX = -1e9f;

    void Next(Phase p, double now) {
        phase = p;
        phaseStart = now;
    }

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        const double in = now - phaseStart;
        switch (phase) {
            case Phase::Menu:
                // The click is pushed into SDL's queue: this frame is still the menu.
                if (Follow(*this, windowcheck::ClickPlay(now), Phase::Entering, now))
                    Check(WriteShot(draw, outDir + "/title_menu.png"), "screenshot of the title menu");
                break;
            case Phase::Entering:
                Follow(*this, windowcheck::EnterRoom(in, 2), Phase::InRoom, now);
                break;
            case Phase::InRoom: {
                if (in < 1.5) break;  // faded in, dolls under way
                Check(WriteShot(draw, outDir + "/room.png"), "screenshot of the room after Play");
                game::World* world = game::World::instance.Get();
                Check(world && world->dolls.size() == 3, "the room holds the three saved dolls");
                engine::Camera* cam = world ? world->gameCamera.Get() : nullptr;
                // A doll in view that stands apart (so the press finds it and not a neighbour).
                const auto dolls = world ? world->dolls : std::vector<engine::Handle<game::DollBehaviour>>{};
                for (const auto& h : dolls) {
                    if (!h || !World::ObjectIsInCameraView(h->gameObject())) continue;
                    // A doll on a piece of furniture is the piece's until it leaves.
                    const game::AnimalState st = h->State();
                    if (st != game::AnimalState::Walking && st != game::AnimalState::Waiting &&
                        st != game::AnimalState::Talking)
                        continue;
                    bool apart = true;
                    for (const auto& o : dolls)
                        if (o && o != h &&
                            std::fabs(o->transform()->position().x - h->transform()->position().x) < 1.5f)
                            apart = false;
                    if (apart || !doll) doll = h;
                    if (apart) break;
                }
                if (!doll || !cam) {
                    Check(false, "a doll stands in view");
                    Next(Phase::Done, now);
                    break;
                }
                dollStart = doll->transform()->position();
                engine::Vector3 s = cam->WorldToScreenPoint(dollStart + engine::Vector3{0, 0.7f, 0});
                press = {s.x, s.y};
                PushMouse(SDL_MOUSEBUTTONDOWN, press.x, press.y);
                Next(Phase::Dragging, now);
                break;
            }
            case Phase::Dragging: {
                // 0.8 s moving 300 px right and 150 px up, then held for 0.2 s.
                const float f = static_cast<float>(std::min(in / 0.8, 1.0));
                // The doll the press picked up (the carried object), measured from where it was taken.
                if (game::World* world = game::World::instance.Get(); world && world->isDraggingObject && !sawDragging) {
                    engine::GameObject* carried = world->draggingObject.Get();
                    if (auto* picked = carried ? carried->GetComponent<game::DollBehaviour>() : nullptr) {
                        sawDragging = true;
                        doll = picked;
                        dollStart = picked->transform()->position();
                        maxX = dollStart.x;
                    }
                }
                if (doll && sawDragging) maxX = std::max(maxX, doll->transform()->position().x);
                PushMouse(SDL_MOUSEMOTION, press.x + 300 * f, press.y + 150 * f);
                if (in > 1.0) {
                    Check(WriteShot(draw, outDir + "/room_drag.png"), "screenshot of the room during a drag");
                    PushMouse(SDL_MOUSEBUTTONUP, press.x + 300, press.y + 150);
                    Next(Phase::Released, now);
                }
                break;
            }
            case Phase::Released:
                if (in > 2) {
                    Check(sawDragging, "the mouse press picked the doll up");
                    const float moved = maxX - dollStart.x;
                    Check(moved > 2, "the drag moved the doll to the right (by " + std::to_string(moved) + ")");
                    Check(doll && doll->State() != game::AnimalState::Dragging, "the release let the doll go");
                    Next(Phase::Done, now);
                }
                break;
            case Phase::Done:
                break;
        }
    }
    using World = game::World;
};

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    if (!windowcheck::Start("room_window_check", argc, argv, out)) return 2;
    // The same walk every run, so the press finds the same doll.
    engine::Random::InitState(2026);
    engine::Application::SetRepeatable(true);

    Script script;
    script.outDir = out;
    return windowcheck::Run(script, 40);
}
