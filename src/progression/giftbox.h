#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "progression/gift_data.h"
#include "world/i_touchable.h"

namespace game {

class ScaleByZ;

// A gift box standing in the room (object tagged "Gift"), made by the room from its record in
// World.listGifts. It pops up from scale 0 and breathes while it waits; a touch opens it once: a
// furniture gift unlocks its item in ItemsDisplay, the eye-spy gift places the capsule, a coin
// gift opens the bonus-coins popup. The box then bursts into stars and is removed.
//
// Its object: the first child is the looks container (one child per look, in GiftboxType look
// order, all inactive until Start picks one), and a 2D collider takes the touches.
//
// Hooks (main thread): Awake starts the appearing (scale 0, the depth scale's multiplier noted);
// Start picks the look, plays the appearing effect and sound; Update grows the box to full size
// and breathes it through the depth scale.
class Giftbox : public engine::Component, public ITouchable {
public:
    // Item indices by look.
    static const std::vector<int> rectangleGifts;
    static const std::vector<int> bigGifts;
    static const std::vector<int> smallGifts;
    static constexpr int discoBallID = 2;
    // Breathing: up to this much larger, once a second.
    static constexpr float kBreathAmount = 0.08f;

    float scaleSmoothTime = 0.15f;
    float scaleVelocity = 0;
    float scale = 0;
    int giftCoinsAmount = 0;  // set by the room, read by nothing
    GiftData giftData;
    GiftboxType type = GiftboxType::Coins;
    engine::Handle<ScaleByZ> scaleByZ;
    float startZScale = 1;
    // Set by the first touch: a second finger in the same frame opens nothing.
    bool opened = false;

    // The furniture look of the item at that index in gift order.
    static GiftboxType GetGiftboxType(int index);
    // The child of the looks container that shows this kind.
    static int LookIndex(GiftboxType type);
    // The depth multiplier's factor at game time t: 1 + 0.08 x (sin(2 pi (t - 0.5)) + 1) / 2.
    static float BreathingFactor(float t);
    // A furniture kind (a plain or shaped item gift).
    static bool IsFurniture(GiftboxType type);
    // A saved type that names a kind (0 to 6).
    static bool IsKnownType(uint8_t type);

    void OnTouch(std::shared_ptr<KelvTouch> touch) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OpenFurniture();
    void OpenEyeSpy();
    void OpenCoins();
};

}  // namespace game
