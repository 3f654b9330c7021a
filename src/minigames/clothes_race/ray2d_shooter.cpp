/*
 * Finds the item under the pointer and reports a hit or a miss through events. Awake picks up the
 * prioritization component on the same object. ShootRaycast2D then gathers the colliders at the
 * pointer and lets that component choose one; if it chooses none, a movable tolerance area looks
 * for an item close by. Both prioritizations share Nearest and differ only in the point they
 * measure from.
 */
#include "minigames/clothes_race/ray2d_shooter.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "world/visual/camera_sprite_sorting_custom_axis.h"

namespace game {

float Ray2DShooterPrioritizationByDistanceToShootPosition::GetDistance(engine::Vector2 a, engine::Vector2 b) {
    return (a - b).Magnitude();
}

// Compares the centres of the colliders' bounds with the reference: of centres 0.5 and 0.3 away,
// the second wins. Hits without a collider are passed over, and if none is left hit2D is not
// touched.
bool Ray2DShooterPrioritizationByDistanceToShootPosition::Nearest(engine::RaycastHit2D& hit2D,
                                                                  const std::vector<engine::RaycastHit2D>& hits,
                                                                  engine::Vector2 reference) {
    bool found = false;
    float best = 0;
    for (const engine::RaycastHit2D& h : hits) {
        if (!h.collider) continue;
        const engine::Vector3 c = h.collider->bounds().center;
        const float d = GetDistance({c.x, c.y}, reference);
        if (!found || d < best) {  // strictly nearer: a tie keeps the earlier hit
            found = true;
            best = d;
            hit2D = h;
        }
    }
    return found;
}

bool Ray2DShooterPrioritizationByDistanceToShootPosition::GetPrioritizedRaycastHit2D(
    engine::RaycastHit2D& hit2D, const std::vector<engine::RaycastHit2D>& hits, engine::Vector3 shootPosition) {
    return Nearest(hit2D, hits, {shootPosition.x, shootPosition.y});
}

float Ray2DShooterPrioritizationByCustomCameraSortingAxis::GetDistance(engine::Vector2 a, engine::Vector2 b) {
    return (a - b).Magnitude();
}

// The shoot position is ignored. The axis's x and y serve as a point, or the origin without an
// axis: for (0, 1), a centre at (0, 0) is 1 away and beats one at (0, 3), which is 2 away.
bool Ray2DShooterPrioritizationByCustomCameraSortingAxis::GetPrioritizedRaycastHit2D(
    engine::RaycastHit2D& hit2D, const std::vector<engine::RaycastHit2D>& hits, engine::Vector3) {
    CameraSpriteSortingCustomAxis* axis = customAxisScr.Get();
    const engine::Vector3 ref = axis ? axis->customSortingAxis : engine::Vector3::Zero();
    return Ray2DShooterPrioritizationByDistanceToShootPosition::Nearest(hit2D, hits, {ref.x, ref.y});
}

void Ray2DShooter::Awake() {
    for (engine::Component* c : gameObject()->GetComponents<engine::Component>()) {
        if (auto* p = dynamic_cast<IRay2DShooterPrioritization*>(c)) {
            ray2DShooterPrioritization = p;
            // Lets ShootRaycast2D check that the component still exists before it uses the raw
            // interface pointer.
            prioritizationOwner_ = c;
            return;
        }
    }
    engine::Log::Error("Ray2DShooter did not find IRay2DShooterPrioritization component");
}

// Only UI elements with the tag kUiItemTag block a shot; other UI lets it through, and so does a
// scene without an event system.
bool Ray2DShooter::IsPointerOverUIElement() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    for (const engine::RaycastResult& r : events->RaycastAll(engine::Input::mousePosition())) {
        if (!r.isUi) continue;
        if (engine::GameObject* go = r.gameObject.Get(); go && go->tag == kUiItemTag) return true;
    }
    return false;
}

bool Ray2DShooter::ShootRaycast2D(engine::RaycastHit2D& hit2D) {
    // A hit found by the tolerance area returns true but leaves this empty, so callers must check
    // the collider before they use it.
    hit2D = {};
    // This exit and the one for a missing camera raise no event, not even onMiss.
    if (IsPointerOverUIElement()) return false;
    engine::Camera* camera = cam.Get();
    if (!camera) return false;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    shootPosition = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    const engine::Vector2 at{shootPosition.x, shootPosition.y};
    // The direction is zero, so the ray stays at the pointer's world point.
    hits = engine::Physics2D::RaycastAll(at, {0, 0}, maxRayDistance, layerMask);

    // A prioritization that went away (or never was) leaves the tolerance area to decide.
    if (prioritizationOwner_ && ray2DShooterPrioritization &&
        ray2DShooterPrioritization->GetPrioritizedRaycastHit2D(hit2D, hits, shootPosition)) {
        onCollider2DHit.Invoke(shootPosition, hit2D.transform());
        return true;
    }
    if (engine::Collider2D* area = target.Get()) {
        const engine::Vector3 old = area->transform()->position();
        area->transform()->SetPosition({at.x, at.y, old.z});
        // Needed before bounds() is read, so that the box belongs to the new position and not the
        // old one.
        engine::Physics2D::SyncTransforms();
        const engine::Bounds b = area->bounds();
        const engine::Vector3 lo = b.min(), hi = b.max();
        // The search covers the area's bounding box: a centred 1 by 1 area at (3, 2) spans 2.5 to
        // 3.5 by 1.5 to 2.5. No layer mask is passed; the tag decides.
        for (engine::Collider2D* c : engine::Physics2D::OverlapAreaAll({lo.x, lo.y}, {hi.x, hi.y})) {
            if (c == area || !c->gameObject() || c->gameObject()->tag != "Item") continue;
            // Listeners get a null transform here, as the area tells that an item is near but does
            // not choose one.
            onCollider2DHit.Invoke(shootPosition, nullptr);
            return true;
        }
    }
    onMiss.Invoke(shootPosition, nullptr);
    return false;
}

}  // namespace game
