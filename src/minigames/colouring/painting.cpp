#include "minigames/colouring/painting.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/storage/persistent_data.h"
#include "world/world.h"

namespace game {

std::string Painting::DayPath(int index) {
    return engine::PersistentData::Path() + "/Drawings/Image" + std::to_string(index) + ".png";
}

std::string Painting::BlackLightPath(int index) {
    return engine::PersistentData::Path() + "/Drawings/Image" + std::to_string(index) + "_blackLight.png";
}

void Painting::InitPainting() {
    willDestroy = false;
    std::error_code ec;
    const bool present = std::filesystem::exists(DayPath(pictureIndex), ec) &&
                         std::filesystem::exists(BlackLightPath(pictureIndex), ec);
    if (!present) {
        willDestroy = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (World* world = World::instance.Get()) world->ExtendRoomWidth(transform()->position().x);
}

}  // namespace game
