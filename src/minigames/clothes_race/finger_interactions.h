#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GestureRecognizer;
class TapGestureRecognizer;
class PanGestureRecognizer;
class ScaleGestureRecognizer;
}  // namespace engine

namespace game {

class IZerizezAziduziraMode;

// The play camera's gestures: a tap picks, a pan moves the view, a pinch zooms it, and the view
// stays inside the map. Sits on the camera's object with the gesture host.
class FingerInteractions : public engine::Component {
public:
    engine::Handle<engine::Camera> cam;
    IZerizezAziduziraMode* zerizezAziduziraMode = nullptr;  // the "Manager" object's
    float panSpeed = 100;
    float zoomSpeed = 120;
    engine::Vector2 cameraFovRange{1, 1};
    std::shared_ptr<engine::TapGestureRecognizer> tapGesture;
    std::shared_ptr<engine::PanGestureRecognizer> panGesture;
    std::shared_ptr<engine::ScaleGestureRecognizer> scaleGesture;
    float mapX = 100;
    float mapY = 100;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float lastOrtoSize = 0;

    void Start() override;
    void LateUpdate() override;

    void CreateTapGesture();
    void CreatePanGesture();
    void CreateScaleGesture();
    void TapGestureCallback(engine::GestureRecognizer& gesture);
    void PanGestureCallback(engine::GestureRecognizer& gesture);
    void ScaleGestureCallback(engine::GestureRecognizer& gesture);

    // The camera position bounds for a camera size on a screen of w by h pixels. Where the view is
    // wider (or taller) than the map, both bounds are the map's middle.
    void ComputeBounds(float size, float w, float h);

private:
    bool Blocked() const;
    engine::Handle<engine::Component> modeOwner_;
};

}  // namespace game
