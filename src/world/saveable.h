#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// The save identity of a room object: a doll's key is its DollTypes name.
// Stand-in: only the key until the room persistence is built.
class Saveable : public engine::Component {
public:
    std::string key;
};

}  // namespace game
