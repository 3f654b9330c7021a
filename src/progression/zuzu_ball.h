#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "world/animal_data.h"

namespace game {

// A collectible ball in the room (object tagged "AnimalBaby"): the doll it holds and its hatch
// countdown (`timer`, a child object with its own sprites).
// Stand-in until balls and hatching are built: InitBall keeps the doll's data and registers the ball
// in World.zuzuBalls; the ball never hatches.
class ZuzuBall : public engine::Component {
public:
    std::optional<AnimalData> data;
    engine::Handle<engine::GameObject> timer;

    // Called by the room right after the ball is created (loaded or new).
    void InitBall(const AnimalData& animalData);
};

}  // namespace game
