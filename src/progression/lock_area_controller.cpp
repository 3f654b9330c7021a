/*
 * Opens the house's areas and keeps the room's reach in step with them. A lock opens from its own
 * Start or through the controller, and both ways end in LockedArea::UnlockArea. That saves the
 * area's flag, hides the lock and reports its widths to the controller, which widens the world and
 * lets the remaining locks check whether their turn to show has come. The saved flag is the only
 * record of an open area, and IsUnlocked reads it afresh on each call.
 */
#include "progression/lock_area_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "foundation/saved_data.h"
#include "progression/minigame_selection.h"
#include "world/manual_loading.h"
#include "world/world.h"

namespace game {

engine::Handle<LockAreaController> LockAreaController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { LockAreaController::instance.Reset(); }), true);

int ToyGiftIndex() { return World::SavedInt("ToyGiftIndex", 0); }

void EnableLoading(const engine::Handle<ManualLoading>& loading) {
    if (ManualLoading* l = loading.Get()) {
        l->gameObject()->SetActive(true);
        l->SetEnabled(true);
    }
}
}  // namespace

// These strings are save keys: changing one would make an area that players have already opened
// read as locked.
const char* LockAreaController::AreaName(Area area) {
    switch (area) {
        case Area::GLAMN_AREA:
            return "GLAMN_AREA";
        case Area::BEDROOM_AREA:
            return "BEDROOM_AREA";
        case Area::KITCHEN_AREA:
            return "KITCHEN_AREA";
        case Area::PATIO_AREA:
            return "PATIO_AREA";
        case Area::POOL_AREA:
            return "POOL_AREA";
        case Area::EGG_CHAIR_AREA:
            return "EGG_CHAIR_AREA";
    }
    return "";
}

// ---- the controller ----

void LockAreaController::Awake() { instance = this; }

void LockAreaController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void LockAreaController::TryUnlockArea(int furnitureID) {
    for (auto it = lockedAreas.begin(); it != lockedAreas.end(); ++it) {
        LockedArea* lock = it->Get();
        if (!lock || lock->IsUnlocked() || lock->unlockFurnitureID != furnitureID) continue;
        // The erase ends the use of the iterator, hence the raw pointer taken before it and the
        // return right after. It comes before UnlockArea because that call leads back into
        // IncreaseRoomWidth, which walks this same list.
        lockedAreas.erase(it);
        lock->UnlockArea();
        return;
    }
}

void LockAreaController::UnlockAllArea() {
    // The loop runs over a copy, so it stays valid if lockedAreas changes meanwhile, as
    // LockedArea::Start can make it do.
    const std::vector<engine::Handle<LockedArea>> all = lockedAreas;
    for (const auto& h : all)
        if (LockedArea* lock = h.Get()) lock->UnlockArea();
}

void LockAreaController::IncreaseRoomWidth(float left, float right) {
    // Taking the larger value makes the order of unlocking irrelevant: 10 followed by 8 stays 10.
    roomWidthLeft = std::max(roomWidthLeft, left);
    roomWidthRight = std::max(roomWidthRight, right);
    // A lock that opens as the house starts may do so after the room has taken its width.
    if (World* world = World::instance.Get()) world->RaiseRoomWidth(roomWidthLeft, roomWidthRight);
    // The area just opened may be the one another lock was waiting for.
    for (const auto& h : lockedAreas)
        if (LockedArea* lock = h.Get(); lock && !lock->IsUnlocked()) lock->TryActivateLock();
}

// ---- one lock ----

bool LockedArea::IsUnlocked() const {
    return World::SavedInt(LockAreaController::AreaName(area), 0) == 1;
}

