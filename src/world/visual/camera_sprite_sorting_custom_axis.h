#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace game {

// Makes a camera sort transparent objects along a custom axis (ray picking orders its hits by the
// same axis).
class CameraSpriteSortingCustomAxis : public engine::Component {
public:
    engine::Handle<engine::Camera> cam;
    engine::Vector3 customSortingAxis{1, 0, 0};

    void SetCustomAxis() {
        if (engine::Camera* c = cam.Get()) c->transparencySortAxis = customSortingAxis;
    }
    engine::Vector3 GetCustomSortingAxis() const { return customSortingAxis; }
};

}  // namespace game
