#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

// The kind of a gift box and, for furniture, its look.
enum class GiftboxType : uint8_t {
    Coins = 0,
    ItemLevel = 1,
    ClothesRack = 2,
    EyeSpy = 3,
    BigGift = 4,
    DiscoBall = 5,
    SmallGift = 6,
};

// One saved gift box (stand-in of the record until gift boxes are built; the room's developer menu
// makes one).
struct GiftData {
    float x = 0;
    float z = 0;
    uint8_t type = 0;
    uint8_t coinAmount = 0;
    uint8_t giftIndex = 0;
    engine::Handle<engine::GameObject> go;  // the box in the room; not saved

    GiftData() = default;
    GiftData(float x_, float z_, GiftboxType type_, uint8_t coinAmount_, uint8_t giftIndex_)
        : x(x_), z(z_), type(static_cast<uint8_t>(type_)), coinAmount(coinAmount_), giftIndex(giftIndex_) {}
};

}  // namespace game