float LockedArea::ArcDegrees(int toyGiftIndex) const {
    const LockedArea* previous = thisUnlockedAfter.Get();
    const int p = previous ? previous->unlockFurnitureID : 0;
    // Equal thresholds would divide by zero below. Without a previous area the count starts from
    // 0.
    if (unlockFurnitureID == p) {
        engine::Log::Error(fmt::format("LockedArea: {}'s threshold {} is not above the previous area's; no arc",
                                       LockAreaController::AreaName(area), unlockFurnitureID));
        return 0;
    }
    // Before the previous area's threshold the arc is empty, never negative.
    const float share = static_cast<float>(toyGiftIndex - 1 - p) / static_cast<float>(unlockFurnitureID - p);
    // With thresholds 4 and 10, index 8 gives (8 - 1 - 4) / 6 = 0.5, so 180 degrees. Index 5 gives
    // an empty arc and index 11 a full one, which is also the first index at which Start opens the
    // lock.
    return std::clamp(share, 0.0f, 1.0f) * 360.0f;
}

void LockedArea::Start() {
    if (IsUnlocked()) {
        // Only the flag outlives a session, so the hiding, widening and loading are done again on
        // each start.
        UnlockArea();
        return;
    }
    const int t = ToyGiftIndex();
    // The comparison is strict: a threshold of 6 opens at index 7, and at index 6 only if item 6
    // itself is saved as unlocked.
    if (unlockFurnitureID < t || World::SavedInt("SortedItemUnlocked" + std::to_string(unlockFurnitureID), 0) == 1) {
        if (LockAreaController* c = controller.Get()) {
            auto& list = c->lockedAreas;
            list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& h) { return h.Get() == this; }),
                       list.end());
        }
        UnlockArea();
        return;
    }
    if (engine::SpriteRenderer* bar = progressBar.Get()) bar->material.SetFloat(engine::Material::kArc, ArcDegrees(t));
    TryActivateLock();
}

void LockedArea::UnlockArea() {
    // Read before the flag is written, so that reopening a saved area does not log it as newly
    // opened.
    const bool wasOpen = IsUnlocked();
    // This must come before IncreaseRoomWidth: the locks it wakes test this flag through
    // thisUnlockedAfter and would stay hidden if it were still unset.
    Kelvanto::SavedData::SetInt(LockAreaController::AreaName(area), 1);
    gameObject()->SetActive(false);
    if (LockAreaController* c = controller.Get()) c->IncreaseRoomWidth(roomWidthLeft, roomWidthRight);
    for (const auto& part : mapPartsToUnlock) EnableLoading(part);
    if (!wasOpen) engine::Log::Info(std::string("LockedArea: ") + LockAreaController::AreaName(area) + " is open");
}

void LockedArea::TryActivateLock() {
    // A lock with no previous area shows at once. One whose previous area is closed does nothing
    // now and is tried again from IncreaseRoomWidth.
    if (const LockedArea* previous = thisUnlockedAfter.Get(); previous && !previous->IsUnlocked()) return;
    EnableLoading(lockLoading);
}

void LockedAreaProgressBar::Start() {
    const LockedArea* lock = lockedArea.Get();
    engine::Transform* bar = progressBar.Get();
    if (!lock || !bar) return;
    // A zero threshold gives an empty bar instead of a division by zero; index 3 of 12 gives a
    // length of 0.25.
    const float x = lock->unlockFurnitureID == 0
                        ? 0.0f
                        : static_cast<float>(ToyGiftIndex()) / static_cast<float>(lock->unlockFurnitureID);
    bar->SetLocalScale({x, 1, 1});
}

// ---- pressing a lock ----

void LockedAreaButton::OnPointerDown(engine::PointerEventData&) {
    // Press and release both animate the same scale, so each first stops the other's tween; a
    // quick tap would otherwise leave two running against each other.
    engine::Tweens::Kill(transform());
    engine::Tweens::Scale(transform(), 0.8f, 0.3f).SetEase(engine::Ease::InOutBack);
}

void LockedAreaButton::OnPointerUp(engine::PointerEventData&) {
    engine::Tweens::Kill(transform());
    engine::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(engine::Ease::InOutBack);
    // The test comes after the tween so that the lock springs back even while no games are
    // unlocked.
    if (World::SavedInt("GamesUnlocked", 0) == 0) return;
    if (World* world = World::instance.Get()) world->GamesOpen();
    if (LockAreaController* c = LockAreaController::instance.Get())
        if (MinigameSelection* shine = c->shineFX.Get()) shine->SetEnabled(true);
}

}  // namespace game
