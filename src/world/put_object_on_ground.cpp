/*
 * Derives the height from the depth once, so a later move in z is not followed.
 */
#include "world/put_object_on_ground.h"

#include "engine/core/transform.h"
#include "world/world.h"

namespace game {

void PutObjectOnGround::Start() {
    engine::Vector3 p = transform()->position();
    p.y = World::GetYFromZ(p.z);
    transform()->SetPosition(p);
}

}  // namespace game
