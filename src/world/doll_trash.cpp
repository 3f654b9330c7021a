// The coin drop of a waiting doll (BaseAnimalBehaviour::CreateTrash): the record is saved at once,
// the coin object follows a second later from a routine of the doll, so it ends with the doll.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "world/base_animal_behaviour.h"
#include "world/trash_behaviour.h"
#include "world/world.h"

namespace game {

namespace {

constexpr float kCoinDelay = 1;
constexpr float kCoinDepthOffset = 1.05f;  // the coin lies in front of the doll's feet
constexpr float kCoinHeightOffset = 0.05f;
constexpr float kCoinMaxHeightDepth = 0.9f;

// The record of this drop: the last one at (x, z) that has no coin yet.
TrashData* FindPendingRecord(World& world, float x, float z) {
    auto& list = world.listTrash.list;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->go && it->x == x && it->z == z) return &*it;
    return nullptr;
}

void PlaceCoin(float x, float height, float depth) {
    World* world = World::instance.Get();
    if (!world || !world->prefabTrash) {
        engine::Log::Warning("CreateTrash: the room or its coin template is gone; no coin is placed");
        return;
    }
    TrashData* record = FindPendingRecord(*world, x, depth);
    if (!record) {
        // The list was replaced meanwhile (the room was cleared or reloaded): nothing to show.
        engine::Log::Info("CreateTrash: the dropped coin's record is gone; no coin is placed");
        return;
    }
    engine::GameObject* coin = engine::Instantiate(world->prefabTrash, {x, height, depth},
                                                   engine::Quaternion::Identity(), world->gameParent.Get());
    if (!coin) return;
    record->go = coin;
    if (auto* trash = coin->GetComponent<TrashBehaviour>()) {
        trash->trashData = *record;
        trash->CheckForOverlap();
    } else {
        engine::Log::Warning("CreateTrash: the coin template has no TrashBehaviour");
    }
}

}  // namespace

void BaseAnimalBehaviour::CreateTrash(bool /*forcePoop*/, bool /*forceCoin*/) {
    World* world = World::instance.Get();
    if (!world || !world->prefabTrash) {
        // Re-armed all the same, so a room without coins does not ask again every frame.
        trashTimer = engine::Random::Range(trashTimeMin, trashTimeMax);
        engine::Log::Warning("CreateTrash: no room or coin template; " + gameObject()->name +
                             " drops no coin");
        return;
    }
    if (world->listTrash.list.size() >= World::kTrashLimit) {
        trashTimer = engine::Random::Range(trashTimeMin, trashTimeMax);
        return;
    }
    const engine::Vector3 p = transform()->position();
    const float height = std::fmin(p.z + kCoinHeightOffset, kCoinMaxHeightDepth) / kDepthPerHeight;
    const float depth = p.z + kCoinDepthOffset;
    TrashData record(p.x, depth, 1);
    trashTimer = engine::Random::Range(trashTimeMin, trashTimeMax);
    world->listTrash.list.push_back(record);
    world->SaveTrash();
    const float x = p.x;
    Invoke([x, height, depth] { PlaceCoin(x, height, depth); }, kCoinDelay);
}

}  // namespace game
