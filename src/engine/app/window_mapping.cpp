/*
 * Stateless conversions between SDL's view of a window and the engine's: a resized window to a
 * letterboxed picture, window pixels to screen points, SDL keys and buttons to engine ones.
 * ComputeLetterbox runs first, since WindowToScreenPoint needs its box to undo the offset and the
 * scaling.
 */
#include "engine/app/window_mapping.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

namespace engine {

// The smaller of the two ratios wins, so the picture fits both ways. A 1920x1200 window and a
// 1280x720 screen give min(1.5, 1.67) = 1.5, a picture of 1920x1080 and y = 60, with one bar above
// and one below.
Letterbox ComputeLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return box;
    box.scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(logicalWidth),
                         static_cast<float>(windowHeight) / static_cast<float>(logicalHeight));
    box.width = static_cast<float>(logicalWidth) * box.scale;
    box.height = static_cast<float>(logicalHeight) * box.scale;
    box.x = (static_cast<float>(windowWidth) - box.width) / 2;
    box.y = (static_cast<float>(windowHeight) - box.height) / 2;
    return box;
}

// Takes off the bar, then the scale, then flips y. With that box and logicalHeight 720, pixel
// (960, 60) becomes (640, 0) and comes out as (640, 720), the top edge.
Vector2 WindowToScreenPoint(Vector2 windowPixel, const Letterbox& box, int logicalHeight) {
    if (box.scale <= 0) return {};
    float lx = (windowPixel.x - box.x) / box.scale;
    float ly = (windowPixel.y - box.y) / box.scale;
    return {lx, static_cast<float>(logicalHeight) - ly};
}

bool IsInvisibleVideoDriver(const char* current, const char* requested) {
    if (!current) return true;
    std::string name(current);
    if (name != "offscreen" && name != "dummy") return false;
    return !requested || name != requested;
}

KeyCode KeyFromSdl(int sdlKeycode) {
    // Letters, digits and F1 to F12 map by offset, so the KeyCode values from A, Alpha0 and F1 on
    // must each stay in one unbroken run: SDLK_c gives A + 2.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKeycode - SDLK_F1));
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// SDL counts middle before right, so subtracting one from its number would swap those two.
int MouseButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace engine
