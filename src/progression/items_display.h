#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class BaseAnimalBehaviour;
class ToyBase;

// The room's furniture in gift order: item n (an object of the house scene) is shown exactly when
// "SortedItemUnlocked<n>" = 1 (every item with unlockAll). Items arrive one at a time in gift boxes
// (Giftbox), so an item once unlocked stays. furnitureObjects are the seats dolls walk to (hidden
// ones are skipped).
// Awake claims `instance` and hides every item (a scene builder that lists the items after adding
// the component calls HideAll itself); main thread only.
class ItemsDisplay : public engine::Component {
public:
    // Process state (reset with it).
    static engine::Handle<ItemsDisplay> instance;

    // GlobalVariables::FURNITURE_ITEMS_COUNT items in the house scene.
    std::vector<engine::Handle<engine::GameObject>> sortedObjects;
    bool unlockAll = false;
    std::vector<engine::Handle<ToyBase>> furnitureObjects;

    // Shows the unlocked items (all their direct children active) and hides the others; registers
    // every item's sprite renderers and skeletons with the black light, shown or not.
    void DisplayItems();
    // Item `level` while it is locked, else the next locked item after it; none beyond the list.
    engine::GameObject* GetDisplayItemByLevel(int level) const;
    engine::GameObject* GiveNextInLine(int level) const;
    void SetItemOwnedByLevel(int level);
    // The item's index in sortedObjects (the list's length when it is not there).
    int GetToyGiftIndexByItem(const engine::GameObject* item) const;
    // (least x, greatest x) of the active items, each starting from 0.
    engine::Vector2 GetMinMax() const;
    // Clears the doll's targetFurniture, shuffles furnitureObjects and makes the first active, empty
    // piece the doll's target; returns its snap point's (x, y), or (0, 0) when none is free.
    engine::Vector2 FurniturePosition(BaseAnimalBehaviour* doll);
    void HideAll();

    static bool IsItemUnlocked(int level);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
