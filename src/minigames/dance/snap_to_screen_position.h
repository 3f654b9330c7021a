#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace game {

// A marker (the move hint, the new-move sparkle) that follows an interface element or stands at a
// screen point. LateUpdate: the marker goes to the main camera's world point of that position, 10
// along the view. Main thread only.
class SnapToScreenPosition : public engine::Component {
public:
    engine::Vector3 screenPosition;
    engine::Handle<engine::Transform> uiObject;
    bool isHintEnabled = false;

    void SetPosition(engine::Vector3 position);
    void SnapToObject(engine::Transform* obj);
    void Hide();
    // true: remembers whether it is shown and hides; false: shows it again if it was.
    void PauseHint(bool pause);

    void LateUpdate() override;

private:
    bool paused_ = false;
};

}  // namespace game
