#include "scenes/room_shell.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

constexpr float kTileWidth = 10;  // world units; the stretched floor and wall are 100 wide

// `count` tiles of `path` side by side, centred where `stretched` is, in its sorting order.
void Tiles(engine::Transform* room, engine::SpriteRenderer* stretched, const std::string& path, int count) {
    const engine::Vector3 at = stretched->transform()->localPosition();
    const float first = at.x - kTileWidth * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* tile =
            engine::GameObject::Create(stretched->gameObject()->name + "Tile" + std::to_string(i), room);
        tile->transform()->SetLocalPosition({first + kTileWidth * static_cast<float>(i), at.y, at.z});
        auto* sprite = tile->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::Sprites::Get(path);
        sprite->sortingOrder = stretched->sortingOrder;
    }
    stretched->SetEnabled(false);
}

}  // namespace

void BuildRoomShell(engine::Transform* room, engine::SpriteRenderer* floor, engine::SpriteRenderer* backWall) {
    // Tiles of 10 x 3 and 10 x 7 units (100 pixels a unit).
    engine::Sprites::Register("Room/Floor", 1000, 300);
    engine::Sprites::Register("Room/BackWall", 1000, 700);
    Tiles(room, floor, "Room/Floor", 10);
    Tiles(room, backWall, "Room/BackWall", 10);

    // Windows between the paintings' places (those hang at x = +-4, +-12, ...).
    engine::Sprites::Register("Room/Window", 240, 240);
    const engine::Vector3 wall = backWall->transform()->localPosition();
    for (int i = -6; i <= 6; ++i) {
        engine::GameObject* window = engine::GameObject::Create("Window" + std::to_string(i + 6), room);
        window->transform()->SetLocalPosition({8.0f * static_cast<float>(i), 4.7f, wall.z - 0.05f});
        auto* sprite = window->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::Sprites::Get("Room/Window");
        sprite->sortingOrder = backWall->sortingOrder + 1;
    }

    // The side walls stand from below the floor to above the view (0.6 x 11 units).
    engine::Sprites::Register("Room/LeftWall", 60, 1100);
    engine::Sprites::Register("Room/RightWall", 60, 1100);
}

}  // namespace game
