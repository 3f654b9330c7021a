// A check of the black light in the game's window (run under Xvfb): from the intro and the title
// menu a mouse click on Play enters the room (three saved dolls), a click on the disco ball switches
// the black light on, a second click switches it off. The room's colours are read back from the
// drawn frames: a strip of the back wall (clear of the dolls, the ball and the lights) must change
// under the black light and come back as it was. The ball must swing on its rope and the dolls
// dance. Exit status 0 when every check holds; each failed check prints one line. The pictures land
// in OUT_DIR (room_day.png, room_black_light.png, room_day_again.png).
//
//   black_light_window_check OUT_DIR
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "scenes/scenes.h"
#include "window_check_support.h"
#include "world/black_light_toggle.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/world.h"

namespace {

using windowcheck::Check;
using windowcheck::SeedSave;
using windowcheck::Click;
using windowcheck::Follow;
using windowcheck::Shot;
using windowcheck::Take;

// The back-wall strip, in window pixels from the top left: left of the ball, above the dolls'
// bubbles, below the party lamps.
constexpr int kX0 = 100, kX1 = 500, kY0 = 120, kY1 = 250;

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean StripMean(const Shot& s) {
    Mean m;
    int n = 0;
    for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4;
            m.r += s.rgba[i];
            m.g += s.rgba[i + 1];
            m.b += s.rgba[i + 2];
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

// The mean absolute difference of the strip's channels between two shots (0 to 255).
double StripDifference(const Shot& a, const Shot& b) {
    double sum = 0;
    int n = 0;
    for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            n += 3;
        }
    return sum / n;
}

std::string Rgb(const Mean& m) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", m.r, m.g, m.b);
    return text;
}

struct Script {
    std::string outDir;
    enum class Phase { Menu, Entering, Day, On, Off, Done } phase = Phase::Menu;
    double phaseStart = 0;
    Shot day, night, dayAgain;
    float restX = 0, swing = 0;

    void Next(Phase p, double now) {
        phase = p;
        phaseStart = now;
    }
    static game::BlackLightToggle* Light() { return game::BlackLightToggle::instance.Get(); }
    // Clicks the ball where it is now, a little right of its centre (so it swings left).
    static bool ClickBall() {
        game::BlackLightToggle* light = Light();
        game::World* world = game::World::instance.Get();
        engine::Camera* cam = world ? world->gameCamera.Get() : nullptr;
        if (!light || !cam) return false;
        const engine::Vector3 s = cam->WorldToScreenPoint(light->transform()->position());
        Click(s.x + 18, s.y);
        return true;
    }
    static int Dancing() {
        int n = 0;
        if (game::World* world = game::World::instance.Get())
            for (const auto& h : world->dolls) n += h && h->State() == game::AnimalState::Dancing;
        return n;
    }

    void AfterDraw(double now, engine::SdlRenderer& draw) {
        const double in = now - phaseStart;
        switch (phase) {
            case Phase::Menu:
                Follow(*this, windowcheck::ClickPlay(now), Phase::Entering, now);
                break;
            case Phase::Entering:
                Follow(*this, windowcheck::EnterRoom(in), Phase::Day, now);
                break;
            case Phase::Day:
                if (!Light()) {
                    Check(false, "the room has its disco ball");
                    Next(Phase::Done, now);
                    break;
                }
                Check(!Light()->blackLightOn, "the room starts in daylight");
                Check(Take(draw, outDir + "/room_day.png", day), "screenshot of the room in daylight");
                restX = Light()->transform()->position().x;
                Check(ClickBall(), "the disco ball is clicked");
                Next(Phase::On, now);
                break;
            case Phase::On:
                if (Light()) swing = std::max(swing, std::fabs(Light()->transform()->position().x - restX));
                if (in > 2) {
                    Check(Light() && Light()->blackLightOn, "the click switched the black light on");
                    Check(Take(draw, outDir + "/room_black_light.png", night), "screenshot under the black light");
                    const Mean a = StripMean(day), b = StripMean(night);
                    const double change = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
                    Check(change > 40, "the back wall's colour changed from " + Rgb(a) + " to " + Rgb(b));
                    Check(Dancing() > 0, std::to_string(Dancing()) + " dolls dance under the black light");
                    Check(swing > 0.02f, "the ball swings on its rope (by " + std::to_string(swing) + ")");
                    Check(ClickBall(), "the disco ball is clicked again");
                    Next(Phase::Off, now);
                }
                break;
            case Phase::Off:
                if (in > 2) {
                    Check(Light() && !Light()->blackLightOn, "the second click switched it off");
                    Check(Take(draw, outDir + "/room_day_again.png", dayAgain), "screenshot back in daylight");
                    const double diff = StripDifference(day, dayAgain);
                    char text[96];
                    std::snprintf(text, sizeof text, "the back wall's colours came back (mean difference %.2f)", diff);
                    Check(diff < 2, text);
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
    if (!windowcheck::Start("black_light_window_check", argc, argv, out)) return 2;

    Script script;
    script.outDir = out;
    return windowcheck::Run(script, 40);
}
