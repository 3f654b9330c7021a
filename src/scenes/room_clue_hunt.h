#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class World;

// The clue hunt (the hidden clues, the magnifier docked at the interface's SpyGlass corner, the
// capsule template), the room's locks and the one hint manager. After the room's interface exists.
void BuildRoomClueHunt(World* world, engine::Transform* room);

// The games list's entries (playable once enough dolls hatched) and their manager, under `list`.
void BuildGamesList(World* world, engine::Transform* list, engine::Transform* gamesButton);

}  // namespace game
