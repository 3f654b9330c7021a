#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class LockedArea;
class ManualLoading;
class MinigameSelection;

// The house's locked areas and how far the unlocked ones let the room reach. Each lock (LockedArea)
// opens once "ToyGiftIndex" passes its furniture threshold (or its threshold item was unlocked); an
// open area widens the room (World::ExtendRoom reads roomWidthLeft / roomWidthRight) and loads the
// room parts behind it. Awake claims `instance`; main thread only.
class LockAreaController : public engine::Component {
public:
    // The value name is the area's saved key (1 = unlocked).
    enum class Area { GLAMN_AREA = 0, BEDROOM_AREA = 1, KITCHEN_AREA = 2, PATIO_AREA = 3, POOL_AREA = 4, EGG_CHAIR_AREA = 5 };
    static const char* AreaName(Area area);

    // Process state (reset with it).
    static engine::Handle<LockAreaController> instance;

    // The room extent the unlocked areas allow (only ever raised).
    float roomWidthLeft = 0;
    float roomWidthRight = 0;
    engine::Handle<MinigameSelection> shineFX;
    std::vector<engine::Handle<LockedArea>> lockedAreas;

    // The first locked area of exactly that threshold opens (World::ExtendRoom, with "ToyGiftIndex" - 1).
    void TryUnlockArea(int furnitureID);
    void UnlockAllArea();
    void IncreaseRoomWidth(float left, float right);

    void Awake() override;
    void OnDestroy() override;
};

// One lock of the room. Start applies the area rule: open when saved open, when its threshold lies
// below "ToyGiftIndex" or its threshold item was unlocked ("SortedItemUnlocked<n>"); else it shows
// its progress arc ("_Arc1" on the progress sprite's material) and shows itself once the area
// before it is open. Main thread only.
class LockedArea : public engine::Component {
public:
    int unlockFurnitureID = 0;
    LockAreaController::Area area = LockAreaController::Area::GLAMN_AREA;
    float roomWidthLeft = 0;
    float roomWidthRight = 0;
    engine::Handle<engine::SpriteRenderer> progressBar;
    engine::Handle<LockedArea> thisUnlockedAfter;
    engine::Handle<LockAreaController> controller;
    std::vector<engine::Handle<ManualLoading>> mapPartsToUnlock;
    // The lock's own lazy-loading picture: enabled, the lock shows.
    engine::Handle<ManualLoading> lockLoading;

    void UnlockArea();
    void TryActivateLock();
    bool IsUnlocked() const;
    // The arc in degrees for this "ToyGiftIndex"; 0 when the threshold is not above the previous one.
    float ArcDegrees(int toyGiftIndex) const;

    void Start() override;
};

// The bar under a lock: its length shows "ToyGiftIndex" over the lock's threshold.
class LockedAreaProgressBar : public engine::Component {
public:
    engine::Handle<engine::Transform> progressBar;
    engine::Handle<LockedArea> lockedArea;
    void Start() override;
};

// A lock pressed in the room: it dips while held; let go, it opens the games list once games are
// unlocked and lights the games sign.
class LockedAreaButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace game
