#pragma once

#include <vector>

#include "engine/ui/event_system.h"

namespace engine {

class Canvas;
class Graphic;

// Finds the graphics of its canvas under a screen point. Put it on the canvas's object.
//
// It covers the graphics whose nearest canvas with a raycaster is its canvas (a nested canvas
// without a raycaster of its own is covered by the one above). A graphic is hit when it is active
// and enabled, raycastTarget is set, every canvas group above it blocks rays, the point lies in
// its rectangle and inside every RectMask2D above it. Results are topmost first: by the draw
// order of the canvases (see Canvas), then later in the hierarchy on top (children over their
// parents, later siblings over earlier ones).
class GraphicRaycaster : public BaseRaycaster {
public:
    Canvas* canvas() const;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    // This canvas only, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // The raycaster that covers a graphic (null when none does).
    static GraphicRaycaster* OwnerOf(const Graphic* graphic);
};

}  // namespace engine
