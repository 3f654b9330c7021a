#pragma once

#include "engine/core/component.h"
#include "progression/gift_data.h"

namespace game {

// A gift box standing in the room (object tagged "Gift"), made by the room from its record in
// World.listGifts.
// Stand-in until gift boxes are built: the record and its kind only; it does not open yet.
class Giftbox : public engine::Component {
public:
    int giftCoinsAmount = 0;  // set by the room, read by nothing
    GiftData giftData;
    GiftboxType type = GiftboxType::Coins;
};

}  // namespace game
