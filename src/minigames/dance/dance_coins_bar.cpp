/*
 * Flies collected coins to the bar and counts each one only when it lands. AddCoins creates a coin
 * and stamps it with its start point and time, Update moves the coins in flight and removes those
 * that are due, and Land adds their amount to the total and the label.
 */
#include "minigames/dance/dance_coins_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "minigames/dance/dance_game_controller.h"
#include "progression/coins_bar.h"
#include "world/sound_controller.h"

namespace game {

void DanceCoinsBar::Start() {
    coinsCollected = 0;
    if (engine::Text* label = text.Get()) label->text = "0";
}

void DanceCoinsBar::Land(float amount) {
    // The total keeps its fraction and only the label rounds up: two coins of 0.4 make 0.8 and
    // show 1, a third makes 1.2 and shows 2.
    coinsCollected += amount;
    if (engine::Text* label = text.Get()) label->text = std::to_string(static_cast<int>(std::ceil(coinsCollected)));
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(SoundsFX::DiamondCollected, 1);
}

void DanceCoinsBar::AddCoins(float amount, engine::Vector3 pos) {
    DanceGameController* game = DanceGameController::instance.Get();
    engine::Canvas* canvas = game ? game->canvas.Get() : nullptr;
    engine::GameObject* go = game && game->prefabCoin && canvas
                                 ? engine::Instantiate(game->prefabCoin, canvas->transform(), false)
                                 : nullptr;
    Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
    if (!coin) {
        // Nothing to fly: a coin made of nothing still has to land on time.
        go = engine::GameObject::Create("Coin", transform());
        coin = go->AddComponent<Coin>();
    }
    pos.z = 0;
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale({1, 1, 1});
    coin->amount = amount;
    coin->origin = pos;
    coin->time = engine::Time::time();
    coins.emplace_back(coin);
}

void DanceCoinsBar::Update() {
    const float now = engine::Time::time();
    const engine::Transform* end = endPoint.Get();
    const engine::Vector3 target = end ? end->position() : transform()->position();
    for (auto it = coins.begin(); it != coins.end();) {
        Coin* coin = it->Get();
        if (!coin) {
            // A coin destroyed elsewhere is dropped without being counted.
            it = coins.erase(it);
            continue;
        }
        const float age = now - coin->time;
        // Progress is twice the age, held to 1: halfway at 0.25 s, at the target from 0.5 s. The
        // position comes from the start point, so uneven frames add no error.
        coin->transform()->SetPosition(coin->origin + (target - coin->origin) * std::clamp(2 * age, 0.0f, 1.0f));
        if (age >= kFlightSeconds) {
            // Copied first, because the coin must not be read once it is destroyed.
            const float amount = coin->amount;
            engine::Object::Destroy(coin->gameObject());
            it = coins.erase(it);
            Land(amount);
        } else {
            ++it;
        }
    }
}

}  // namespace game
