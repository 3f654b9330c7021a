/*
 * Runs the game in an SDL window, from starting SDL to shutting it down. RunWindow sets up video,
 * fonts, renderer and sound, loads the first scene, then loops: drain SDL events through
 * HandleEvent, step the engine, draw, and either save a screenshot or present and wait.
 * HandleEvent turns events into Input and Application calls, with positions mapped through a
 * letterbox and finger ids through FingerIds. Window owns the SDL handles, so it is declared
 * before the SdlRenderer that draws with them and outlives it.
 */
#include "engine/app/window_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include "engine/app/sdl_renderer.h"
#include "engine/app/window_mapping.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/quiet_stderr.h"
#include "engine/render/png.h"

namespace engine {
namespace {
constexpr float kFixedDt = 1.0f / 60.0f;
// Longer frames (a stall, a dragged window) count as this much, so physics does not jump.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;

// SDL finger ids are large and arbitrary; the engine wants small ones that come back for reuse.
class FingerIds {
public:
    // Gives the lowest number not in use: with 0, 1 and 2 down, lifting 1 makes the next new
    // finger 1. An id that is already down keeps its number.
    int Down(SDL_FingerID id) {
        auto it = ids_.find(id);
        if (it != ids_.end()) return it->second;
        int n = 0;
        while (Taken(n)) ++n;
        ids_[id] = n;
        return n;
    }
    int Find(SDL_FingerID id) const {
        auto it = ids_.find(id);
        return it == ids_.end() ? -1 : it->second;
    }
    void Up(SDL_FingerID id) { ids_.erase(id); }

private:
    bool Taken(int n) const {
        for (const auto& [sdlId, small] : ids_)
            if (small == n) return true;
        return false;
    }
    std::map<SDL_FingerID, int> ids_;
};

// Tears down in reverse order of creation: the renderer before its window, SDL_Quit last. Null
// handles are skipped, so a start that failed halfway cleans up the same way.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

// Feeds one SDL event to the engine. Returns false when the window was closed.
bool HandleEvent(const SDL_Event& e, SDL_Window* window, int logicalW, int logicalH, FingerIds& fingers) {
    // Measured anew for each event, so a resize takes effect on the next pointer position.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    Letterbox box = ComputeLetterbox(winW, winH, logicalW, logicalH);
    auto point = [&](float x, float y) { return WindowToScreenPoint({x, y}, box, logicalH); };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEMOTION:
            // Touches come on their own below; SDL's mouse copies of them would be a second pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::SyntheticMouseMove(point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = MouseButtonFromSdl(e.button.button);
            if (button < 0) break;
            // The position goes first, so the pointer is already where the click happened when the
            // button changes, even without a motion event before it.
            Input::SyntheticMouseMove(point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            Input::SyntheticMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped (natural) scrolling SDL reports reversed amounts; the sign turns them
            // back, so y = -1 becomes 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::SyntheticMouseWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so 0.5 across a 1280 wide
            // window is pixel 640.
            Vector2 at =
                point(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH));
            if (e.type == SDL_FINGERDOWN) {
                Input::SyntheticTouchDown(fingers.Down(e.tfinger.fingerId), at);
            } else {
                // Moves and lifts of a finger whose press was not seen have no number and are
                // dropped. A lift frees the number after it has been reported, so the next finger
                // can take it.
                int id = fingers.Find(e.tfinger.fingerId);
                if (id < 0) break;
                if (e.type == SDL_FINGERMOTION) {
                    Input::SyntheticTouchMove(id, at);
                } else {
                    Input::SyntheticTouchUp(id, at);
                    fingers.Up(e.tfinger.fingerId);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) Input::SyntheticKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            Input::SyntheticText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Application::NotifyPause(false);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return true;
}
}  // namespace

int RunWindow(const WindowOptions& options) {
    // The mouse stays the mouse: the engine makes its own touch of it (finger 0 while held).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a display SDL's video drivers print lines of their own first; we report it in one.
    const bool videoStarted = [] {
        QuietStderr quiet;
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    if (!videoStarted) {
        std::fprintf(stderr, "partyhouse: no display to open a window on (%s); use --headless --seconds S\n",
                     SDL_GetError());
        // No Window exists yet to do this on return, so these early exits call SDL_Quit
        // themselves, after SDL_GetError has been read.
        SDL_Quit();
        return 2;
    }
    // SDL falls back to its offscreen driver when neither X11 nor Wayland answers: that is no display.
    if (IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
        std::fprintf(stderr,
                     "partyhouse: no display to open a window on (no X11 or Wayland display); use "
                     "--headless --seconds S\n");
        SDL_Quit();
        return 2;
    }
    // From here on each return, failed or not, cleans SDL up through this destructor.
    Window w;
    if (TTF_Init() != 0) Log::Warning(std::string("Window: SDL_ttf did not start: ") + TTF_GetError());
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Log::Error("RunWindow: the build list is empty.");
        return 1;
    }
    const int lw = options.logicalWidth, lh = options.logicalHeight;
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, lw, lh,
                                SDL_WINDOW_RESIZABLE);
    if (w.window)
        w.renderer = SdlRenderer::CreateWindowRenderer(w.window);
    if (!w.window || !w.renderer) {
        std::fprintf(stderr, "partyhouse: cannot open the window (%s)\n", SDL_GetError());
        return 2;
    }
    SdlRenderer draw;
    std::string error;
    if (!draw.Open(w.renderer, lw, lh, options.fontPath, error)) {
        std::fprintf(stderr, "partyhouse: %s\n", error.c_str());
        return 2;
    }
    Device::SetScreenSize(lw, lh);
    Audio::UseSdlMixer();

