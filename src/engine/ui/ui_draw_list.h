#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Canvas;
class Graphic;
class SkeletonAnimation;

// One thing to draw, for the window's renderer. Screen pixels, origin bottom-left.
struct UiDrawItem {
    Graphic* graphic = nullptr;  // Image, RawImage or Text: dynamic_cast for the details
    // Or, with graphic null, a skeleton placed on the canvas (curtains, a doll on a popup): drawn
    // as a figure inside its rectangle.
    SkeletonAnimation* skeleton = nullptr;
    Canvas* canvas = nullptr;    // the canvas it sorts with
    std::array<Vector3, 4> corners;  // bottom-left, top-left, top-right, bottom-right
    Rect screenRect;                 // bounding box of the corners
    Color color;                     // Graphic::drawColor(): tint and canvas groups applied
                                     // (a skeleton: its own colour times its canvas groups' alpha)
    bool clipped = false;            // inside RectMask2D rectangles:
    Rect clipRect;                   // what is left of them on screen
};

// Everything the canvases draw this frame, bottom first (the order of Canvas and the raycast),
// skeletons among the graphics in the same hierarchy order (a skeleton before the graphics of
// its own object's children). Things whose drawn alpha is 0 are left out; so is anything clipped
// away entirely.
class UiDrawList {
public:
    static std::vector<UiDrawItem> Build();
};

}  // namespace engine
