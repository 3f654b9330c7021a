/*
 * Converts a drag distance chosen at a reference density into pixels of the current screen, once,
 * in Awake.
 */
#include "world/drag_threshold.h"

#include "engine/core/math.h"
#include "engine/platform/device.h"
#include "engine/ui/event_system.h"

namespace game {

void DragThreshold::Awake() {
    auto* events = GetComponent<engine::EventSystem>();
    if (!events || referenceDPI <= 0) return;
    // With the defaults, a 250 dpi screen gets 8 * 250 / 100 = 20 pixels.
    events->pixelDragThreshold =
        engine::Mathf::RoundToInt(static_cast<float>(referencePixelDrag) * engine::Device::Dpi() / referenceDPI);
}

}  // namespace game
