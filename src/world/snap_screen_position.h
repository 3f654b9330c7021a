#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Puts a world object behind a user-interface element: when enabled, the object moves to the world
// point of the element's screen position through `cam`, at depth z = −8.
class SnapScreenPosition : public engine::Component {
public:
    engine::Handle<engine::RectTransform> uiPosition;
    engine::Handle<engine::Camera> cam;

    void OnEnable() override;
};

}  // namespace game
