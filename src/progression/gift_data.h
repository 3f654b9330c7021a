#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/storage/json_mapping.h"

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

// One saved gift box, as saved under "GiftList".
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
ENGINE_JSON_RECORD(GiftData, x, z, type, coinAmount, giftIndex)

// The room's gift boxes (World.listGifts), saved as {"list":[...]}.
struct GiftList {
    std::vector<GiftData> list;
};
ENGINE_JSON_RECORD(GiftList, list)

}  // namespace game
