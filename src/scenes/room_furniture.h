#pragma once

namespace engine {
class Transform;
}

namespace game {

// The room's furniture: the gift items in their unlock order (shown once unlocked: the pool and the
// foosball table), and the pieces that always stand in the room (the eight single-seat pieces, the
// bench, the sofa, the lounge chairs and the kitchen), each seat with its seat point, solid body,
// drop area with hover feedback, trigger volume and its own sprites and skeletons. Seated dolls go
// back under `gameParent` when they leave.
void BuildRoomFurniture(engine::Transform* room, engine::Transform* gameParent);

}  // namespace game
