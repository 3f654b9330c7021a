/*
 * Shows or hides the room's furniture from saved flags, one integer per position in sortedObjects.
 * That position ties everything together: it picks the object, forms the save key and is the level
 * callers pass in. Awake hides the whole list, and DisplayItems later turns the saved flags into
 * active objects. Setting a flag leaves the scene as it is until DisplayItems runs again. The
 * extent and seat searches read active state instead of the flags, so they depend on that pass
 * having been made.
 */
#include "progression/items_display.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "foundation/list_extensions.h"
#include "foundation/saved_data.h"
#include "world/base_animal_behaviour.h"
#include "world/black_light_toggle.h"
#include "world/furniture/toy_base.h"

namespace game {

engine::Handle<ItemsDisplay> ItemsDisplay::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ItemsDisplay::instance.Reset(); }), true);

// Level 7 gives "SortedItemUnlocked7". LockedArea::Start builds the same key by itself, so the two
// spellings must stay equal.
std::string UnlockKey(int level) { return "SortedItemUnlocked" + std::to_string(level); }
}  // namespace

void ItemsDisplay::Awake() {
    instance = this;
    HideAll();
}

void ItemsDisplay::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

bool ItemsDisplay::IsItemUnlocked(int level) {
    try {
        // A key never saved reads as 0, so the item is locked. A value that throws is logged and
        // also counts as locked, which lets loops such as DisplayItems go on to the remaining
        // items.
        return Kelvanto::SavedData::GetInt(UnlockKey(level), 0) == 1;
    } catch (const std::exception& e) {
        engine::Log::Error("ItemsDisplay: the saved \"" + UnlockKey(level) +
                           "\" is not a number: " + e.what());
        return false;
    }
}

void ItemsDisplay::HideAll() {
    for (const auto& item : sortedObjects)
        if (engine::GameObject* go = item.Get()) go->SetActive(false);
}

void ItemsDisplay::DisplayItems() {
    for (size_t n = 0; n < sortedObjects.size(); ++n) {
        engine::GameObject* item = sortedObjects[n].Get();
        if (!item) continue;
        item->SetActive(unlockAll || IsItemUnlocked(static_cast<int>(n)));
        // Children of a locked item are switched on too; they stay out of sight under their
        // inactive parent and appear with it.
        for (engine::GameObject* child : item->childObjects()) child->SetActive(true);
        for (auto* renderer : item->GetComponentsInChildren<engine::SpriteRenderer>(true))
            BlackLightToggle::AddSpriteRendererObject(renderer);
        for (auto* skeleton : item->GetComponentsInChildren<engine::SkeletonAnimation>(true))
            BlackLightToggle::AddSkeletonAnimObject(skeleton);
    }
}

engine::GameObject* ItemsDisplay::GetDisplayItemByLevel(int level) const {
    if (level < 0 || level >= static_cast<int>(sortedObjects.size())) return nullptr;
    // With items 0, 1 and 3 unlocked, level 2 gives item 2 itself, while level 0 moves on past 1
    // and also gives item 2. The search never turns back to lower levels.
    if (!IsItemUnlocked(level)) return sortedObjects[static_cast<size_t>(level)].Get();
    return GiveNextInLine(level);
}

engine::GameObject* ItemsDisplay::GiveNextInLine(int level) const {
    for (int n = level + 1; n >= 0 && n < static_cast<int>(sortedObjects.size()); ++n)
        if (!IsItemUnlocked(n)) return sortedObjects[static_cast<size_t>(n)].Get();
    return nullptr;
}

void ItemsDisplay::SetItemOwnedByLevel(int level) {
    // The range check serves the log line alone.
    const engine::GameObject* item =
        level >= 0 && level < static_cast<int>(sortedObjects.size()) ? sortedObjects[static_cast<size_t>(level)].Get()
                                                                      : nullptr;
    engine::Log::Info("ItemsDisplay: item " + std::to_string(level) + " (" + (item ? item->name : "none") +
                      ") unlocked");
    Kelvanto::SavedData::SetInt(UnlockKey(level), 1);
}

int ItemsDisplay::GetToyGiftIndexByItem(const engine::GameObject* item) const {
    // A null item must not match an empty handle in the list, so it falls through to the list's
    // length.
    for (size_t n = 0; n < sortedObjects.size(); ++n)
        if (item && sortedObjects[n].Get() == item) return static_cast<int>(n);
    return static_cast<int>(sortedObjects.size());
}

engine::Vector2 ItemsDisplay::GetMinMax() const {
    // Starting from 0 keeps the origin inside the range: items at x = 3 and 8 give (0, 8), not (3,
    // 8).
    engine::Vector2 minMax{0, 0};
    for (const auto& item : sortedObjects) {
        const engine::GameObject* go = item.Get();
        if (!go || !go->activeInHierarchy()) continue;
        const float x = go->transform()->position().x;
        minMax.x = std::fmin(minMax.x, x);
        minMax.y = std::fmax(minMax.y, x);
    }
    return minMax;
}

engine::Vector2 ItemsDisplay::FurniturePosition(BaseAnimalBehaviour* doll) {
    if (doll) doll->targetFurniture.Reset();
    // This reorders the member list itself, so its order carries no meaning; taking the first
    // piece that fits then amounts to a random choice.
    ListExtensions::Shuffle(furnitureObjects);
    for (const auto& handle : furnitureObjects) {
        ToyBase* piece = handle.Get();
        if (!piece || !piece->gameObject()->activeInHierarchy() || piece->state != ToyState::Empty) continue;
        if (doll) doll->targetFurniture = piece;
        const engine::Transform* seat =
            piece->toySnapPosition ? piece->toySnapPosition.Get() : piece->transform();
        const engine::Vector3 p = seat->position();
        return {p.x, p.y};
    }
    // A seat may also stand at the origin; a caller that passed a doll can tell the cases apart by
    // its targetFurniture, which is still empty here.
    return {0, 0};
}

}  // namespace game
