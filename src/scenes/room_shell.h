#pragma once

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// The look of the room's shell: the floor and the back wall drawn as rows of tiles of a real size
// over the span the stretched `floor` and `backWall` covered (those stay, undrawn), windows along
// the back wall, and side walls as tall as the view. Nothing here collides or takes a touch.
void BuildRoomShell(engine::Transform* room, engine::SpriteRenderer* floor, engine::SpriteRenderer* backWall);

}  // namespace game
