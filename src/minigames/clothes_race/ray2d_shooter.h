#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Camera;
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class CameraSpriteSortingCustomAxis;

// Raised with the world shoot position and the hit object's transform (null on a miss or an
// area hit).
using VendraEventShootRayPosAndTransform = engine::UiEvent<engine::Vector3, engine::Transform*>;

// Picks one collider among those under a shot.
class IRay2DShooterPrioritization {
public:
    virtual ~IRay2DShooterPrioritization() = default;
    virtual bool GetPrioritizedRaycastHit2D(engine::RaycastHit2D& hit2D, const std::vector<engine::RaycastHit2D>& hits,
                                            engine::Vector3 shootPosition) = 0;
};

// The hit whose collider's bounds centre is nearest the reference point; a tie keeps the earlier.
class Ray2DShooterPrioritizationByDistanceToShootPosition : public engine::Component,
                                                            public IRay2DShooterPrioritization {
public:
    bool GetPrioritizedRaycastHit2D(engine::RaycastHit2D& hit2D, const std::vector<engine::RaycastHit2D>& hits,
                                    engine::Vector3 shootPosition) override;
    static float GetDistance(engine::Vector2 pos1, engine::Vector2 pos2);
    static bool Nearest(engine::RaycastHit2D& hit2D, const std::vector<engine::RaycastHit2D>& hits,
                        engine::Vector2 reference);
};

class Ray2DShooterPrioritizationByCustomCameraSortingAxis : public engine::Component,
                                                            public IRay2DShooterPrioritization {
public:
    engine::Handle<CameraSpriteSortingCustomAxis> customAxisScr;
    bool GetPrioritizedRaycastHit2D(engine::RaycastHit2D& hit2D, const std::vector<engine::RaycastHit2D>& hits,
                                    engine::Vector3 shootPosition) override;
    static float GetDistance(engine::Vector2 pos1, engine::Vector2 pos2);
};

// Turns a tap into a hit or a miss on the 2D colliders at the pointer. When no collider of the
// mask is under the point, a tolerance area moved there counts a near miss onto an "Item" as a hit.
class Ray2DShooter : public engine::Component {
public:
    static constexpr const char* kUiItemTag = "UIItem";

    engine::Handle<engine::Camera> cam;
    IRay2DShooterPrioritization* ray2DShooterPrioritization = nullptr;  // a component of this object
    VendraEventShootRayPosAndTransform onCollider2DHit;
    VendraEventShootRayPosAndTransform onMiss;
    engine::Handle<engine::Collider2D> target;
    // Scene data: the item layer only. The tolerance area and the play fields stay out of it, or
    // a second tap where the last one missed (or a tap on the field) would count as a find.
    int layerMask = engine::Physics2D::AllLayers;
    float maxRayDistance = 9999;
    engine::Vector3 shootPosition;
    std::vector<engine::RaycastHit2D> hits;

    void Awake() override;
    bool ShootRaycast2D(engine::RaycastHit2D& hit2D);
    static bool IsPointerOverUIElement();

private:
    engine::Handle<engine::Component> prioritizationOwner_;
};

}  // namespace game
