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

void Painting::Awake() {
    if (!rend) rend = GetComponent<engine::SpriteRenderer>();
}

engine::Color Painting::color() const {
    const engine::SpriteRenderer* r = rend.Get();
    return r ? r->color : engine::Color::White();
}

void Painting::SetColor(engine::Color c) {
    if (engine::SpriteRenderer* r = rend.Get()) r->color = c;
}

bool Painting::IsRendererVisible() const {
    const engine::SpriteRenderer* r = rend.Get();
    return r && r->isVisible();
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
