#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"

namespace game {

// Draws a rope between two points (the disco ball and where it hangs from): each frame the line's
// two points are the positions of point1 and point2. Awake takes the line renderer on its object
// when none is set.
class AttachRope : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Handle<engine::Transform> point1;
    engine::Handle<engine::Transform> point2;

    void Awake() override;
    void Update() override;
};

}  // namespace game
