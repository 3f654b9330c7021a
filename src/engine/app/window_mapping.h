#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

// Where the logical screen sits inside a window of another shape: scaled to fit, centred, with
// bars on the two sides that are too long. Window pixels, origin top-left.
struct Letterbox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float scale = 1;  // window pixels per logical pixel
};
Letterbox ComputeLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

// A window pixel (origin top-left, y down) as an engine screen point of the logical screen
// (origin bottom-left, y up). Points on the bars map outside 0..logical size, as a finger that
// slid off the picture does.
Vector2 WindowToScreenPoint(Vector2 windowPixel, const Letterbox& box, int logicalHeight);

// True when SDL fell back to a video driver that shows nothing (offscreen, dummy) although no
// one asked for it through SDL_VIDEODRIVER (`requested`, may be null): there is no display.
bool IsInvisibleVideoDriver(const char* current, const char* requested);

// The engine key for an SDL key code (SDL_Keycode); KeyCode::None for keys the engine has no
// name for.
KeyCode KeyFromSdl(int sdlKeycode);
// Mouse button index of the engine (0 left, 1 right, 2 middle) for an SDL button; -1 for others.
int MouseButtonFromSdl(int sdlButton);

}  // namespace engine
