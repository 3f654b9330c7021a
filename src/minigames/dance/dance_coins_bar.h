#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class Coin;

// The dance game's coin counter: a coin flies from where it was paid to `endPoint` and counts half
// a second after payment. `coinsCollected` (landed coins) is the game's score.
// Start: the count 0. Update: the flights and landings. Main thread only.
class DanceCoinsBar : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;

    engine::Handle<engine::Text> text;
    float coinsCollected = 0;
    engine::Handle<engine::Transform> endPoint;
    std::vector<engine::Handle<Coin>> coins;

    // `amount` coins paid at a screen point.
    void AddCoins(float amount, engine::Vector3 pos);

    void Start() override;
    void Update() override;

private:
    void Land(float amount);
};

}  // namespace game
