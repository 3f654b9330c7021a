#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// The settings of dancing in the house, read by each doll when it starts (its dance cool-down, the
// wait before it joins, the radius of its dance trigger). A second manager removes itself.
// Stand-in until black-light dancing is built: the settings only (no formations).
class DancingManager : public engine::Component {
public:
    // Process state (reset with it); empty when the house has no manager.
    static engine::Handle<DancingManager> instance;

    float dancingDistance = 2;
    float cooldownTime = 20;  // seconds
    float waitTime = 3;       // seconds
    float radius = 2.5f;      // world units
    bool unlockAll = false;

    // Claims `instance` or removes this object when another manager holds it.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
