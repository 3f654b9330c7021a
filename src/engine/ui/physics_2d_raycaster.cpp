/*
 * Turns a pointer position into hits on 2D colliders through the first enabled camera on the same
 * object, looked up anew on each call, and appends them to the caller's vector without clearing
 * it.
 */
#include "engine/ui/physics_2d_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"

namespace engine {

Camera* Physics2DRaycaster::eventCamera() const {
    for (Camera* c : gameObject()->GetComponents<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

float Physics2DRaycaster::sortOrderPriority() const {
    Camera* cam = eventCamera();
    return cam ? cam->depth : 0;
}

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* cam = eventCamera();
    if (!cam || !isActiveAndEnabled() || !cam->pixelRect().Contains(eventData.position)) return;
    Vector3 world = cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
    float camZ = cam->transform()->position().z;
    int index = 0;
    for (Collider2D* c : Physics2D::OverlapPointAll(world.XY(), eventMask & cam->cullingMask)) {
        if (!c || !c->gameObject()) continue;
        RaycastResult r;
        r.gameObject = c->gameObject();
        r.module = this;
        r.isUi = false;
        // Signed along z: a collider at z 0 seen from a camera at z -10 gets 10.
        r.distance = c->transform()->position().z - camZ;
        // Counts only the colliders kept, so indices run from 0 without gaps when an entry is
        // skipped.
        r.index = index++;
        r.screenPosition = eventData.position;
        r.worldPosition = {world.x, world.y, c->transform()->position().z};
        results.push_back(r);
    }
}

}  // namespace engine
