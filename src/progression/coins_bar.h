#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}

namespace game {

// Stand-in of the house coin counter until coins and the shop are built: coins are credited at once
// (no flying coin), shown on the label and saved as "Coins". Main thread only.
class CoinsBar : public engine::Component {
public:
    int value = 0;
    engine::Handle<engine::Text> text;

    // Credits amount now; the position (where the coin would start) is not used yet.
    void AddCoins(int amount, engine::Vector3 worldPosition);
    void RemoveCoins(int amount);

private:
    void Changed();
};

}  // namespace game
