#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Keeps a room object's position in the save: once a second (game time) its world position goes to
// key + "x", key + "y", key + "z" through World::SavePosition. Dolls and balls carry one keyed by
// their DollTypes name, the capsule one keyed "EyeSpy". Nothing is saved without a house controller.
// Update runs on the main thread.
class Saveable : public engine::Component {
public:
    std::string key;
    float timer = 0;

    void Update() override;
};

}  // namespace game
