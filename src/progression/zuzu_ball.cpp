#include "progression/zuzu_ball.h"

#include <algorithm>

#include "world/world.h"

namespace game {

void ZuzuBall::InitBall(const AnimalData& animalData) {
    data = animalData;
    World* world = World::instance.Get();
    if (!world) return;
    auto& balls = world->zuzuBalls;
    if (std::none_of(balls.begin(), balls.end(), [this](const auto& h) { return h.Get() == this; }))
        balls.emplace_back(this);
}

}  // namespace game
