#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "world/i_touchable.h"
#include "world/trash_data.h"

namespace game {

// A dropped coin in the room. A touch collects it (from the house input's per-frame dispatch);
// CheckForOverlap places a fresh or loaded coin among the items it overlaps (called by the coin drop
// and the room load).
class TrashBehaviour : public engine::Component, public ITouchable {
public:
    // The coin's record; it lives in World.listTrash, which this points into by position only
    // while the coin exists (records are matched by their `go`).
    TrashData trashData;
    // Set by the first touch: a second finger in the same frame (the coin goes at the frame's end)
    // collects nothing.
    bool collected = false;

    void OnTouch(std::shared_ptr<KelvTouch> touch) override;
    void CheckForOverlap();
};

// The coin template of the room: the "Room/Coin" sprite, a child "Collider" with a trigger 2D box
// (what the house input hits), and TrashBehaviour on the root.
engine::Prefab TrashPrefab();

}  // namespace game