    const bool screenshot = !options.screenshotFile.empty() && options.seconds;
    // Rounds up to whole frames: 0.5 s gives 30, 0.51 s gives 31. Taking off 1e-6 keeps a quotient
    // a hair above a whole number from adding a frame. At 0 s one frame is still drawn, as the
    // count is tested after the step.
    const long screenshotFrames =
        screenshot ? static_cast<long>(std::ceil(*options.seconds / kFixedDt - 1e-6)) : 0;
    Log::Info(fmt::format("Window: {}x{} logical pixels{}", lw, lh,
                          screenshot ? fmt::format(", screenshot after {} frames", screenshotFrames) : ""));
    SceneManager::LoadScene(0);

    FingerIds fingers;
    // Stays -1 unless a screenshot was tried; then 0 or 1 says whether it was written.
    int result = -1;
    long frames = 0;
    double gameSeconds = 0;
    double drawSeconds = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool open = true;
    while (open && !Application::quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw.ShowWholeFrameNext();
            if (!HandleEvent(e, w.window, lw, lh, fingers)) open = false;
        }
        // The queue is drained to its end even after a close, but no further frame is stepped.
        if (!open) break;

        Uint64 now = SDL_GetPerformanceCounter();
        double realDt = static_cast<double>(now - last) / freq;
        // Taken before the step, so the work and the wait of this frame count in the next realDt.
        last = now;
        const bool fixed = screenshot || options.fixedFrames;
        // A 0.5 s stall steps 0.1 s of game time, while realDt still hands the full 0.5 s to Step.
        // Fixed runs ignore the clock for dt, though not for realDt.
        float dt = fixed ? kFixedDt : static_cast<float>(std::min(realDt, kMaxFrameSeconds));
        if (options.beforeFrame) options.beforeFrame(gameSeconds);
        FrameLoop::Step(dt, realDt);
        ++frames;
        gameSeconds += dt;
        Uint64 drawStart = SDL_GetPerformanceCounter();
        draw.DrawFrame();
        drawSeconds += static_cast<double>(SDL_GetPerformanceCounter() - drawStart) / freq;

        // Stops before the screenshot and Present, so a frame that afterDraw refused is neither
        // saved nor shown.
        if (options.afterDraw && !options.afterDraw(gameSeconds, draw)) break;
        // The saved picture is lw by lh whatever the window's size, and this last frame is not
        // presented.
        if (screenshot && frames >= screenshotFrames) {
            std::vector<uint8_t> rgba;
            bool ok = draw.ReadPixels(rgba) && Png::WriteFile(options.screenshotFile, lw, lh, rgba);
            if (ok) Log::Info(fmt::format("Window: screenshot written to {}", options.screenshotFile));
            result = ok ? 0 : 1;
            break;
        }
        int winW = 0, winH = 0;
        SDL_GetWindowSize(w.window, &winW, &winH);
        draw.Present(winW, winH);
        if (!screenshot && options.seconds && gameSeconds >= *options.seconds) break;
        if (!fixed) {
            // No vsync on the software renderer: wait out the rest of a 60 Hz frame.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // The time spent covers step, drawing and Present. With 5.2 ms spent, 11.47 ms remain
            // and the cast waits 11; the next realDt measures what really passed.
            if (spent < kTargetFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kTargetFrameSeconds - spent) * 1000));
        }
    }
    // Quit handlers run while the renderer and the sound backend are still open.
    Application::NotifyQuit();
    // The drawing cost alone (not the game's frame), for checking the renderer's speed.
    Log::Info(fmt::format("Window closed after {} frames ({:.2f} s of game time), drawing {:.2f} ms a frame",
                          frames, Time::time(),
                          frames > 0 ? drawSeconds * 1000 / static_cast<double>(frames) : 0.0));
    // It was opened on w.renderer, so it closes before w destroys that renderer.
    draw.Close();
    // The mixer closes its device before SDL goes away.
    Audio::SetBackend(nullptr);
    // Only a failed screenshot (1) overrides the game's exit code; -1 and 0 both give way to it.
    return result >= 0 ? (result != 0 ? result : Application::exitCode()) : Application::exitCode();
}

}  // namespace engine
