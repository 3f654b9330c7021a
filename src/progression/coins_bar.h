#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

// A coin on its way to the counter (a copy of the room's coin template under the house's
// user-interface container, where world units are screen pixels).
class Coin : public engine::Component {
public:
    float time = 0;    // game time at launch
    float amount = 0;  // credited when it arrives
    engine::Vector3 origin;
};

// The house's one coin counter (World::coinsBar). Every coin source adds through it with the
// world position the coins were earned at: a coin flies from that point on screen to the bar in
// half a second and is counted when it arrives (label, "DiamondCollected", "Coins" saved, the
// shop's badge checked). While the bar is not shown, coins count at once. Coins still flying are
// counted when the bar goes (a scene change, the close-up of a ball) and when the app quits, so
// nothing paid out is lost.
//
// Hooks: Start switches the bar to its look without the ad offer when advertising is off; Update
// moves the flying coins and counts the ones that arrived; OnDisable and OnApplicationQuit count
// every coin still in flight. Main thread only.
class CoinsBar : public engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;

    std::shared_ptr<engine::Sprite> noAdsSprite;
    std::shared_ptr<engine::Sprite> adsSprite;
    engine::Handle<engine::Image> image;
    // Shown only while the bar is a button (the coins-for-an-ad offer).
    engine::Handle<engine::GameObject> trigger;
    // The flash of CoinsNotEnough: the image's colour goes to flashColor and back, the bar
    // swells by flashScale, both over flashSeconds.
    engine::Color flashColor{1, 0, 0, 1};
    float flashScale = 0.2f;
    float flashSeconds = 0.4f;
    engine::Handle<engine::Text> text;
    int value = 0;
    // Where the flying coins go (the bar itself when unset).
    engine::Handle<engine::Transform> coinEndPoint;
    std::vector<engine::Handle<Coin>> coins;

    // `amount` coins earned at a world position.
    void AddCoins(int amount, engine::Vector3 worldPosition);
    // The caller checks the balance first.
    void RemoveCoins(int amount);
    // The flash and swell of a purchase the coins do not cover.
    void CoinsNotEnough();
    // The look without (true) or with the coins-for-an-ad offer.
    void SetCoinbar(bool noAds);
    // Counts every coin still in flight now, in launch order; the number of coins counted.
    int CreditFlyingCoins();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void Credit(int amount, bool withSound);
    void ShowValue();
    engine::Vector3 EndPoint() const;
};

}  // namespace game
