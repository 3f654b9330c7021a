#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace game {

// Pooled effects by name. An effect object is re-activated instead of made anew while one of its
// pool is free (inactive); when all are busy the pool grows by one object. Effects that remove
// themselves (DestroySelf without onlyDeactivate) leave their pool: dead entries are skipped and
// dropped, so a pool never hands out, or copies, an object that is gone.
//
// The engine makes objects from templates, not from live objects, so each pool names the template
// its objects were made from; a copy takes the rotation of the pool's first object. A pool without
// a template or without a live object has nothing to copy and grows no further.
//
// Awake claims `instance` and takes the wrong-answer effect's self-destruct time from the first
// object of that pool.
class FXController : public engine::Component {
public:
    struct FXItemsList {
        std::string fxName;
        std::vector<engine::Handle<engine::GameObject>> fxList;
        engine::Prefab fxPrefab;  // what the pool's objects are made from
    };

    static engine::Handle<FXController> instance;

    std::vector<FXItemsList> fxItemsList;
    std::vector<engine::Handle<engine::GameObject>> wrongFxList;
    engine::Prefab wrongFxPrefab;
    float wrongDestroySelftTimer = 0.5f;

    // Shows an effect of the pools named fxName at the position: the first free object of the first
    // such pool is activated and moved there; a full pool grows by a copy at the position, and the
    // search goes on with the next pool of that name. A name without a pool does nothing.
    void SpawnFX(engine::Vector3 position, const std::string& fxName);
    // The wrong-answer effect: a free one, or a new one (the controller's rotation, under the
    // controller, self-destructing after wrongDestroySelftTimer), activated and moved to the position.
    void SpawnWrongFX(engine::Vector3 position);

    void Awake() override;
    void OnDestroy() override;

private:
    // Drops the entries that are gone; the first free one left, or null.
    static engine::GameObject* FirstFree(std::vector<engine::Handle<engine::GameObject>>& list);
};

}  // namespace game
