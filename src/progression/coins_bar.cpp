#include "progression/coins_bar.h"

#include <string>

#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "world/world.h"

namespace game {

void CoinsBar::AddCoins(int amount, engine::Vector3) {
    value += amount;
    Changed();
}

void CoinsBar::RemoveCoins(int amount) {
    value -= amount;
    Changed();
}

void CoinsBar::Changed() {
    if (engine::Text* label = text.Get()) label->text = std::to_string(value);
    Kelvanto::SavedData::SetInt("Coins", value);
    if (World* world = World::instance.Get()) world->CheckForItemsToBuy();
}

}  // namespace game
