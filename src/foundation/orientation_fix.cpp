/*
 * Gives both intro logos a fixed scale on a portrait start; a later rotation changes nothing,
 * because only Start checks the orientation.
 */
#include "foundation/orientation_fix.h"

#include "engine/platform/device.h"

namespace game {

void OrientationFix::Start() {
    if (engine::Device::Orientation() != engine::ScreenOrientation::Portrait) return;
    for (engine::Transform* logo : {zad.Get(), kelv.Get()}) {
        if (!logo) continue;
        engine::Vector3 s = logo->localScale();
        logo->SetLocalScale({PORTRAIT_SCALE, PORTRAIT_SCALE, s.z});
    }
}

}  // namespace game
