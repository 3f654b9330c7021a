#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Camera;
class Renderer;

// One renderer in a camera's draw list, with the values it was sorted by.
struct RenderItem {
    Renderer* renderer = nullptr;
    int sortingLayer = 0;  // layer value (SortingLayer order) of the renderer itself
    int sortingOrder = 0;
    float distance = 0;  // along the camera's sort axis from the camera
    Bounds bounds;       // world bounds, as tested against the view
};

// The draw lists that cameras and the window backend walk, first item drawn first (behind).
//
// A camera draws the renderers that are active and enabled, have something to draw, sit on a
// layer of its culling mask and overlap its view. They are ordered by sorting layer, then
// sorting order, then distance along the camera's transparencySortAxis (farther first, by the
// centre of their bounds), then creation order. A renderer inside sorting groups takes, at each
// level, the place of its outermost group not shared with the other renderer: groups compare
// by their own layer, order and distance (of the group's position), so a group's renderers are
// drawn together, sorted among themselves the same way.
class RenderQueue {
public:
    static std::vector<RenderItem> Build(const Camera& camera);
    // Enabled cameras without a target texture (the ones the screen shows), by depth, enable
    // order among equal depths.
    static std::vector<Camera*> ScreenCameras();
};

}  // namespace engine
