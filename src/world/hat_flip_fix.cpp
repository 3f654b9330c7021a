/*
 * Undoes an exact mirroring each frame; a scale x of -0.9 stays.
 */
#include "world/hat_flip_fix.h"

#include "engine/core/transform.h"

namespace game {

void HatFlipFix::LateUpdate() {
    engine::Vector3 s = transform()->localScale();
    if (s.x != -1) return;
    s.x = 1;
    transform()->SetLocalScale(s);
}

}  // namespace game
