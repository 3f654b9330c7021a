/*
 * Keeps the coin balance and shows coins flying to the counter before they count. AddCoins
 * launches a Coin, or adds to the balance at once when no flight can be shown; Update moves the
 * launched coins and credits those that arrive. CreditFlyingCoins settles the rest when the bar is
 * disabled or the app quits. Every change to value also refreshes the label and stores "Coins", so
 * the three stay in step.
 */
#include "progression/coins_bar.h"

#include <algorithm>
#include <string>

#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

void CoinsBar::Start() {
    coins.clear();
    if (Kelvanto::AdServices::state == Kelvanto::AdServices::STATE_DISABLED) SetCoinbar(true);
}

void CoinsBar::ShowValue() {
    if (engine::Text* label = text.Get()) label->text = std::to_string(value);
}

// The new value is stored before the world checks what can be bought, so that check sees the new
// balance.
void CoinsBar::Credit(int amount, bool withSound) {
    value += amount;
    ShowValue();
    if (withSound)
        if (SoundController* player = SoundController::instance.Get()) player->PlaySound(SoundsFX::DiamondCollected);
    Kelvanto::SavedData::SetInt("Coins", value);
    if (World* world = World::instance.Get()) world->CheckForItemsToBuy();
}

engine::Vector3 CoinsBar::EndPoint() const {
    const engine::Transform* end = coinEndPoint.Get();
    return end ? end->position() : transform()->position();
}

void CoinsBar::AddCoins(int amount, engine::Vector3 worldPosition) {
    // An inactive bar gets no Update, so a coin launched now would not arrive. The amount is added
    // silently, without the purchase check that Credit makes.
    if (!gameObject()->activeInHierarchy()) {
        value += amount;
        ShowValue();
        Kelvanto::SavedData::SetInt("Coins", value);
        return;
    }
    World* world = World::instance.Get();
    engine::Transform* container = World::uiContainer.Get();
    if (!world || !world->prefabCoin || !container) {
        // Nothing to show the coin with: it counts at once rather than being lost.
        Credit(amount, true);
        return;
    }
    engine::Camera* cam = world->gameCamera ? world->gameCamera.Get() : engine::Camera::main();
    // Without a camera the coin starts at its end point and simply waits there until its flight
    // time is over.
    engine::Vector3 start = cam ? cam->WorldToScreenPoint(worldPosition) : EndPoint();
    start.z = 0;
    engine::GameObject* go = engine::Instantiate(world->prefabCoin, container, false);
    Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
    if (!coin) {
        if (go) engine::Object::Destroy(go);
        Credit(amount, true);
        return;
    }
    go->transform()->SetPosition(start);
    go->transform()->SetLocalScale({1, 1, 1});
    // A float holds whole numbers exactly up to 16,777,216, so ordinary amounts survive the cast
    // back to int on arrival.
    coin->amount = static_cast<float>(amount);
    coin->origin = start;
    coin->time = engine::Time::time();
    coins.emplace_back(coin);
}

void CoinsBar::Update() {
    const float now = engine::Time::time();
    const engine::Vector3 end = EndPoint();
    // Arrivals are gathered first and credited after the loop. Credit calls into the sound player
    // and the world, and a change to coins from there would invalidate the iterator.
    std::vector<engine::Handle<Coin>> arrived;
    for (auto it = coins.begin(); it != coins.end();) {
        Coin* coin = it->Get();
        if (!coin) {
            it = coins.erase(it);
            continue;
        }
        const float t = now - coin->time;
        // The factor 2 is 1 / kFlightSeconds: at 0.25 s the coin is halfway, at 0.5 s it is at the
        // end. Change both together, or coins will stop early or be credited before they get
        // there.
        const float f = std::clamp(2 * t, 0.0f, 1.0f);
        coin->transform()->SetPosition(coin->origin + (end - coin->origin) * f);
        if (t >= kFlightSeconds) {
            arrived.push_back(*it);
            it = coins.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& handle : arrived) {
        Coin* coin = handle.Get();
        if (!coin) continue;
        const int amount = static_cast<int>(coin->amount);
        engine::Object::Destroy(coin->gameObject());
        Credit(amount, true);
    }
}

// Returns the number of coins, not their worth: coins of 5, 10 and 5 raise value by 20 and return
// 3. They share one label refresh, one store and one purchase check, with no sound.
int CoinsBar::CreditFlyingCoins() {
    std::vector<engine::Handle<Coin>> flying;
    // Emptying the list first means that a second call, such as a disable after the quit, finds
    // nothing to count twice.
    flying.swap(coins);
    int counted = 0;
    for (const auto& handle : flying) {
        Coin* coin = handle.Get();
        if (!coin) continue;
        const int amount = static_cast<int>(coin->amount);
        engine::Object::Destroy(coin->gameObject());
        value += amount;
        ++counted;
    }
    if (counted == 0) return 0;
    ShowValue();
    Kelvanto::SavedData::SetInt("Coins", value);
    if (World* world = World::instance.Get()) world->CheckForItemsToBuy();
    return counted;
}

void CoinsBar::OnDisable() { CreditFlyingCoins(); }

void CoinsBar::OnApplicationQuit() {
    // The quit may come after the house saved: the coins counted here are saved at once.
    if (CreditFlyingCoins() > 0) Kelvanto::SavedData::Save();
}

// There is no lower limit: an amount above the balance leaves value negative, and that is stored
// too.
void CoinsBar::RemoveCoins(int amount) {
    value -= amount;
    ShowValue();
    Kelvanto::SavedData::SetInt("Coins", value);
}

void CoinsBar::CoinsNotEnough() {
    engine::Handle<engine::Image> img = image;
    if (engine::Image* i = img.Get()) {
        // Starts from white rather than the current colour, so a flash cut off halfway cannot
        // leave its tint behind as the new base.
        const engine::Color from = engine::Color::White();
        const engine::Color to = flashColor;
        engine::Tweens::Kill(this, true);
        // The value runs from 0 to 2 and is folded at 1: 0.5 is halfway to flashColor, 1 is the
        // full colour, 1.5 is halfway back and 2 is white again.
        engine::Tweens::Value(0, 2, flashSeconds, [img, from, to](float v) {
            if (engine::Image* target = img.Get())
                target->color = engine::Color::LerpUnclamped(from, to, v <= 1 ? v : 2 - v);
        }).SetTarget(this);
        i->color = from;
    }
    // The swell has the transform as its target, not this component, so it needs its own Kill. It
    // runs even when no image is set.
    engine::Transform* t = transform();
    engine::Tweens::Kill(t, true);
    engine::Tweens::PunchScale(t, {flashScale, flashScale, 0}, flashSeconds, 1, 0);
}

// A missing sprite keeps the current look, but the button and the trigger are still switched.
void CoinsBar::SetCoinbar(bool noAds) {
    const std::shared_ptr<engine::Sprite>& look = noAds ? noAdsSprite : adsSprite;
    if (engine::Image* i = image.Get(); i && look) i->sprite = look;
    if (auto* button = GetComponent<engine::Button>()) button->SetEnabled(!noAds);
    if (engine::GameObject* t = trigger.Get()) t->SetActive(!noAds);
}

}  // namespace game
