#pragma once

#include "engine/core/component.h"

namespace game {

// Start: puts its object on the room floor, world y = z / 2.7475 (x and z kept).
class PutObjectOnGround : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
