#pragma once

#include <vector>

#include "engine/ui/event_system.h"

namespace engine {

class Camera;

// Lets world objects with 2D colliders take pointer events. Put it on a camera's object: a screen
// point inside the camera's pixel rectangle goes through the camera (ScreenToWorldPoint, depth 0)
// to Physics2D::OverlapPointAll with eventMask and the camera's culling mask, and the colliders'
// objects are the results, in the query's order (nearest the camera first). The event system
// only uses them when no graphic of a canvas takes the point; among several such cameras the one
// of higher depth comes first.
class Physics2DRaycaster : public BaseRaycaster {
public:
    int eventMask = ~0;

    Camera* eventCamera() const;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    float sortOrderPriority() const override;
};

}  // namespace engine
