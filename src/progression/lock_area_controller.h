#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// The locked areas of the room and how far the unlocked ones let the room reach.
// Stand-in until locked areas are built: no area locks, so nothing widens the room beyond its
// content (both widths 0). Awake claims `instance`; main thread only.
class LockAreaController : public engine::Component {
public:
    // Process state (reset with it).
    static engine::Handle<LockAreaController> instance;

    // The room extent the unlocked areas allow (only ever raised).
    float roomWidthLeft = 0;
    float roomWidthRight = 0;

    // Opens the area that furniture level `furnitureID` unlocks (none yet).
    void TryUnlockArea(int furnitureID);
    void UnlockAllArea();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
