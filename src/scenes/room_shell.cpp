#include "scenes/room_shell.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

constexpr float kTileWidth = 10;  // world units; the stretched floor and wall are 100 wide

// The stretched sprite becomes the middle tile of a row of `count` (odd): its transform keeps its
// place and loses the stretch, its renderer stays (the black light tints it as before).
void Tiles(engine::Transform* room, engine::SpriteRenderer* stretched, int count) {
    engine::Transform* middle = stretched->transform();
    middle->SetLocalScale({1, 1, 1});
    const engine::Vector3 at = middle->localPosition();
    for (int i = -count / 2; i <= count / 2; ++i) {
        if (i == 0) continue;
        engine::GameObject* tile =
            engine::GameObject::Create(stretched->gameObject()->name + "Tile" + std::to_string(i + count / 2), room);
        tile->transform()->SetLocalPosition({at.x + kTileWidth * static_cast<float>(i), at.y, at.z});
        auto* sprite = tile->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = stretched->sprite;
        sprite->sortingOrder = stretched->sortingOrder;
    }
}

}  // namespace

void BuildRoomShell(engine::Transform* room, engine::SpriteRenderer* floor, engine::SpriteRenderer* backWall) {
    // Tiles of 10 x 3 and 10 x 7 units (100 pixels a unit).
    engine::Sprites::Register("Room/Floor", 1000, 300);
    engine::Sprites::Register("Room/BackWall", 1000, 700);
    // 11 tiles: from 55 units left to 55 right (the stretched ones reached 50 each way).
    Tiles(room, floor, 11);
    Tiles(room, backWall, 11);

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
