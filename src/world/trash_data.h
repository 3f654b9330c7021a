#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/storage/json_mapping.h"

namespace engine {
class GameObject;
}

namespace game {

// One dropped coin as saved under "TrashList". The member order is the order in the saved JSON.
struct TrashData {
    float x = 0;
    float z = 0;
    float y = 0;  // written as 0 by the game
    uint8_t coinAmount = 0;
    engine::Handle<engine::GameObject> go;  // the coin in the room; not saved

    TrashData() = default;
    TrashData(float x_, float z_, uint8_t coinAmount_) : x(x_), z(z_), coinAmount(coinAmount_) {}
};
ENGINE_JSON_RECORD(TrashData, x, z, y, coinAmount)

// The room's dropped coins (World.listTrash), saved as {"list":[...]}.
struct TrashList {
    std::vector<TrashData> list;
};
ENGINE_JSON_RECORD(TrashList, list)

}  // namespace game
